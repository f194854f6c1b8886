/*
 * Hands each log line to the live captures first and then, unless the console is silenced, to a
 * standard-error logger. The three level functions all go through Write. A capture joins a shared
 * list when constructed and leaves it when destroyed, so it sees just the lines written in
 * between. The list, the logger and the console switch are function-local statics, made on first
 * use, so logging does not depend on the initialisation order of other files.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace rivulet::engine {
namespace {

// Holds plain pointers and owns none of them; LogCapture's constructor and destructor keep the
// list true.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

// Standard output carries machine-read results (autoplay lines, exported progress), so
// the log goes to standard error.
spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        // The "_st" sink does no locking of its own, so console logging belongs on one thread.
        auto made = spdlog::stderr_color_st("rivulet");
        made->set_pattern("[%H:%M:%S.%e] [%l] %v");
        return made;
    }();
    return *logger;
}

bool& ConsoleEnabled() {
    static bool enabled = true;
    return enabled;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    for (LogCapture* capture : Captures())
        capture->lines_.push_back({level, std::string(line)});
    if (!ConsoleEnabled()) return;
    switch (level) {
    case LogLevel::Info:
        // The line goes in as an argument, not as the format, so braces inside it are printed as
        // they stand.
        Console().info("{}", line);
        break;
    case LogLevel::Warning:
        Console().warn("{}", line);
        break;
    case LogLevel::Error:
        Console().error("{}", line);
        break;
    }
}

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}
void Log::SetConsoleEnabled(bool enabled) {
    ConsoleEnabled() = enabled;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = Captures();
    // Removes by address rather than popping the last entry, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& line : lines_)
        out.push_back(std::string(LevelName(line.level)) + ": " + line.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& line) { return line.text.find(text) != std::string::npos; });
}

} // namespace rivulet::engine
