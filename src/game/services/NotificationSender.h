#pragma once
// Decides the game's reminders: every time the language is set (at every start, when the
// game switches to the player's language), it cancels whatever it sent or scheduled before
// and schedules four reminders, one, two, three and seven days from now, each with the
// reminder text in the current language. So a player who plays daily never gets one, and
// one who stops hears from the game on days 1, 2, 3 and 7 after the last start.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <array>
#include <chrono>
#include <glm/glm.hpp>
#include <string>

namespace rivulet::game {

class LanguageManager;
class NotificationManager;

class NotificationSender : public engine::Behaviour {
public:
    engine::Ref<NotificationManager> manager;
    std::string ChannelId = "reminder_id";
    std::string SmallIconId = "icon_0";
    glm::vec4 NotificationColor{0.31f, 0.64f, 0.90f, 1.0f};
    std::string localizedKey = "RminderNotification";

    // Days after the language is set on which the reminders come.
    static constexpr std::array<int, 4> kReminderDays{1, 2, 3, 7};

    void OnLanuageChanged(LanguageManager* languageManager);
    // The same, as of `now` (tests).
    void ScheduleReminders(LanguageManager& languageManager, std::chrono::system_clock::time_point now);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};

} // namespace rivulet::game
