// `rivulet --deliver-reminders` posts what is due to the desktop's notification service:
// here a session bus of the test's own (dbus-daemon) with a recording notification server
// on it, so nothing reaches the desktop of the machine the tests run on.
#include "RunRivulet.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using rivulet::smoke::RunRivulet;
using rivulet::smoke::TemporaryFolder;

// A child process that is killed and reaped with the object.
class Child {
public:
    // Runs `argv` with `environment` added; its standard output goes to `output` when given.
    Child(std::vector<std::string> argv, const std::vector<std::string>& environment, int output = -1) {
        // Both processes go on from here: the parent returns with the child's pid, or -1 if the
        // fork failed, and the child runs the rest of the constructor.
        pid_ = fork();
        if (pid_ != 0) return;
        // putenv keeps the pointer it is given, so each setting needs a copy that outlives the
        // loop; exec then replaces the memory.
        for (const std::string& setting : environment)
            putenv(strdup(setting.c_str()));
        if (output >= 0) dup2(output, STDOUT_FILENO);
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when exec fails. _exit leaves out the exit handlers and stream buffers
        // copied from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // The guard matters: kill with pid -1 would signal every process the user may signal. The wait
    // keeps the child from staying as a zombie and lets it finish before later destructors run.
    ~Child() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // A copy would signal and reap the same pid twice.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Tells only that the fork worked; a program that could not be executed also counts as
    // started, so the tests wait for a sign from the program itself.
    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// A file that does not exist yet reads as empty text, which lets WaitFor poll for its content.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Polls up to 500 times with 10 ms between, about five seconds, and returns as soon as the
// condition holds.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Counts in the machine's time zone. The tm fields are offset: March 2027 becomes year 127 and
// month 2. A tm_isdst of -1 leaves it to mktime to find out whether summer time applies.
int64_t LocalSeconds(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

// The body goes into the JSON unescaped, so it must hold no quotes or backslashes.
std::string Reminder(const std::string& body, int64_t at) {
    return "{\"title\":\"\",\"body\":\"" + body + "\",\"at\":" + std::to_string(at) +
           ",\"color\":[1,1,1,1],\"smallIcon\":\"icon_0\",\"largeIcon\":\"\",\"channel\":\"reminder_id\"}";
}

TEST(ReminderBus, DeliveringPostsTheDueReminderToTheSessionBusByDayOnly) {
    // Declared before the two children, so it is destroyed after them and they are gone when the
    // folder is removed.
    const TemporaryFolder folder("rivulet-reminder-bus");
    const std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "reminders.json")
        << "{\"channels\":[{\"id\":\"reminder_id\",\"name\":\"Default Channel\",\"importance\":\"low\","
           "\"description\":\"Generic notifications\"}],\"pending\":["
        << Reminder("The water is waiting!", LocalSeconds(2027, 3, 1, 9, 30)) << ","
        << Reminder("Still waiting", LocalSeconds(2027, 3, 8, 9, 30)) << "],\"shown\":[],\"close\":[]}";

    const std::string address = "unix:path=" + (folder.Path() / "bus").string();
    // --nofork keeps the daemon in the process that Child knows, so that the signal at the end
    // reaches it.
    Child bus({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address}, {});
    ASSERT_TRUE(bus.Started());
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder.Path() / "bus"); })) << "the bus listens";
    const std::string environment = "DBUS_SESSION_BUS_ADDRESS=" + address;
    const std::filesystem::path record = folder.Path() / "record.jsonl";
    Child server({RECORDING_NOTIFICATIONS, record.string()}, {environment});
    ASSERT_TRUE(WaitFor([&] { return Slurp(record).find("\"ready\":true") != std::string::npos; }))
        << "the recording server holds the name";

    // Ends in the T of the timestamp; each run appends its hour and minute.
    const std::string deliver = "--deliver-reminders --data-dir '" + data.string() + "' --now 2027-03-01T";
    // At 23:00 the 9:30 reminder is already due, so only the hour can hold it back. It must also
    // stay pending, because the next run, set to 10:15 of the same day, expects to post it. The
    // setting in front of the executable is read by the shell and holds for that one command.
    const auto night = rivulet::smoke::RunProgram(environment + " " + RIVULET_EXECUTABLE, deliver + "23:00");
    ASSERT_EQ(night.exitCode, 0) << night.output;
    EXPECT_EQ(Slurp(record).find("Notify"), std::string::npos) << "nothing is posted at night";

    const auto morning =
        rivulet::smoke::RunProgram(environment + " " + RIVULET_EXECUTABLE, deliver + "10:15");
    ASSERT_EQ(morning.exitCode, 0) << morning.output;
    EXPECT_NE(morning.output.find("1 posted"), std::string::npos) << morning.output;
    const std::string calls = Slurp(record);
    EXPECT_NE(calls.find("\"body\":\"The water is waiting!\""), std::string::npos) << calls;
    // The reminder's own title is empty, and the game's name is expected in its place.
    EXPECT_NE(calls.find("\"summary\":\"Rivulet\""), std::string::npos) << calls;
    // The channel was written with importance low, which is 0 as an urgency hint.
    EXPECT_NE(calls.find("\"urgency\":0"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("Still waiting"), std::string::npos) << "a week away, not due";

    const std::string schedule = Slurp(data / "reminders.json");
    EXPECT_EQ(schedule.find("The water is waiting!"), std::string::npos) << "a posted reminder leaves";
    EXPECT_NE(schedule.find("Still waiting"), std::string::npos) << schedule;
}

