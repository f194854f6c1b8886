/*
 * Turns the reminder schedule into JSON text and back, and loads and saves it as a file. Reading
 * is strict and all or nothing: ReadChannel, ReadReminder and ReadIds check type and range, the
 * first bad entry fails Parse, and Load then falls back to an empty schedule. ToText has to write
 * what those readers accept, so a key or a limit changed on one side must be changed on the other.
 */
#include "game/services/notifications/ReminderSchedule.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <ctime>
#include <nlohmann/json.hpp>

namespace rivulet::game {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;

// These names are part of the file format. ImportanceNamed reads them back by comparing against
// this function, so changing one makes files already written fail to parse.
std::string_view ImportanceName(NotificationImportance importance) {
    switch (importance) {
    case NotificationImportance::Low:
        return "low";
    case NotificationImportance::Default:
        return "default";
    case NotificationImportance::High:
        return "high";
    }
    return "default";
}

std::optional<NotificationImportance> ImportanceNamed(std::string_view name) {
    for (const auto importance :
         {NotificationImportance::Low, NotificationImportance::Default, NotificationImportance::High})
        if (ImportanceName(importance) == name) return importance;
    return std::nullopt;
}

std::string LocalText(Clock::time_point at) {
    const std::time_t seconds = Clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Null stands for a missing key as well as for a value that is not a string. The pointer leads
// into the object itself, so it is valid only while that object lives unchanged.
const std::string* String(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

engine::Result<NotificationChannel> ReadChannel(const Json& entry) {
    if (!entry.is_object()) return engine::Error{"a channel is not an object"};
    const std::string* id = String(entry, "id");
    const std::string* name = String(entry, "name");
    const std::string* description = String(entry, "description");
    const std::string* importance = String(entry, "importance");
    if (!id || !name || !description || !importance) return engine::Error{"a channel lacks a field"};
    // An unknown importance is an error, not the default level, and it fails the whole file.
    const auto level = ImportanceNamed(*importance);
    if (!level) return engine::Error{"a channel's importance is \"" + *importance + "\""};
    return NotificationChannel{*id, *name, *level, *description};
}

engine::Result<GameNotification> ReadReminder(const Json& entry) {
    if (!entry.is_object()) return engine::Error{"a reminder is not an object"};
    GameNotification reminder;
    const std::string* fields[] = {String(entry, "title"), String(entry, "body"), String(entry, "smallIcon"),
                                   String(entry, "largeIcon"), String(entry, "channel")};
    // All five are checked before any is dereferenced below. An empty string passes; a missing or
    // non-string field does not.
    for (const std::string* field : fields)
        if (!field) return engine::Error{"a reminder lacks a text field"};
    reminder.title = *fields[0];
    reminder.body = *fields[1];
    reminder.smallIcon = *fields[2];
    reminder.largeIcon = *fields[3];
    reminder.channelId = *fields[4];
    const auto at = entry.find("at");
    if (at == entry.end() || !at->is_number_integer()) return engine::Error{"a reminder has no time"};
    // Past any reminder the game makes, and where the clock's nanoseconds would overflow.
    constexpr int64_t kLatest = int64_t{1} << 33; // the year 2242
    // Tested before the conversion to clock time below. The limit of 2^33 seconds is about 8.59e18
    // nanoseconds, which still fits under the 9.22e18 of a signed 64-bit count. An unsigned value
    // too large for int64_t turns negative in get and is refused by the first test.
    if (at->get<int64_t>() < 0 || at->get<int64_t>() > kLatest)
        return engine::Error{"a reminder's time is out of range"};
    reminder.deliveryTime = Clock::time_point(std::chrono::seconds(at->get<int64_t>()));
    const auto color = entry.find("color");
    if (color == entry.end() || !color->is_array() || color->size() != 4)
        return engine::Error{"a reminder's colour is not four numbers"};
    for (int i = 0; i < 4; ++i) {
        const Json& part = (*color)[static_cast<size_t>(i)];
        // Compared as double, before the narrowing to float; 0 and 1 themselves pass.
        if (!part.is_number() || !(part.get<double>() >= 0.0 && part.get<double>() <= 1.0))
            return engine::Error{"a reminder's colour is not four numbers from 0 to 1"};
        reminder.color[i] = part.get<float>();
    }
    return reminder;
}

engine::Result<std::vector<uint32_t>> ReadIds(const Json& document, const char* key) {
    std::vector<uint32_t> ids;
    const auto found = document.find(key);
    if (found == document.end()) return ids;
    if (!found->is_array() || found->size() > ReminderSchedule::kMaxEntries)
        return engine::Error{std::string("\"") + key + "\" is not a short list"};
    for (const Json& id : *found) {
        // The JSON library does not count negative or fractional numbers as unsigned. The range
        // test has to come before the narrowing below, which would turn 4294967296 into 0.
        if (!id.is_number_unsigned() || id.get<uint64_t>() > UINT32_MAX)
            return engine::Error{std::string("\"") + key + "\" holds something other than ids"};
        ids.push_back(id.get<uint32_t>());
    }
    return ids;
}

// The first entry that the reader refuses ends the call with its error, so no partial list is
// returned. A missing key gives an empty list, while a value that is not an array, or one with
// more than kMaxEntries entries, is an error.
template <class T, class Reader>
engine::Result<std::vector<T>> ReadList(const Json& document, const char* key, Reader read) {
    std::vector<T> items;
    const auto found = document.find(key);
    if (found == document.end()) return items;
    if (!found->is_array() || found->size() > ReminderSchedule::kMaxEntries)
        return engine::Error{std::string("\"") + key + "\" is not a short list"};
    for (const Json& entry : *found) {
        auto item = read(entry);
        if (!item) return item.error();
        items.push_back(std::move(item).value());
    }
    return items;
}

} // namespace

std::filesystem::path ReminderSchedule::DefaultPath() {
    return engine::DataFolder::Path() / "reminders.json";
}

engine::Result<ReminderSchedule> ReminderSchedule::Parse(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so the next line catches it together with valid JSON of another type.
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object()) return engine::Error{"not a JSON object"};
    ReminderSchedule schedule;
    auto channels = ReadList<NotificationChannel>(document, "channels", ReadChannel);
    if (!channels) return channels.error();
    auto pending = ReadList<GameNotification>(document, "pending", ReadReminder);
    if (!pending) return pending.error();
    auto shown = ReadIds(document, "shown");
    if (!shown) return shown.error();
    auto close = ReadIds(document, "close");
    if (!close) return close.error();
    schedule.channels = std::move(channels).value();
    schedule.pending = std::move(pending).value();
    schedule.shown = std::move(shown).value();
    schedule.close = std::move(close).value();
    return schedule;
}

std::string ReminderSchedule::ToText() const {
    Json document = Json::object();
    document["channels"] = Json::array();
    for (const NotificationChannel& channel : channels)
        document["channels"].push_back({{"id", channel.id},
                                        {"name", channel.name},
                                        {"importance", ImportanceName(channel.importance)},
                                        {"description", channel.description}});
    document["pending"] = Json::array();
    // Fractions of a second are dropped from "at": a delivery time of 10:00:00.7 reads back as
    // 10:00:00, so a reloaded reminder equals the original only if its time was a whole second.
    for (const GameNotification& reminder : pending)
        document["pending"].push_back(
            {{"title", reminder.title},
             {"body", reminder.body},
             {"at", std::chrono::duration_cast<std::chrono::seconds>(reminder.deliveryTime.time_since_epoch())
                        .count()},
             {"local", LocalText(reminder.deliveryTime)},
             {"color", {reminder.color.x, reminder.color.y, reminder.color.z, reminder.color.w}},
             {"smallIcon", reminder.smallIcon},
             {"largeIcon", reminder.largeIcon},
             {"channel", reminder.channelId}});
    document["shown"] = shown;
    document["close"] = close;
    // Bytes that are not valid UTF-8 are written as replacement characters; with the library's
    // default handler a bad title or body would throw here.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

ReminderSchedule ReminderSchedule::Load(const std::filesystem::path& path) {
    const engine::FileRead file = engine::FileRead::Of(path, kMaxFileBytes, "a reminder schedule");
    // Having no file is normal before the first save, so nothing is logged.
    if (file.status == engine::FileRead::Status::Missing) return {};
    if (!file.ok()) {
        engine::Log::Warning("Reminders start afresh: " + file.Problem());
        return {};
    }
    engine::Result<ReminderSchedule> schedule = Parse(file.bytes);
    if (schedule) return std::move(schedule).value();
    // Callers change what they loaded and save it to the same path, which would overwrite the
    // damaged text if it stayed there. The move comes before the warning so that the message can
    // name the kept file.
    const auto kept = engine::AtomicFile::MoveAside(path);
    engine::Log::Warning("Reminders start afresh: " + path.string() + " is damaged (" +
                         schedule.error().message + ")" +
                         (kept ? "; kept it as " + kept->string() : std::string()));
    return {};
}

// A failure is logged here, so a caller that ignores the result still leaves a trace of it.
bool ReminderSchedule::Save(const std::filesystem::path& path) const {
    if (engine::AtomicFile::Write(path, ToText())) return true;
    engine::Log::Warning("The reminders could not be written to " + path.string());
    return false;
}

} // namespace rivulet::game
