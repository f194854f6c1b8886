/*
 * Keeps the game's reminders in the schedule file and raises those that fall due while it runs. No
 * schedule is held in memory: each change loads the file, edits it and saves it, because the
 * delivery run edits the same file.
 */
#include "game/services/notifications/ScheduledNotifications.h"

#include "game/services/notifications/ReminderSchedule.h"

#include <algorithm>

namespace rivulet::game {

ScheduledNotifications::ScheduledNotifications(std::filesystem::path schedule) : path_(std::move(schedule)) {}

void ScheduledNotifications::RegisterChannel(const NotificationChannel& channel) {
    ReminderSchedule schedule = ReminderSchedule::Load(path_);
    // Dropping the held entry keeps ids unique. Delivery uses the first match, so with a duplicate
    // the old importance would win.
    std::erase_if(schedule.channels, [&](const NotificationChannel& held) { return held.id == channel.id; });
    schedule.channels.push_back(channel);
    schedule.Save(path_);
}

void ScheduledNotifications::Schedule(const GameNotification& notification) {
    ReminderSchedule schedule = ReminderSchedule::Load(path_);
    // Makes room by dropping the entry added first, whatever its delivery time. A list of 65 would
    // be refused on the next load, and the whole schedule with it.
    if (schedule.pending.size() >= ReminderSchedule::kMaxEntries)
        schedule.pending.erase(schedule.pending.begin());
    schedule.pending.push_back(notification);
    schedule.Save(path_);
}

void ScheduledNotifications::CancelAll() {
    ReminderSchedule schedule = ReminderSchedule::Load(path_);
    schedule.pending.clear();
    schedule.close.insert(schedule.close.end(), schedule.shown.begin(), schedule.shown.end());
    schedule.shown.clear();
    // Keeps the newest ids: with 66 in the list, the first two are dropped.
    if (schedule.close.size() > ReminderSchedule::kMaxEntries)
        schedule.close.erase(schedule.close.begin(),
                             schedule.close.end() -
                                 static_cast<std::ptrdiff_t>(ReminderSchedule::kMaxEntries));
    schedule.Save(path_);
}

void ScheduledNotifications::Poll(std::chrono::system_clock::time_point now) {
    ReminderSchedule schedule = ReminderSchedule::Load(path_);
    std::vector<GameNotification> due;
    for (const GameNotification& reminder : schedule.pending)
        if (reminder.deliveryTime <= now) due.push_back(reminder);
    if (due.empty()) return;
    std::erase_if(schedule.pending,
                  [&](const GameNotification& reminder) { return reminder.deliveryTime <= now; });
    // Saved before the event is raised, because a handler may call Schedule or CancelAll, and a
    // later save would overwrite its change.
    schedule.Save(path_);
    for (const GameNotification& reminder : due)
        NotificationReceived.Raise(reminder);
}

} // namespace rivulet::game
