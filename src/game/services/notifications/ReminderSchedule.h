#pragma once
// The reminders the game has scheduled, as kept in the data folder ("reminders.json") for
// `rivulet --deliver-reminders` to post when they fall due: the channels registered, the
// pending reminders, and the desktop notifications already posted (by the id the
// notification server gave them) that the next delivery should take down because the game
// has been played since.
//
//   {"channels":[{"id":"reminder_id","name":"Default Channel","importance":"low",
//                 "description":"Generic notifications"}],
//    "pending":[{"title":"","body":"…","at":1767225600,"local":"2027-01-01 10:00",
//                "color":[1,1,1,1],"smallIcon":"icon_0","largeIcon":"","channel":"reminder_id"}],
//    "shown":[], "close":[]}
//
// "at" is the delivery time in seconds since 1970 (UTC); "local" repeats it in local time
// for a reader and is not read back. The file is written atomically. One that cannot be
// understood is moved aside (kept with a ".bad-" suffix) and replaced by the next write,
// never added to.

#include "engine/core/Result.h"
#include "game/services/notifications/NotificationService.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::game {

struct ReminderSchedule {
    std::vector<NotificationChannel> channels;
    std::vector<GameNotification> pending;
    // Desktop notifications on display that the game posted.
    std::vector<uint32_t> shown;
    // Posted ones the next delivery takes down.
    std::vector<uint32_t> close;

    bool operator==(const ReminderSchedule&) const = default;

    // A handful of reminders; a larger file is not ours.
    static constexpr uintmax_t kMaxFileBytes = 64u << 10;
    static constexpr size_t kMaxEntries = 64;

    static std::filesystem::path DefaultPath(); // <data folder>/reminders.json
    static engine::Result<ReminderSchedule> Parse(std::string_view text);
    std::string ToText() const;

    // The schedule at `path`: empty when there is none; a damaged one is moved aside (with a
    // warning) and reads as empty, so the next Save replaces it.
    static ReminderSchedule Load(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path) const;
};

} // namespace rivulet::game
