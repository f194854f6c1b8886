#pragma once
// The command line of `rivulet`: what the player or a script asked for.
//
//   rivulet                          play in a window
//   rivulet --headless [--frames N]  run without a window
//   rivulet --screenshot FILE.png [--frames N] [--size WxH] [--scene NAME]
//   rivulet --level C_L              open level C_L of chapter C directly
//   rivulet --design-room [--level C_L]   make levels in the design room
//   rivulet --headless --autoplay [--by-hints | --by-keys] [--level C_L]
//   rivulet --export-progress        print the progress as JSON
//   rivulet --import-progress FILE   merge progress from a JSON file
//   rivulet --content-dir DIR ...    read the content from DIR
//   rivulet --config-url URL         fetch the remote configuration from URL
//   rivulet ... --audio-log FILE     append a line to FILE for every sound started
//   rivulet --analytics on|off       the player's analytics choice, kept for later runs
//   rivulet --reminders on|off       the player's reminder choice (a systemd user timer)
//   rivulet --deliver-reminders [--now YYYY-MM-DDTHH:MM]   post the reminders that are due
//   rivulet --date YYYY-MM-DD ...    believe it is that day (the seasons); RIVULET_DATE too
//
// Parsing never exits the process itself: it returns what main should print and the
// exit code (0 for --help and --version, 2 for a malformed or out-of-range value).

#include "engine/core/CalendarDate.h"

#include <chrono>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>

namespace rivulet::app {

struct CommandLine {
    bool headless = false;
    // Frames to run before exiting; absent: until the game quits.
    std::optional<int> frames;
    std::optional<std::filesystem::path> dataDir;
    // Where the content is read from; absent: found beside the executable.
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> screenshot;
    // Window or picture size in pixels.
    glm::ivec2 size{1280, 720};
    // Scene to start with; empty: the game's start scene.
    std::string scene;
    // --level C_L: chapter and level, counted from 0.
    std::optional<std::pair<int, int>> level;
    // Play by the solution records and print one line per level (headless only).
    bool autoplay = false;
    // Open the level design room (with --level, on that level).
    bool designRoom = false;
    // With autoplay: follow the hint, one tap per hint, instead of the solution.
    bool byHints = false;
    // With autoplay: play the solution with key presses alone.
    bool byKeys = false;
    // Seconds the autoplayer thinks before every tap; 0 taps as soon as it can.
    float think = 0.0f;
    // Frames a headless run steps per second of game time.
    int fps = 60;
    bool exportProgress = false;
    // One line per sound started (any mode; headless runs play silently).
    std::optional<std::filesystem::path> audioLog;
    std::optional<std::filesystem::path> importProgress;
    // The remote configuration's origin, over the settings file's.
    std::optional<std::string> configUrl;
    // --analytics on|off: stores the player's choice before the run.
    std::optional<bool> analytics;
    // A developer's status line with the cloud save's messages.
    bool statusLine = false;
    // --reminders on|off: installs or removes the reminder timer before the run.
    std::optional<bool> reminders;
    // Post the reminders that are due as desktop notifications, then exit.
    bool deliverReminders = false;
    // The local time to act as of, instead of the clock's.
    std::optional<std::chrono::system_clock::time_point> now;
    // The day the game believes it is (--date, else the environment's RIVULET_DATE); absent:
    // the device's local date.
    std::optional<engine::CalendarDate> date;
};

struct ParseOutcome {
    // Absent when the run ends here (help, version, or an error).
    std::optional<CommandLine> commandLine;
    int exitCode = 0;
    // Text for standard output (help, version) ...
    std::string output;
    // ... or for standard error (what was wrong).
    std::string error;
};

ParseOutcome ParseCommandLine(int argc, const char* const* argv);

// "YYYY-MM-DDTHH:MM" (or with a space for the T) as a local time; absent otherwise.
std::optional<std::chrono::system_clock::time_point> ParseLocalTime(const std::string& text);

// "WxH" with both sides 1..16384; absent otherwise.
std::optional<glm::ivec2> ParseSize(const std::string& text);

} // namespace rivulet::app
