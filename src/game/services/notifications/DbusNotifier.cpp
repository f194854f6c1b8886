/*
 * Posts and closes desktop notifications through blocking sd-bus method calls on the user's
 * session bus. Connect opens the bus and gives it to the notifier, which owns it until
 * destruction. Notify returns the id the server assigned, and Close takes such an id. Both calls
 * free what sd-bus filled in before they return.
 */
#include "game/services/notifications/DbusNotifier.h"

#include "engine/core/Log.h"

#include <cstring>
#include <systemd/sd-bus.h>

namespace rivulet::game {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The server decides how long a notification stays up.
constexpr int32_t kServerDefaultTimeout = -1;

std::string Problem(const sd_bus_error& error, int code) {
    // The error's own message says more than the code; the fallback negates the code because
    // sd-bus returns negative errno values.
    if (error.message) return error.message;
    return std::strerror(-code);
}

} // namespace

struct DbusNotifier::Bus {
    sd_bus* bus = nullptr;
    // Also runs when opening failed; the pointer is then null, which the call accepts.
    ~Bus() { sd_bus_flush_close_unref(bus); }
};

DbusNotifier::DbusNotifier(std::unique_ptr<Bus> bus) : bus_(std::move(bus)) {}
// Defined here because destroying the unique_ptr needs the complete Bus type, which the header
// only declares.
DbusNotifier::~DbusNotifier() = default;

engine::Result<std::unique_ptr<DbusNotifier>> DbusNotifier::Connect() {
    auto bus = std::make_unique<Bus>();
    const int code = sd_bus_open_user(&bus->bus);
    if (code < 0) return engine::Error{std::string("no session bus: ") + std::strerror(-code)};
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<DbusNotifier>(new DbusNotifier(std::move(bus)));
}

std::optional<uint32_t> DbusNotifier::Notify(const Posting& posting) {
    // SD_BUS_ERROR_NULL, written without its C compound literal, which clang++ refuses in C++.
    sd_bus_error error{};
    // The arguments below are variadic and must match the signature in type and order. The 0 is
    // the length of the empty actions array and the 2 counts the hints, each given as key, variant
    // type and value; replaces_id 0 asks for a new notification.
    sd_bus_message* reply = nullptr;
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    const int code = sd_bus_call_method(bus_->bus, kService, kPath, kInterface, "Notify", &error, &reply,
                                        "susssasa{sv}i", posting.appName.c_str(), uint32_t{0},
                                        posting.icon.c_str(), posting.summary.c_str(), posting.body.c_str(),
                                        0, 2, "urgency", "y", posting.urgency, "desktop-entry", "s",
                                        posting.desktopEntry.c_str(), kServerDefaultTimeout);
    std::optional<uint32_t> id;
    if (code < 0) {
        engine::Log::Warning("The reminder could not be posted: " + Problem(error, code));
    } else {
        uint32_t posted = 0;
        if (sd_bus_message_read(reply, "u", &posted) >= 0) id = posted;
    }
    // Reply is still null after a failed call, which unref accepts. The error is freed only now
    // because Problem reads its message.
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return id;
}

bool DbusNotifier::Close(uint32_t id) {
    sd_bus_error error{};
    const int code = sd_bus_call_method(bus_->bus, kService, kPath, kInterface, "CloseNotification", &error,
                                        nullptr, "u", id);
    sd_bus_error_free(&error);
    return code >= 0;
}

} // namespace rivulet::game
