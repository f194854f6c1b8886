/*
 * Runs one delivery pass: it loads the schedule file, closes the notifications listed for closing,
 * counts what is due, posts at most one reminder if it is daytime, and writes the file back only
 * when something changed. The file carries the state from one pass to the next. An id returned by
 * the notifier goes into shown, from where it can later be moved to close for another pass to take
 * down.
 */
#include "game/services/notifications/ReminderDelivery.h"

#include "engine/core/Log.h"
#include "game/services/notifications/DesktopNotifier.h"
#include "game/services/notifications/ReminderSchedule.h"

#include <algorithm>
#include <ctime>

#ifndef RIVULET_APP_ID
#define RIVULET_APP_ID "rivulet"
#endif

namespace rivulet::game::ReminderDelivery {
namespace {

// An id that matches no channel gets the middle urgency, 1, so a reminder on an unregistered
// channel is still posted.
uint8_t UrgencyOf(const ReminderSchedule& schedule, const std::string& channelId) {
    for (const NotificationChannel& channel : schedule.channels)
        if (channel.id == channelId)
            return channel.importance == NotificationImportance::Low    ? 0
                   : channel.importance == NotificationImportance::High ? 2
                                                                        : 1;
    return 1;
}

} // namespace

// Only the hour is compared, so the start is included and the end is not: 9:00 and 20:59 are day,
// 21:00 is night.
bool IsDaytime(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_hour >= kFirstHour && local.tm_hour < kEndHour;
}

Report Deliver(const std::filesystem::path& path, DesktopNotifier& notifier,
               std::chrono::system_clock::time_point now) {
    ReminderSchedule schedule = ReminderSchedule::Load(path);
    Report report;
    bool changed = !schedule.close.empty();
    for (const uint32_t id : schedule.close)
        report.closed += notifier.Close(id) ? 1 : 0;
    // Emptied whether or not each Close succeeded, so an id is tried once.
    schedule.close.clear();

    const auto isDue = [now](const GameNotification& reminder) { return reminder.deliveryTime <= now; };
    report.due = static_cast<int>(std::count_if(schedule.pending.begin(), schedule.pending.end(), isDue));
    report.waiting = static_cast<int>(schedule.pending.size()) - report.due;
    if (report.due > 0 && IsDaytime(now)) {
        const GameNotification latest =
            *std::max_element(schedule.pending.begin(), schedule.pending.end(),
                              [&](const GameNotification& a, const GameNotification& b) {
                                  return !isDue(a) || (isDue(b) && a.deliveryTime < b.deliveryTime);
                              });
        DesktopNotifier::Posting posting;
        posting.appName = kAppName;
        posting.icon = RIVULET_APP_ID;
        posting.summary = latest.title.empty() ? kAppName : latest.title;
        posting.body = latest.body;
        posting.urgency = UrgencyOf(schedule, latest.channelId);
        posting.desktopEntry = RIVULET_APP_ID;
        // Left on the schedule when the server would not take it: the next run tries again.
        if (const std::optional<uint32_t> id = notifier.Notify(posting)) {
            schedule.shown.push_back(*id);
            // With one reminder due yesterday and one today, today's is posted and both leave the
            // schedule.
            std::erase_if(schedule.pending, isDue);
            report.posted = 1;
            changed = true;
        }
    }
    if (changed) schedule.Save(path);
    return report;
}

} // namespace rivulet::game::ReminderDelivery
