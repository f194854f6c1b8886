/*
 * Installs, renews and removes the systemd user timer behind the player's choice. Choose runs
 * Apply and then Record, so the stored key depends on whether the files could be written; Refresh
 * reads that key and installs again only when something on disk differs. Install and Refresh both
 * take their text from MakeUnits, which is what makes the comparison meaningful. The unit folder,
 * the paths and the systemctl call all arrive in Setup, where an empty systemctl means that files
 * are changed but no service manager is asked.
 */
#include "game/services/notifications/ReminderTimer.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentKeys.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. It is handed to the child so that systemctl runs
// with the game's own environment.
extern char** environ;

namespace rivulet::game::ReminderTimer {
namespace fs = std::filesystem;
namespace {

// From 9:00 to 20:30 on the half hour; delivery itself keeps to the day as well. A run
// missed while the machine slept comes at the next start.
constexpr const char* kTimerText = "[Unit]\n"
                                   "Description=Rivulet: post the game's reminders that are due\n"
                                   "\n"
                                   "[Timer]\n"
                                   "OnCalendar=*-*-* 09..20:00/30\n"
                                   "Persistent=true\n"
                                   "\n"
                                   "[Install]\n"
                                   "WantedBy=timers.target\n";

// A link in this folder is what makes the timer enabled for systemd; the folder matches the
// WantedBy line in kTimerText.
fs::path WantsLink(const fs::path& unitFolder) {
    return unitFolder / "timers.target.wants" / kTimerName;
}

// A file that cannot be read counts as different, which makes Refresh write it again.
bool SameText(const fs::path& path, const std::string& text) {
    const engine::FileRead file = engine::FileRead::Of(path, 64u << 10, "a unit file");
    return file.ok() && file.bytes == text;
}

engine::Result<std::string> Install(const Setup& setup) {
    if (setup.unitFolder.empty()) return engine::Error{"there is no home folder to keep a user timer in"};
    // Built before anything is written, so a refused path leaves the unit folder untouched.
    auto units = MakeUnits(setup.executable, setup.dataFolder);
    if (!units) return units.error();
    if (!engine::AtomicFile::Write(setup.unitFolder / kServiceName, units.value().service) ||
        !engine::AtomicFile::Write(setup.unitFolder / kTimerName, units.value().timer))
        return engine::Error{"the timer could not be written to " + setup.unitFolder.string()};
    // Enabled the way systemctl enables it, so that it runs from the next login even when
    // no service manager answers now.
    std::error_code error;
    fs::create_directories(WantsLink(setup.unitFolder).parent_path(), error);
    // create_symlink fails when the name is taken, so an earlier link goes first. Only the last
    // call's error is checked: if the folder could not be created, making the link fails too.
    fs::remove(WantsLink(setup.unitFolder), error);
    fs::create_symlink(setup.unitFolder / kTimerName, WantsLink(setup.unitFolder), error);
    if (error) return engine::Error{"the timer could not be enabled: " + error.message()};
    // The manager has to reload before it can start a unit file it has not read yet. A failure
    // here changes only the message, since the link already enables the timer for the next login.
    const bool started =
        setup.systemctl && setup.systemctl({"daemon-reload"}) && setup.systemctl({"start", kTimerName});
    return std::string(started ? "Reminders are on: the timer runs from now on."
                               : "Reminders are on: the timer is installed and runs from the next login.");
}

engine::Result<std::string> Uninstall(const Setup& setup) {
    if (setup.systemctl && fs::exists(setup.unitFolder / kTimerName)) setup.systemctl({"stop", kTimerName});
    std::error_code error;
    bool removed = true;
    for (const fs::path& path :
         {WantsLink(setup.unitFolder), setup.unitFolder / kTimerName, setup.unitFolder / kServiceName}) {
        // Removing a file that is not there is no error, so opting out twice succeeds. A failure
        // does not end the loop, and the remaining files are still tried.
        fs::remove(path, error);
        removed = removed && !error;
    }
    if (!removed) return engine::Error{"the timer could not be removed from " + setup.unitFolder.string()};
    if (setup.systemctl) setup.systemctl({"daemon-reload"});
    return std::string("Reminders are off: the timer is removed.");
}

} // namespace

bool OptedIn() {
    return engine::PersistentKeys::GetInt(kKey, 0) == 1;
}

Systemctl RealSystemctl() {
    return [](const std::vector<std::string>& args) {
        std::vector<std::string> words{"systemctl", "--user", "--quiet"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The list of words has to be complete before this loop: adding to it afterwards could
        // move the strings and leave argv pointing at freed memory.
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawnp(&child, "systemctl", nullptr, nullptr, argv.data(), environ) != 0) return false;
        int status = 0;
        // Blocks the calling thread until systemctl ends, which is what makes Apply the slow half
        // of Choose.
        if (waitpid(child, &status, 0) < 0) return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
}

fs::path UserUnitFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value is passed over, here and for HOME below.
    if (config && *config == '/') return fs::path(config) / "systemd" / "user";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home) / ".config" / "systemd" / "user";
    return {};
}

