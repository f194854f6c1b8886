#pragma once
// The local analytics backend: every event and user property is appended as one JSON line
// to a file in the data folder (analytics/events.jsonl by default), for the player to read
// and nobody else. Switching collection on records a "session_start" event once per run.
//
//   {"time":"2024-05-01T09:30:00Z","event":"session_start"}
//   {"time":"2024-05-01T09:30:00Z","user_property":"sign_up_method","value":"Google"}
//
// A line that cannot be written is dropped with a warning; the file is only ever appended to.

#include "game/services/analytics/AnalyticsService.h"

#include <filesystem>

namespace rivulet::game {

class LocalAnalytics final : public AnalyticsService {
public:
    // <data folder>/analytics/events.jsonl
    static std::filesystem::path DefaultFile();

    explicit LocalAnalytics(std::filesystem::path file = DefaultFile());

    void SetCollectionEnabled(bool enabled) override;
    bool IsCollectionEnabled() const override { return enabled_; }
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name,
                  const std::map<std::string, std::string>& parameters = {}) override;

    const std::filesystem::path& File() const { return file_; }

private:
    void Append(const std::string& line);

    std::filesystem::path file_;
    bool enabled_ = false;
    bool sessionStarted_ = false;
};

} // namespace rivulet::game
