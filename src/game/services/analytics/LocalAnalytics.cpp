/*
 * Writes analytics as a text file with one JSON object on each line. Events and user properties
 * take the same path: an object stamped with the current UTC time is filled in, dumped to text and
 * appended. Nothing is buffered between calls, and whatever arrives while collection is off is
 * dropped, not kept for later.
 */
#include "game/services/analytics/LocalAnalytics.h"

#include "engine/core/DataFolder.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

namespace rivulet::game {
namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

engine::Json Stamped() {
    engine::Json line = engine::Json::object();
    line["time"] = UtcNow();
    return line;
}

} // namespace

std::filesystem::path LocalAnalytics::DefaultFile() {
    return engine::DataFolder::Path() / "analytics" / "events.jsonl";
}

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void LocalAnalytics::SetCollectionEnabled(bool enabled) {
    enabled_ = enabled;
    // enabled_ is already set here, as LogEvent would otherwise drop the session event. Switching
    // off and on again adds no second one.
    if (!enabled_ || sessionStarted_) return;
    sessionStarted_ = true;
    LogEvent("session_start");
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (!enabled_) return;
    engine::Json line = Stamped();
    line["user_property"] = name;
    line["value"] = value;
    // dump() without an indent escapes line breaks inside strings, so a record stays on one line.
    Append(line.dump());
}

void LocalAnalytics::LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!enabled_) return;
    engine::Json line = Stamped();
    line["event"] = name;
    if (!parameters.empty()) line["params"] = parameters;
    Append(line.dump());
}

void LocalAnalytics::Append(const std::string& line) {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushed before the check below, since a failed write may only show once the buffer is
    // emptied.
    out.flush();
    if (!out) engine::Log::Warning("Analytics: could not append to " + file_.string());
}

} // namespace rivulet::game
