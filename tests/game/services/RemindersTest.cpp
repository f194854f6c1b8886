// Reminders: the set a language change schedules, the manager's order of calls, the
// schedule file that survives damage, delivery of what is due (by day only) to a recording
// notifier, and the opt-in's timer written into and removed from a scratch unit folder.
#include "support/TestWorld.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "game/services/NotificationManager.h"
#include "game/services/NotificationSender.h"
#include "game/services/localisation/LanguageManager.h"
#include "game/services/notifications/DesktopNotifier.h"
#include "game/services/notifications/ReminderDelivery.h"
#include "game/services/notifications/ReminderSchedule.h"
#include "game/services/notifications/ReminderTimer.h"
#include "game/services/notifications/ScheduledNotifications.h"

#include <ctime>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Clock = std::chrono::system_clock;
using std::chrono::hours;
using std::chrono::minutes;

namespace {

// Today (of the test's run) at hh:mm, local time.
Clock::time_point Today(int hour, int minute = 0) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    // The flag localtime_r left describes the present moment, not the new hour. With -1 mktime
    // works out for itself whether daylight saving applies, so the result is not an hour off on a
    // day when the clocks change.
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed match
// on its content and not as an exception.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path);
    // Stream buffer iterators take the raw characters, whitespace and line breaks included. The
    // check on the service file relies on this, as its expected text ends in a line break.
    return {std::istreambuf_iterator<char>(file), {}};
}

// Members are built in the order they are declared and before the constructor body runs: the world
// comes first, then the path, then the service on that path. Keep that order when adding members.
// The body then links service, manager and sender by hand, so a test can call any of them at once.
class RemindersTest : public ::testing::Test {
protected:
    RemindersTest() {
        engine::GameObject* object = engine::GameObject::Create("Services");
        manager = object->AddComponent<NotificationManager>();
        manager->SetService(service);
        sender = object->AddComponent<NotificationSender>();
        sender->manager = manager;
    }
    ~RemindersTest() override {
        // The language manager is a singleton that outlives the fixture, so a language set by one
        // test would otherwise reach the next. The destructor body runs before the members are
        // destroyed, so the world still exists while the language changes back.
        LanguageManager::Instance().ChangeLanguage(LanguageManager::kDefaultLanguage);
    }

    // Loads the file anew on each call, so the tests judge what was written to disk and not what
    // the service holds in memory.
    ReminderSchedule Stored() const { return ReminderSchedule::Load(path); }

    rivulet::testing::TestWorld world;
    std::filesystem::path path = ReminderSchedule::DefaultPath();
    std::shared_ptr<ScheduledNotifications> service = std::make_shared<ScheduledNotifications>(path);
    NotificationManager* manager = nullptr;
    NotificationSender* sender = nullptr;
};

TEST_F(RemindersTest, ALanguageChangeSchedulesFourRemindersInTheNewLanguageOnTheirDays) {
    // The two clock readings bracket the change. The sender picks its own moment between them, so
    // each delivery time must lie between `before` and `after`, both moved on by the reminder's
    // days. The sender is not called here: the language change alone has to set it off.
    const Clock::time_point before = Clock::now();
    ASSERT_TRUE(LanguageManager::Instance().ChangeLanguage("de"));
    const Clock::time_point after = Clock::now();

    const ReminderSchedule stored = Stored();
    ASSERT_EQ(stored.pending.size(), 4u);
    // The reminders are compared with this same lookup, so a lookup that returned another
    // language's text would agree with itself. The word checked next rules that out.
    const std::string german = LanguageManager::Instance().GetTextValue("RminderNotification");
    EXPECT_THAT(german, HasSubstr("Wasser"));
    for (size_t i = 0; i < 4; ++i) {
        const GameNotification& reminder = stored.pending[i];
        const hours days(24 * NotificationSender::kReminderDays[i]);
        // Stored times are whole seconds, so a reminder may lie up to a second before the exact
        // lower bound. If `before` ends in .700, a stored .000 of the same second still has to
        // pass.
        EXPECT_GE(reminder.deliveryTime, std::chrono::floor<std::chrono::seconds>(before + days)) << i;
        EXPECT_LE(reminder.deliveryTime, after + days) << i;
        EXPECT_EQ(reminder.title, "");
        EXPECT_EQ(reminder.body, german);
        EXPECT_EQ(reminder.channelId, "reminder_id");
        EXPECT_EQ(reminder.smallIcon, "icon_0");
        EXPECT_EQ(reminder.largeIcon, "");
        EXPECT_EQ(reminder.color, sender->NotificationColor);
    }
    // ElementsAre with one element also asserts that there is no second channel.
    EXPECT_THAT(stored.channels,
                ElementsAre(NotificationChannel{"reminder_id", "Default Channel", NotificationImportance::Low,
                                                "Generic notifications"}));
}

