#pragma once
// The player's opt-in to reminders on the desktop: a systemd user timer that runs
// `rivulet --deliver-reminders` for this data folder every half hour of the day. Opting in
// writes the timer and its service into the user's unit folder
// ($XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user), enables it and asks the
// user's service manager to start it; opting out stops it and removes both files. Without
// the opt-in reminders are scheduled but never shown.
//
// The choice is the persistent key "RemindersOptIn" (1 yes). The game's own paths go into
// the service's command line quoted and escaped for systemd, so no character of a folder's
// name can change the command; a path that cannot be written that way (one with a control
// character) is refused.

#include "engine/core/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::game::ReminderTimer {

inline constexpr const char* kKey = "RemindersOptIn";
inline constexpr const char* kServiceName = "rivulet-reminders.service";
inline constexpr const char* kTimerName = "rivulet-reminders.timer";

bool OptedIn();

// Runs `systemctl --user ARGS...`; true when it ran and succeeded.
using Systemctl = std::function<bool(const std::vector<std::string>& args)>;
// The real one: systemctl started directly (no shell), its output left on ours.
Systemctl RealSystemctl();

// $XDG_CONFIG_HOME/systemd/user, else $HOME/.config/systemd/user; empty without either.
std::filesystem::path UserUnitFolder();

struct Units {
    std::string service;
    std::string timer;
};
engine::Result<Units> MakeUnits(const std::filesystem::path& executable,
                                const std::filesystem::path& dataFolder);
// One argument of a unit's command line, double-quoted with systemd's escapes; absent for
// text with a control character.
std::optional<std::string> QuoteForUnit(const std::string& argument);

struct Setup {
    std::filesystem::path unitFolder = UserUnitFolder();
    std::filesystem::path executable;
    std::filesystem::path dataFolder;
    Systemctl systemctl = RealSystemctl();
};

// This game's executable and data folder, by absolute paths, and the user's unit folder.
Setup ForThisGame();

// Stores the choice and installs or removes the timer. The message says what happened
// (for the player); an error when the units could not be written or removed.
engine::Result<std::string> Choose(bool optIn, const Setup& setup);
// Choose in two halves, for a caller that runs the slow half beside the frame loop: Apply
// installs or removes the timer (files and systemctl, no key), Record stores the choice on
// the main loop once Apply has answered; an opt-in that could not be installed is stored
// as none.
engine::Result<std::string> Apply(bool optIn, const Setup& setup);
void Record(bool optIn, bool applied);
// With the opt-in on, rewrites the units when they differ from what this game would write
// (the game moved, the data folder changed); nothing otherwise.
void Refresh(const Setup& setup);

} // namespace rivulet::game::ReminderTimer
