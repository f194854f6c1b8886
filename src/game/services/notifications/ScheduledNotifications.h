#pragma once
// The desktop's notification service: a game cannot post after it has quit, so what it
// schedules is kept in the data folder (ReminderSchedule) and posted when due by
// `rivulet --deliver-reminders`, which the player's opt-in runs from a systemd user timer
// (ReminderTimer). Cancelling empties the schedule and has the next delivery take down the
// reminders it posted. A reminder that falls due while the game runs is received by the
// game instead: it raises NotificationReceived and leaves the schedule, unposted.
//
// The game is never opened from a desktop reminder (they carry no action), so
// LastOpenedFrom is always empty.

#include "game/services/notifications/NotificationService.h"

#include <filesystem>

namespace rivulet::game {

class ScheduledNotifications final : public NotificationService {
public:
    explicit ScheduledNotifications(std::filesystem::path schedule);

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const GameNotification& notification) override;
    void CancelAll() override;
    std::optional<GameNotification> LastOpenedFrom() override { return std::nullopt; }
    void Poll(std::chrono::system_clock::time_point now) override;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace rivulet::game
