/*
 * Listens for language changes while enabled and rebuilds the whole set of reminders through
 * NotificationManager on each one.
 */
#include "game/services/NotificationSender.h"

#include "engine/core/Log.h"
#include "game/services/NotificationManager.h"
#include "game/services/localisation/LanguageManager.h"

namespace rivulet::game {

void NotificationSender::OnEnable() {
    LanguageManager::Instance().OnChangeLanguage.Subscribe(this, &NotificationSender::OnLanuageChanged);
    subscribed_ = true;
}

void NotificationSender::OnDisable() {
    if (subscribed_ && LanguageManager::HasInstance())
        LanguageManager::Instance().OnChangeLanguage.Unsubscribe(this, &NotificationSender::OnLanuageChanged);
    subscribed_ = false;
}

void NotificationSender::OnLanuageChanged(LanguageManager* languageManager) {
    if (languageManager) ScheduleReminders(*languageManager, std::chrono::system_clock::now());
}

void NotificationSender::ScheduleReminders(LanguageManager& languageManager,
                                           std::chrono::system_clock::time_point now) {
    if (!manager) return;
    // Initialize comes first because ClearAllNotifications refuses to work without it. Clearing
    // before sending keeps repeated language changes from piling up reminders.
    manager->Initialize({ChannelId, "Default Channel", NotificationImportance::Low, "Generic notifications"});
    if (const auto cleared = manager->ClearAllNotifications(); !cleared)
        engine::Log::Error("Reminders: " + cleared.error().message);
    // The text is looked up now and stored in each reminder, so a change of language needs a new
    // schedule.
    const std::string body = languageManager.GetTextValue(localizedKey);
    // A day is a fixed 24 hours: from Monday 18:00 UTC the reminders fall on Tuesday, Wednesday,
    // Thursday and the next Monday, at 18:00 UTC.
    for (const int days : kReminderDays)
        manager->SendNotification("", body, now + std::chrono::hours(24 * days), NotificationColor, 0, false,
                                  ChannelId, SmallIconId, "");
}

} // namespace rivulet::game