TEST_F(RemindersTest, ASecondStartTheSameDayLeavesFourTimedFromIt) {
    LanguageManager& language = LanguageManager::Instance();
    const Clock::time_point first = Today(8);
    // The starts are at 8:00 and 13:00. The second has to replace the first's four reminders, so
    // what remains is counted from 13:00: one, two, three and seven days later. Were they added
    // instead, eight times would be found.
    const Clock::time_point second = first + hours(5);
    sender->ScheduleReminders(language, first);
    sender->ScheduleReminders(language, second);
    std::vector<Clock::time_point> times;
    // The loop binds to a field of the returned schedule, which keeps the whole temporary alive
    // until the loop ends.
    for (const GameNotification& reminder : Stored().pending)
        times.push_back(reminder.deliveryTime);
    // Today already gives whole seconds, so the rounding moves no moment here; it gives the
    // expected times the precision the file keeps.
    const auto floor = [](Clock::time_point at) { return std::chrono::floor<std::chrono::seconds>(at); };
    EXPECT_THAT(times, ElementsAre(floor(second + hours(24)), floor(second + hours(48)),
                                   floor(second + hours(72)), floor(second + hours(168))));
}

TEST_F(RemindersTest, ClearingBeforeInitialiseFailsAndCancelsNothing) {
    // Scheduled on the service directly, past the manager, so that there is a reminder a wrongly
    // permitted clear would remove.
    service->Schedule({"", "kept", Today(10) + hours(24), glm::vec4(1.0f), "icon_0", "", "reminder_id"});
    // The refusal comes back as an error value, and the file must still hold the reminder
    // afterwards. Once Initialize has run, the same call succeeds and empties the schedule.
    const engine::Result<bool> cleared = manager->ClearAllNotifications();
    ASSERT_FALSE(cleared);
    EXPECT_EQ(cleared.error().message, "Must call Initialize() first.");
    EXPECT_EQ(Stored().pending.size(), 1u);

    manager->Initialize(
        {"reminder_id", "Default Channel", NotificationImportance::Low, "Generic notifications"});
    EXPECT_TRUE(manager->initialized);
    EXPECT_TRUE(manager->ClearAllNotifications());
    EXPECT_THAT(Stored().pending, IsEmpty());
}

TEST_F(RemindersTest, AScheduleFileThatCannotBeReadIsReplacedAndKeptAside) {
    // The last one's time is past where the clock can count.
    for (const char* damage : {"not json at all", "{\"pending\": [{\"body\": 3}]}", "[1, 2, 3]",
                               "{\"pending\": [{\"title\": \"\", \"body\": \"b\", \"at\": 99999999999, "
                               "\"color\": [1, 1, 1, 1], \"smallIcon\": \"\", \"largeIcon\": \"\", "
                               "\"channel\": \"c\"}]}"}) {
        // The four kinds of damage fail at different depths: no JSON, an entry with a body of the
        // wrong type, an array where an object belongs, and a complete entry whose time is out of
        // range. A 64-bit count of nanoseconds ends near 9.2 billion seconds, and 99999999999 is
        // over ten times that.
        ASSERT_TRUE(engine::AtomicFile::Write(path, damage));
        sender->ScheduleReminders(LanguageManager::Instance(), Today(12));
        // Parse can report a failure, while Load hands back a plain schedule. Going through Parse
        // proves that the file on disk is well formed again.
        const auto parsed = ReminderSchedule::Parse(Slurp(path));
        ASSERT_TRUE(parsed) << damage;
        EXPECT_EQ(parsed.value().pending.size(), 4u) << damage << ": replaced, not added to";
    }
    int kept = 0;
    // The four rounds can fall within one second, so the names of the files set aside must differ
    // even then; a name used twice would leave fewer than four.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        kept += entry.path().filename().string().starts_with("reminders.json.bad-") ? 1 : 0;
    EXPECT_EQ(kept, 4) << "each damaged file is kept aside";
}

TEST_F(RemindersTest, OneThatFallsDueWhileTheGameRunsIsReceivedAndLeavesTheSchedule) {
    manager->Initialize(
        {"reminder_id", "Default Channel", NotificationImportance::Low, "Generic notifications"});
    // The first reminder is five minutes overdue at the poll below and the second is still 23
    // hours and 55 minutes away. Poll is given the time, so nothing has to wait.
    service->Schedule({"Hello", "now", Today(10), glm::vec4(1.0f), "icon_0", "", "reminder_id"});
    service->Schedule({"", "later", Today(10) + hours(24), glm::vec4(1.0f), "icon_0", "", "reminder_id"});
    std::vector<std::string> received;
    service->NotificationReceived.Subscribe(
        [&](const GameNotification& data) { received.push_back(data.body); });
    service->Poll(Today(10, 5));
    EXPECT_THAT(received, ElementsAre("now"));
    ASSERT_EQ(Stored().pending.size(), 1u);
    EXPECT_EQ(Stored().pending[0].body, "later");
}

