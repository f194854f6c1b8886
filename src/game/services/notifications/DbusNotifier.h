#pragma once
// Desktop notifications over the session bus, to the freedesktop notification service
// (org.freedesktop.Notifications), through sd-bus. The bus is the one the environment
// names (DBUS_SESSION_BUS_ADDRESS), else the user's.

#include "game/services/notifications/DesktopNotifier.h"

#include "engine/core/Result.h"

#include <memory>

namespace rivulet::game {

class DbusNotifier final : public DesktopNotifier {
public:
    // Fails when there is no session bus to talk to.
    static engine::Result<std::unique_ptr<DbusNotifier>> Connect();
    ~DbusNotifier() override;

    std::optional<uint32_t> Notify(const Posting& posting) override;
    bool Close(uint32_t id) override;

private:
    struct Bus;
    explicit DbusNotifier(std::unique_ptr<Bus> bus);
    std::unique_ptr<Bus> bus_;
};

} // namespace rivulet::game