TEST(ReminderBus, WithoutASessionBusDeliveryFailsSayingSo) {
    const TemporaryFolder folder("rivulet-reminder-nobus");
    // Taking away the address is not enough, as a client may then look for a socket named bus in
    // the runtime folder; this one has none.
    const auto run = rivulet::smoke::RunProgram(
        "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=" + folder.Path().string() + " " +
            RIVULET_EXECUTABLE,
        "--deliver-reminders --data-dir '" + folder.Path().string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no session bus"), std::string::npos) << run.output;
}

// The player's switch, in a scratch home: the timer's files come and go with it. The user's
// service manager is out of reach (no session or runtime folder), as on a machine without
// one; the timer then waits for the next login.
TEST(ReminderSwitch, OnInstallsTheTimerInTheHomeAndOffRemovesIt) {
    const TemporaryFolder folder("rivulet-reminder-home");
    const std::filesystem::path home = folder.Path() / "home";
    const std::filesystem::path units = home / ".config" / "systemd" / "user";
    std::filesystem::create_directories(home);
    // With XDG_CONFIG_HOME unset, the configuration folder follows HOME, which keeps the unit
    // files in the scratch home and out of the user's own.
    const std::string scratch = "env -u XDG_CONFIG_HOME -u DBUS_SESSION_BUS_ADDRESS HOME='" + home.string() +
                                "' XDG_RUNTIME_DIR='" + folder.Path().string() + "' " + RIVULET_EXECUTABLE;
    // The leading space separates this from the "on" or "off" it is appended to.
    const std::string run = " --headless --frames 1 --data-dir '" + (folder.Path() / "data").string() + "'";

    const auto on = rivulet::smoke::RunProgram(scratch, "--reminders on" + run);
    ASSERT_EQ(on.exitCode, 0) << on.output;
    EXPECT_NE(on.output.find("Reminders are on"), std::string::npos) << on.output;
    const std::string service = Slurp(units / "rivulet-reminders.service");
    EXPECT_NE(service.find("--deliver-reminders --data-dir \"" + (folder.Path() / "data").string() + "\""),
              std::string::npos)
        << service;
    EXPECT_TRUE(std::filesystem::exists(units / "rivulet-reminders.timer"));
    // A link in timers.target.wants is how systemd marks a timer as enabled.
    EXPECT_TRUE(std::filesystem::is_symlink(units / "timers.target.wants" / "rivulet-reminders.timer"));

    const auto off = rivulet::smoke::RunProgram(scratch, "--reminders off" + run);
    ASSERT_EQ(off.exitCode, 0) << off.output;
    EXPECT_FALSE(std::filesystem::exists(units / "rivulet-reminders.service"));
    EXPECT_FALSE(std::filesystem::exists(units / "rivulet-reminders.timer"));
    // is_symlink looks at the link itself; exists would follow it and miss one left dangling after
    // the timer file was removed.
    EXPECT_FALSE(std::filesystem::is_symlink(units / "timers.target.wants" / "rivulet-reminders.timer"));
}

} // namespace
