#pragma once
// The device's notification service as the game uses it: channels to post to, reminders
// scheduled for a local date and time, cancelling all of them, and the event raised when
// one of the game's notifications arrives while the game is running.

#include "engine/core/Event.h"

#include <chrono>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace rivulet::game {

enum class NotificationImportance { Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    NotificationImportance importance = NotificationImportance::Default;
    std::string description;

    bool operator==(const NotificationChannel&) const = default;
};

struct GameNotification {
    std::string title; // may be empty
    std::string body;
    std::chrono::system_clock::time_point deliveryTime;
    glm::vec4 color{1.0f};
    std::string smallIcon;
    std::string largeIcon; // may be empty
    std::string channelId;

    bool operator==(const GameNotification&) const = default;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Hands the notification over for its delivery time on the channel it names.
    virtual void Schedule(const GameNotification& notification) = 0;
    // Cancels every scheduled notification of the game and takes down those on display.
    virtual void CancelAll() = 0;
    // The notification the game was last opened from, if any.
    virtual std::optional<GameNotification> LastOpenedFrom() = 0;
    // Delivers, as received, what fell due while the game runs (`now` is the local clock).
    virtual void Poll(std::chrono::system_clock::time_point now) = 0;

    engine::Event<const GameNotification&> NotificationReceived;
};

} // namespace rivulet::game
