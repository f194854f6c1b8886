#pragma once
// What a desktop's notification server does for the reminders: post one (a heading, a body,
// the game's icon, an urgency) and take one down by the id it was posted with.

#include <cstdint>
#include <optional>
#include <string>

namespace rivulet::game {

class DesktopNotifier {
public:
    struct Posting {
        std::string appName;
        std::string icon;
        std::string summary;
        std::string body;
        uint8_t urgency = 1; // 0 low, 1 normal, 2 critical
        std::string desktopEntry;
    };

    virtual ~DesktopNotifier() = default;
    // The server's id for the posted notification; absent when it could not be posted.
    virtual std::optional<uint32_t> Notify(const Posting& posting) = 0;
    virtual bool Close(uint32_t id) = 0;
};

} // namespace rivulet::game
