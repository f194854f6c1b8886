#pragma once
// What `rivulet --deliver-reminders` does: takes down the reminders the game asked to be
// taken down (it has been played since they were posted), then, during the day only,
// posts the reminders that are due and takes them off the schedule. A night's due
// reminders wait for the morning. When several are due at once (the machine was off for
// days) only the latest is posted: they all say the same.

#include <chrono>
#include <filesystem>

namespace rivulet::game {

class DesktopNotifier;

namespace ReminderDelivery {

// Reminders are posted from 9:00 until 21:00, local time.
inline constexpr int kFirstHour = 9;
inline constexpr int kEndHour = 21;
// The heading of a reminder without a title of its own.
inline constexpr const char* kAppName = "Rivulet";

bool IsDaytime(std::chrono::system_clock::time_point now);

struct Report {
    int posted = 0;
    int closed = 0;
    int due = 0;     // due now, posted or waiting for the day
    int waiting = 0; // not due yet
};

// Delivers from the schedule at `schedule` through `notifier` as of `now`.
Report Deliver(const std::filesystem::path& schedule, DesktopNotifier& notifier,
               std::chrono::system_clock::time_point now);

} // namespace ReminderDelivery
} // namespace rivulet::game
