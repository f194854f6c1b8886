#pragma once
// The game's log: plain text lines at three levels. Goes to standard error (through
// spdlog) and to every live LogCapture, which is how tests read what was logged.

#include <string>
#include <string_view>
#include <vector>

namespace rivulet::engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

// Silences the console output (captures still see every line). Used by headless runs
// whose standard output is a machine-read result.
void SetConsoleEnabled(bool enabled);
} // namespace Log

// Collects every line logged while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };

    const std::vector<Line>& Lines() const { return lines_; }
    // Lines as "info: text", "warning: text", "error: text".
    std::vector<std::string> lines() const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<Line> lines_;
};

} // namespace rivulet::engine