// Keeps what would have been posted and taken down; ids count from 7.
class RecordingNotifier final : public DesktopNotifier {
public:
    std::optional<uint32_t> Notify(const Posting& posting) override {
        // Refusing comes before the recording and before the id is counted up, so `posted` holds
        // only accepted postings and a refused one uses no id.
        if (refuse) return std::nullopt;
        posted.push_back(posting);
        return nextId++;
    }
    // Reports success for any id, posted or not; the tests read `closed` to see which ids were
    // asked for.
    bool Close(uint32_t id) override {
        closed.push_back(id);
        return true;
    }
    std::vector<Posting> posted;
    std::vector<uint32_t> closed;
    uint32_t nextId = 7;
    bool refuse = false;
};

TEST_F(RemindersTest, DeliveryPostsWhatIsDueByDayAndNothingBeforeItsTime) {
    manager->Initialize(
        {"reminder_id", "Default Channel", NotificationImportance::Low, "Generic notifications"});
    const auto schedule = [&](const char* body, Clock::time_point at) {
        service->Schedule({"", body, at, glm::vec4(1.0f), "icon_0", "", "reminder_id"});
    };
    // One reminder is due today at 9:30 and the other 24 hours later. The runs below pass their
    // own times, so they need not follow the clock: the 22:00 run comes before the 11:00 one.
    schedule("day one", Today(9, 30));
    schedule("day two", Today(9, 30) + hours(24));
    RecordingNotifier notifier;

    EXPECT_EQ(ReminderDelivery::Deliver(path, notifier, Today(9, 0)).posted, 0) << "not due yet";
    // `due` counts the reminder although it is withheld, which tells a run held back by the night
    // from one with nothing to do. The reminder must stay in the file, or the morning run would
    // find nothing to post.
    const ReminderDelivery::Report night = ReminderDelivery::Deliver(path, notifier, Today(22, 0));
    EXPECT_EQ(night.posted, 0) << "due, but it is night";
    EXPECT_EQ(night.due, 1);
    EXPECT_THAT(notifier.posted, IsEmpty());

    const ReminderDelivery::Report morning =
        ReminderDelivery::Deliver(path, notifier, Today(10, 0) + hours(1));
    EXPECT_EQ(morning.posted, 1);
    ASSERT_EQ(notifier.posted.size(), 1u);
    EXPECT_EQ(notifier.posted[0].summary, "Rivulet") << "a reminder without a title is headed by the game";
    EXPECT_EQ(notifier.posted[0].body, "day one");
    EXPECT_EQ(notifier.posted[0].urgency, 0) << "the channel's importance is low";
    ASSERT_EQ(Stored().pending.size(), 1u);
    EXPECT_EQ(Stored().pending[0].body, "day two");
    // The id the notifier returned, its first being 7, is stored in the schedule file. That is how
    // a later run knows which notification to close.
    EXPECT_THAT(Stored().shown, ElementsAre(7u));

    // The game starts again: the next delivery takes the posted one down.
    sender->ScheduleReminders(LanguageManager::Instance(), Today(11));
    // The new reminders count from 11:00, so the earliest is due tomorrow. This run therefore
    // posts nothing, closes 7 and leaves the number of postings at one.
    ReminderDelivery::Deliver(path, notifier, Today(11, 30));
    EXPECT_THAT(notifier.closed, ElementsAre(7u));
    EXPECT_EQ(notifier.posted.size(), 1u);
}

TEST_F(RemindersTest, SeveralDueAtOnceBringOneAndARefusedPostingStaysForTheNextRun) {
    manager->Initialize(
        {"reminder_id", "Default Channel", NotificationImportance::Low, "Generic notifications"});
    // Due at 10:00 on each of the next three days. Both runs below take place at 12:00 on the
    // third, when all three are overdue and it is daytime, so only the notifier decides the
    // outcome.
    for (const int days : {1, 2, 3})
        service->Schedule({"", "day " + std::to_string(days), Today(10) + hours(24 * days), glm::vec4(1.0f),
                           "icon_0", "", "reminder_id"});
    RecordingNotifier notifier;
    notifier.refuse = true;
    EXPECT_EQ(ReminderDelivery::Deliver(path, notifier, Today(12) + hours(72)).posted, 0);
    // A refused posting must not use up its reminder, nor the older ones due with it: all three
    // stay for another try.
    EXPECT_EQ(Stored().pending.size(), 3u);
    notifier.refuse = false;
    EXPECT_EQ(ReminderDelivery::Deliver(path, notifier, Today(12) + hours(72)).posted, 1);
    ASSERT_EQ(notifier.posted.size(), 1u);
    EXPECT_EQ(notifier.posted[0].body, "day 3") << "the latest of those due";
    // The two older reminders leave the schedule along with the posted one without being shown, so
    // later runs do not bring them one after another.
    EXPECT_THAT(Stored().pending, IsEmpty());
}

