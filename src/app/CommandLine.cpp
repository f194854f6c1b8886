/*
 * Turns the argument array into a ParseOutcome, leaving printing and exiting to the caller. CLI11
 * fills plain locals and some CommandLine fields, and small check functions look at each typed
 * text while it parses. Only after a successful parse are the texts turned into paths, sizes,
 * times and dates, using the same parsers that the checks called. Rules between options, such as
 * autoplay needing a headless run, are registered before parsing, so a clash is refused before
 * anything runs. The date is the one setting that can also come from the environment, and it is
 * checked separately at the end.
 */
#include "app/CommandLine.h"

#include "game/scenes/GameScenes.h"
#include "game/services/config/CurlHttpClient.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace rivulet::app {
namespace {

constexpr int UsageError = 2;
// Keeps the range ParseSide enforces; SizeProblem spells the same number in its message, so the
// two change together.
constexpr int LargestSide = 16384;

// The whole text must be one number: from_chars skips no leading blanks, takes no plus sign and
// reports overflow as an error, and the end check refuses leftovers such as "720p". Empty text
// fails too. A minus sign does parse, and the range test then refuses it.
std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > LargestSide) return std::nullopt;
    return value;
}

// Like the other check functions here, follows CLI11's validator convention: an empty string
// accepts the value, any other text is the reason shown to the user.
std::string SizeProblem(const std::string& text) {
    return ParseSize(text) ? std::string() : "must be WIDTHxHEIGHT with each side from 1 to 16384";
}

std::string ScreenshotProblem(const std::string& text) {
    const std::filesystem::path file(text);
    if (file.extension() != ".png" && file.extension() != ".PNG") return "must name a .png file";
    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path and means the current folder, so there is no
    // folder to look for.
    if (!folder.empty() && !std::filesystem::is_directory(folder))
        return "the folder " + folder.string() + " does not exist";
    return {};
}

std::string ContentDirProblem(const std::string& text) {
    const std::filesystem::path folder(text);
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing out of the
    // validator.
    if (!std::filesystem::is_directory(folder, error)) return "the folder " + text + " does not exist";
    if (!std::filesystem::is_directory(folder / "resources", error))
        return "the folder " + text + " holds no resources folder, so it is not the game's content";
    return {};
}

std::string AudioLogProblem(const std::string& text) {
    const std::filesystem::path file(text);
    // A path ending in a separator, like "logs/", has an empty file name.
    if (file.filename().empty()) return "must name a file";
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder))
        return "the folder " + folder.string() + " does not exist";
    if (std::filesystem::is_directory(file)) return "is a folder, not a file";
    return {};
}

// Judges the form alone. Whether that chapter and level can be opened is decided later, when
// RunGame calls OpenLevel.
std::string LevelProblem(const std::string& text) {
    return game::ParseLevelArgument(text) ? std::string()
                                          : "must be CHAPTER_LEVEL, both counted from 0, like 0_2";
}

constexpr const char* kDateVariable = "RIVULET_DATE";
// Shared by --date and the environment variable, so both explain a bad date in the same words.
constexpr const char* kDateForm = "must be a date YYYY-MM-DD, like 2026-12-24";

std::string DateProblem(const std::string& text) {
    return engine::CalendarDate::Parse(text) ? std::string() : kDateForm;
}

std::string ConfigUrlProblem(const std::string& text) {
    return game::CurlHttpClient::IsSupportedUrl(text) ? std::string()
                                                      : "must be an http://, https:// or file:// URL";
}

std::string NowProblem(const std::string& text) {
    return ParseLocalTime(text) ? std::string()
                                : "must be a local time YYYY-MM-DDTHH:MM, like 2027-03-01T10:30";
}

} // namespace

std::optional<std::chrono::system_clock::time_point> ParseLocalTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char separator = 0;
    int used = 0;
    // The %n stores how many characters were read and does not count as a conversion, hence 6 for
    // six values. "2027-03-01T10:30" gives 6 and used = 16, its full length; trailing text makes
    // the length differ. The %c takes the separator as it stands, even a space, which is then
    // compared.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &year, &month, &day, &separator, &hour, &minute,
                    &used) != 6 ||
        used != static_cast<int>(text.size()) || (separator != 'T' && separator != ' '))
        return std::nullopt;
    // A two-character field can still read a sign, so "-5" arrives as a negative number and hours
    // and minutes need a lower bound too. Days are only held to 31 here; the length of the month
    // is tested below.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        hour < 0 || minute < 0)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so March 2027 is stored as 127 and 2.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value asks mktime to work out whether daylight saving time applies on that day.
    local.tm_isdst = -1;
    // mktime rewrites the structure it is given, and that rewriting is the test: 2027-02-30 comes
    // back as 2 March, so tm_mday is 2 instead of 30 and the date is refused.
    std::tm probe = local;
    const std::time_t seconds = std::mktime(&probe);
    // mktime carries the 31st of a short month into the next: not a date.
    if (seconds == -1 || probe.tm_mday != day) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

