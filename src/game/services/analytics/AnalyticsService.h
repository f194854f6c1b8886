#pragma once
// An analytics service: events and user properties, recorded only while collection is on.
// Collection starts off; nothing is recorded until it is switched on.

#include <map>
#include <string>

namespace rivulet::game {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual bool IsCollectionEnabled() const = 0;
    // Both are dropped while collection is off.
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::map<std::string, std::string>& parameters = {}) = 0;
};

} // namespace rivulet::game