// For example, /data/50% "a" becomes "/data/50%% \"a\"": the percent sign is doubled, each inner
// quote gets a backslash, and the whole is wrapped in quotes.
std::optional<std::string> QuoteForUnit(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        // Where char is signed, the bytes of non-ASCII letters are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return std::nullopt;
        if (c == '\\' || c == '"') quoted += '\\';
        // Specifiers and variables would be expanded inside quotes too.
        if (c == '%' || c == '$') quoted += c;
        quoted += c;
    }
    return quoted + "\"";
}

engine::Result<Units> MakeUnits(const fs::path& executable, const fs::path& dataFolder) {
    // A relative path would be resolved against the service's working directory, not the game's.
    // This also refuses the empty path that ForThisGame leaves when a lookup fails.
    if (!executable.is_absolute() || !dataFolder.is_absolute())
        return engine::Error{"the game and its data folder must be named by absolute paths"};
    const auto program = QuoteForUnit(executable.string());
    const auto data = QuoteForUnit(dataFolder.string());
    if (!program || !data)
        return engine::Error{"a path holds a control character and cannot go into a timer"};
    Units units;
    units.service = "[Unit]\n"
                    "Description=Rivulet: post the game's reminders that are due\n"
                    "\n"
                    "[Service]\n"
                    "Type=oneshot\n"
                    "ExecStart=" +
                    *program + " --deliver-reminders --data-dir " + *data + "\n";
    units.timer = kTimerText;
    return units;
}

Setup ForThisGame() {
    Setup setup;
    std::error_code error;
    setup.executable = fs::read_symlink("/proc/self/exe", error);
    setup.dataFolder = fs::absolute(engine::DataFolder::Path(), error);
    return setup;
}

engine::Result<std::string> Choose(bool optIn, const Setup& setup) {
    engine::Result<std::string> outcome = Apply(optIn, setup);
    Record(optIn, static_cast<bool>(outcome));
    return outcome;
}

engine::Result<std::string> Apply(bool optIn, const Setup& setup) {
    return optIn ? Install(setup) : Uninstall(setup);
}

// Only an opt-in that was applied stores 1. Opting out stores 0 even when the removal failed.
void Record(bool optIn, bool applied) {
    // An opt-in that could not be installed is not an opt-in.
    engine::PersistentKeys::SetInt(kKey, optIn && applied ? 1 : 0);
}

void Refresh(const Setup& setup) {
    if (!OptedIn() || setup.unitFolder.empty()) return;
    const auto units = MakeUnits(setup.executable, setup.dataFolder);
    if (!units) return;
    // Both texts and the link must be in place to skip the work, so an unchanged setup costs two
    // file reads and no systemctl run. A deleted link alone brings a full install.
    if (SameText(setup.unitFolder / kServiceName, units.value().service) &&
        SameText(setup.unitFolder / kTimerName, units.value().timer) &&
        fs::is_symlink(WantsLink(setup.unitFolder)))
        return;
    const auto installed = Install(setup);
    engine::Log::Info(installed ? installed.value()
                                : "The reminder timer could not be renewed: " + installed.error().message);
}

} // namespace rivulet::game::ReminderTimer