// Splits at the first x of either case and leaves the rest to ParseSide. "1280x720" splits at
// index 4 into 1280 and 720; "1280x720x2" fails because "720x2" is not a whole number, and "x720"
// because its width is empty.
std::optional<glm::ivec2> ParseSize(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto width = ParseSide(std::string_view(text).substr(0, x));
    const auto height = ParseSide(std::string_view(text).substr(x + 1));
    if (!width || !height) return std::nullopt;
    return glm::ivec2(*width, *height);
}

ParseOutcome ParseCommandLine(int argc, const char* const* argv) {
    CLI::App app{"Rivulet: guide the water through the channels.", "rivulet"};
    app.set_version_flag("--version", std::string("rivulet ") + RIVULET_VERSION);

    CommandLine commandLine;
    // CLI11 keeps references to these locals and writes them during app.parse, so they must
    // outlive that call. The strings hold the text as typed, and an empty one later means the
    // option was not given.
    int frames = 0;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    std::string size;
    std::string level;
    std::string importProgress;
    std::string configUrl;
    std::string audioLog;
    std::string analytics;
    std::string reminders;
    std::string now;
    std::string date;
    app.add_flag("--headless", commandLine.headless, "Run without a window");
    // The upper bound, 2^30, still fits an int; the description replaces the validator's own range
    // text in the help.
    app.add_option("--frames", frames,
                   "Run N frames, then exit (with --screenshot: frames before the picture)")
        ->check(CLI::Range(1, 1 << 30).description("a whole number of at least 1"));
    app.add_option("--data-dir", dataDir,
                   "Keep saves and settings in DIR instead of the platform's data folder");
    app.add_option(
           "--content-dir", contentDir,
           "Load the game's content (records, sounds, fonts, texts) from DIR instead of the installed copy")
        ->check(CLI::Validator(ContentDirProblem, "DIR"));
    app.add_option("--screenshot", screenshot,
                   "Render offscreen and write the picture to FILE.png, then exit")
        ->check(CLI::Validator(ScreenshotProblem, "FILE.png"));
    app.add_option("--size", size, "Window or picture size in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check(CLI::Validator(SizeProblem, "WxH"));
    app.add_option("--scene", commandLine.scene,
                   "Start in scene NAME as the game shows it (\"test\" shows the renderer's test scene)")
        ->check(CLI::Validator(
            [](const std::string& name) { return name.empty() ? "must not be empty" : ""; }, "NAME"));
    app.add_option("--level", level, "Open level C_L (chapter and level from 0) directly, as from the menu")
        ->check(CLI::Validator(LevelProblem, "C_L"));
    // The returned option pointers are kept where later rules need to name the option.
    auto* autoplay =
        app.add_flag("--autoplay", commandLine.autoplay,
                     "Play by the levels' solutions and print one line per level (with --headless); "
                     "without --level, play a fresh install's first chapter");
    auto* designRoom = app.add_flag("--design-room", commandLine.designRoom,
                                    "Open the level design room (with --level C_L, on that level)");
    // Hints and key presses are rival ways to play, and RunHeadless picks a single one, so
    // --by-keys below excludes this flag.
    auto* byHints = app.add_flag("--by-hints", commandLine.byHints,
                                 "With --autoplay: ask for a hint, tap the piece it points at, and repeat")
                        ->needs(autoplay);
    app.add_flag("--by-keys", commandLine.byKeys,
                 "With --autoplay: play with key presses only: the arrows bring the keyboard's focus to "
                 "each piece, Enter turns it, Enter on the dialog continues")
        ->needs(autoplay)
        ->excludes(byHints);
    auto* think = app.add_option("--think", commandLine.think,
                                 "With --autoplay: think SECONDS before every tap, as a person would; "
                                 "a level designer's check that a water budget is fair at that pace")
                      ->check(CLI::Range(0.0f, 60.0f));
    // RunHeadless steps 1/fps seconds per frame, so the range from 10 to 240 also keeps that
    // division away from zero.
    app.add_option("--fps", commandLine.fps,
                   "With --headless: step N frames per second of game time (default 60); fewer frames "
                   "play a level in less time on the clock")
        ->check(CLI::Range(10, 240))
        ->needs("--headless");
    auto* exportProgress = app.add_flag("--export-progress", commandLine.exportProgress,
                                        "Print the saved progress as JSON and exit");
    auto* importProgress_ =
        app.add_option("--import-progress", importProgress,
                       "Merge the progress in FILE (JSON, as exported) into the saved progress");
    app.add_option("--config-url", configUrl,
                   "Fetch the remote configuration (advertising settings) from URL instead of the one "
                   "in the data folder's config.json")
        ->check(CLI::Validator(ConfigUrlProblem, "URL"));
    app.add_option("--audio-log", audioLog,
                   "Append one line per sound started (time, clip, source, volume) to FILE; works "
                   "headless too, where nothing is heard")
        ->check(CLI::Validator(AudioLogProblem, "FILE"));
    app.add_option("--analytics", analytics,
                   "Keep (on) or stop (off) a local log of play statistics in the data folder; the choice "
                   "is remembered, and without one nothing is recorded")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--reminders", reminders,
                   "Remind me to come back (on) or not (off): installs or removes a systemd user timer that "
                   "posts the game's reminders as desktop notifications during the day; remembered, and off "
                   "until chosen")
        ->check(CLI::IsMember({"on", "off"}));
    auto* deliver = app.add_flag("--deliver-reminders", commandLine.deliverReminders,
                                 "Post the reminders that are due as desktop notifications and exit (the "
                                 "reminder timer runs this)");
    app.add_option("--now", now, "With --deliver-reminders: act as if the local time were YYYY-MM-DDTHH:MM")
        ->check(CLI::Validator(NowProblem, "YYYY-MM-DDTHH:MM"))
        ->needs(deliver);
    app.add_flag("--status-line", commandLine.statusLine,
                 "Show the cloud save's status messages along the bottom of the window (for developers)");
    app.add_option("--date", date,
                   "Believe it is the day YYYY-MM-DD, for the seasons' looks (the variable RIVULET_DATE "
                   "does the same); otherwise the device's local date counts")
        ->check(CLI::Validator(DateProblem, "YYYY-MM-DD"));
    // Rules that name an option by its text need it registered already, so these come after all
    // the add calls. Since autoplay needs --headless, this exclusion also keeps autoplay and
    // screenshots apart.
    app.get_option("--headless")->excludes("--screenshot");
    autoplay->needs("--headless");
    think->needs(autoplay);
    designRoom->excludes(autoplay);
    // RunGame returns straight after an export or import, so a combined request would silently
    // lose its other half; here it becomes a usage error.
    exportProgress->excludes(importProgress_)->excludes(autoplay)->excludes("--screenshot");
    importProgress_->excludes(autoplay)->excludes("--screenshot");
    deliver->excludes(autoplay)
        ->excludes("--screenshot")
        ->excludes(exportProgress)
        ->excludes(importProgress_);

    ParseOutcome outcome;
    std::ostringstream out;
    std::ostringstream err;
    try {
        // Help and version requests also leave by exception, so the catch block handles them along
        // with real mistakes.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit does not end the process: it writes the text to one of the two streams and
        // returns CLI11's code, whose various nonzero values all become UsageError.
        const int code = app.exit(e, out, err);
        outcome.output = out.str();
        outcome.error = err.str();
        // Help and version are successes; everything else is a usage error.
        outcome.exitCode = code == static_cast<int>(CLI::ExitCodes::Success) ? 0 : UsageError;
        return outcome;
    }

    // Asks whether the option was given, because an absent count has its own meaning: a screenshot
    // then takes 1 frame, while other runs go on until the game quits.
    if (app.count("--frames")) commandLine.frames = frames;
    if (!dataDir.empty()) commandLine.dataDir = dataDir;
    if (!contentDir.empty()) commandLine.contentDir = contentDir;
    if (!screenshot.empty()) commandLine.screenshot = screenshot;
    // ParseSize has a value here, because SizeProblem accepted the same text through the same
    // function.
    if (!size.empty()) commandLine.size = *ParseSize(size);
    if (!level.empty()) commandLine.level = game::ParseLevelArgument(level);
    if (!importProgress.empty()) commandLine.importProgress = importProgress;
    if (!configUrl.empty()) commandLine.configUrl = configUrl;
    if (!audioLog.empty()) commandLine.audioLog = audioLog;
    // IsMember let through only "on" and "off", so anything but "on" is off. Without the option
    // the field stays absent, and RunGame leaves the stored choice alone.
    if (!analytics.empty()) commandLine.analytics = analytics == "on";
    if (!reminders.empty()) commandLine.reminders = reminders == "on";
    if (!now.empty()) commandLine.now = ParseLocalTime(now);
    // The option wins: the variable is not even read when --date was given, and an empty variable
    // counts as unset.
    if (!date.empty()) {
        commandLine.date = engine::CalendarDate::Parse(date);
    } else if (const char* variable = std::getenv(kDateVariable); variable && *variable) {
        commandLine.date = engine::CalendarDate::Parse(variable);
        // No validator has seen the variable, so a bad value is caught here and ends the run like
        // a bad option, with the variable's name and text in the message.
        if (!commandLine.date) {
            outcome.error = std::string(kDateVariable) + " (\"" + variable + "\"): " + kDateForm + "\n";
            outcome.exitCode = UsageError;
            return outcome;
        }
    }
    // Set on this path alone, so a filled commandLine tells the caller to go on with the run.
    outcome.commandLine = commandLine;
    return outcome;
}

} // namespace rivulet::app