TEST(ReminderTimerTest, OptingInWritesTheTimerAndOptingOutRemovesIt) {
    rivulet::testing::TestWorld world;
    // The folder lies below the test's data folder, so no real user units are touched. Nothing
    // here creates it, which leaves that to Choose.
    const std::filesystem::path home = world.DataFolder() / "scratch-home" / ".config" / "systemd" / "user";
    std::vector<std::vector<std::string>> calls;
    ReminderTimer::Setup setup;
    setup.unitFolder = home;
    setup.executable = "/opt/games/rivulet";
    // Holds the characters that need care in a unit file: spaces, double quotes, a percent sign
    // and a dollar sign.
    setup.dataFolder = "/home/sam/My \"saves\" 100% $HOME";
    // Stands in for the real command: it records the arguments and reports success, so the order
    // of the calls can be checked and no systemd is needed.
    setup.systemctl = [&](const std::vector<std::string>& args) {
        calls.push_back(args);
        return true;
    };

    const auto on = ReminderTimer::Choose(true, setup);
    ASSERT_TRUE(on) << on.error().message;
    EXPECT_TRUE(ReminderTimer::OptedIn());
    // The outer quotes hold the spaces together and the inner ones get a backslash. The percent
    // sign is doubled because systemd would read it as a specifier, and the dollar sign because it
    // would put in the variable HOME. The line break at the end shows that nothing follows the
    // path.
    EXPECT_THAT(Slurp(home / ReminderTimer::kServiceName),
                HasSubstr("ExecStart=\"/opt/games/rivulet\" --deliver-reminders --data-dir "
                          "\"/home/sam/My \\\"saves\\\" 100%% $$HOME\"\n"));
    // In systemd's calendar syntax this means minutes 0 and 30 of the hours 9 to 20, so the first
    // run of a day is at 09:00 and the last at 20:30.
    EXPECT_THAT(Slurp(home / ReminderTimer::kTimerName), HasSubstr("OnCalendar=*-*-* 09..20:00/30"));
    EXPECT_TRUE(std::filesystem::is_symlink(home / "timers.target.wants" / ReminderTimer::kTimerName));
    // The reload has to come first, since systemd cannot start a timer whose file it has not read
    // yet.
    EXPECT_THAT(calls,
                ElementsAre(ElementsAre("daemon-reload"), ElementsAre("start", ReminderTimer::kTimerName)));

    calls.clear();
    const auto off = ReminderTimer::Choose(false, setup);
    ASSERT_TRUE(off) << off.error().message;
    EXPECT_FALSE(ReminderTimer::OptedIn());
    EXPECT_FALSE(std::filesystem::exists(home / ReminderTimer::kServiceName));
    EXPECT_FALSE(std::filesystem::exists(home / ReminderTimer::kTimerName));
    // is_symlink looks at the link itself. exists would follow it to the removed timer file and
    // answer false even if a dangling link had been left behind.
    EXPECT_FALSE(std::filesystem::is_symlink(home / "timers.target.wants" / ReminderTimer::kTimerName));
    // The order is turned round: the timer is stopped while systemd still knows it, and the reload
    // then makes it forget the removed files.
    EXPECT_THAT(calls,
                ElementsAre(ElementsAre("stop", ReminderTimer::kTimerName), ElementsAre("daemon-reload")));
}

TEST(ReminderTimerTest, APathThatCannotBeWrittenSafelyIsRefusedAndTheChoiceStaysOff) {
    rivulet::testing::TestWorld world;
    ReminderTimer::Setup setup;
    setup.unitFolder = world.DataFolder() / "units";
    setup.executable = "/opt/games/rivulet";
    // Always reports success, so a refusal below can only come from the check of the path.
    setup.systemctl = [](const std::vector<std::string>&) { return true; };
    // A line break in the path would end the ExecStart line and make the rest a directive of its
    // own. A relative folder would depend on the directory the service happens to start in.
    for (const char* data : {"/home/sam/line\nExecStartPost=/bin/evil", "relative/folder"}) {
        setup.dataFolder = data;
        EXPECT_FALSE(ReminderTimer::Choose(true, setup)) << data;
        // The refusal has to come before any effect: the choice is not recorded and no service
        // file is left behind.
        EXPECT_FALSE(ReminderTimer::OptedIn());
        EXPECT_FALSE(std::filesystem::exists(setup.unitFolder / ReminderTimer::kServiceName));
    }
}

} // namespace
