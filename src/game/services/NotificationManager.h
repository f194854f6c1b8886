#pragma once
// The game's side of the device's notifications: registers the channel, hands reminders to
// the service, cancels them all, and writes each notification that arrives while the game
// runs to the log. Lives in the start-up scene; its service is the desktop's schedule in
// the data folder (ScheduledNotifications) unless one is set before it starts.

#include "engine/core/Behaviour.h"
#include "engine/core/Result.h"
#include "game/services/notifications/NotificationService.h"

#include <chrono>
#include <memory>
#include <string>

namespace rivulet::game {

class NotificationManager : public engine::Behaviour {
public:
    // False until a channel has been registered.
    bool initialized = false;

    void SetService(std::shared_ptr<NotificationService> service);
    NotificationService* Service();

    // Registers the channel, then asks which notification the game was opened from.
    void Initialize(const NotificationChannel& channel);
    // `badgeNumber` and `reschedule` are accepted for the phones' sake and not used.
    void SendNotification(const std::string& title, const std::string& body,
                          std::chrono::system_clock::time_point deliveryTime, glm::vec4 color,
                          int badgeNumber, bool reschedule, const std::string& channelId,
                          const std::string& smallIcon, const std::string& largeIcon);
    // Cancels every displayed and scheduled notification of the game; an error before
    // Initialize, with nothing cancelled.
    engine::Result<bool> ClearAllNotifications();

    void OnNotificationReceived(const GameNotification& data);

    static constexpr const char* kNotInitialized = "Must call Initialize() first.";
    // How often the game looks for a reminder that has fallen due while it runs.
    static constexpr float kPollSeconds = 60.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::shared_ptr<NotificationService> service_;
    bool listening_ = false;
    float untilPoll_ = 0.0f;
};

} // namespace rivulet::game
