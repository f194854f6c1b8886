// A notification server for tests: owns org.freedesktop.Notifications on the session bus
// that DBUS_SESSION_BUS_ADDRESS names and appends one JSON line per call it receives to
// the file named by its only argument. Its first line, {"ready":true}, says the name is
// held. It serves until it is killed.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <systemd/sd-bus.h>

namespace {

constexpr const char* kInterface = "org.freedesktop.Notifications";

// The state behind the bus object: main owns it, and sd-bus hands its address to Handle with each
// call. Ids start at 1 because a 0 in a call's replaces field means that nothing is replaced.
struct Recorder {
    std::ofstream out;
    uint32_t nextId = 1;

    void Write(const nlohmann::json& line) {
        out << line.dump() << "\n";
        // A test reads the record while the server runs, and a kill would skip the stream's
        // destructor, so no line may stay in the buffer.
        out.flush();
    }
};

// Takes the arguments in the order they lie in the message, since reading moves a cursor forward:
// five plain values, the actions, the hints, the timeout. The actions are not recorded but must
// still be skipped to reach the hints. The strings belong to the message and are not freed here.
int ReadNotify(sd_bus_message* call, Recorder& recorder) {
    const char* app = nullptr;
    uint32_t replaces = 0;
    const char* icon = nullptr;
    const char* summary = nullptr;
    const char* body = nullptr;
    int code = sd_bus_message_read(call, "susss", &app, &replaces, &icon, &summary, &body);
    if (code < 0) return code;
    if ((code = sd_bus_message_skip(call, "as")) < 0) return code;
    nlohmann::json hints = nlohmann::json::object();
    if ((code = sd_bus_message_enter_container(call, 'a', "{sv}")) < 0) return code;
    // Entering gives a positive number for a further entry and 0 at the end of the array.
    while ((code = sd_bus_message_enter_container(call, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if ((code = sd_bus_message_read(call, "s", &key)) < 0) return code;
        const char* type = nullptr;
        // For a variant the third argument receives the signature of what is inside, so "s" means
        // a string and "y" a byte.
        sd_bus_message_peek_type(call, nullptr, &type);
        if (type && std::strcmp(type, "s") == 0) {
            const char* value = nullptr;
            sd_bus_message_read(call, "v", "s", &value);
            hints[key] = value;
        } else if (type && std::strcmp(type, "y") == 0) {
            uint8_t value = 0;
            sd_bus_message_read(call, "v", "y", &value);
            hints[key] = value;
        } else {
            // A hint of another type is left out of the record, but its value has to be consumed
            // before the entry can be left.
            sd_bus_message_skip(call, "v");
        }
        sd_bus_message_exit_container(call);
    }
    sd_bus_message_exit_container(call);
    int32_t timeout = 0;
    if ((code = sd_bus_message_read(call, "i", &timeout)) < 0) return code;
    // A call that replaces a notification gets a new id too; the id it named is only recorded.
    const uint32_t id = recorder.nextId++;
    // Written before the reply, so a caller that has its answer can already find the line in the
    // file.
    recorder.Write({{"call", "Notify"},
                    {"app", app},
                    {"replaces", replaces},
                    {"icon", icon},
                    {"summary", summary},
                    {"body", body},
                    {"hints", hints},
                    {"timeout", timeout},
                    {"id", id}});
    return sd_bus_reply_method_return(call, "u", id);
}

// Called by sd-bus for messages to the notification object. A result of 0 means the message was
// not handled here, and a negative one is reported as an error.
int Handle(sd_bus_message* call, void* data, sd_bus_error*) {
    Recorder& recorder = *static_cast<Recorder*>(data);
    if (sd_bus_message_is_method_call(call, kInterface, "Notify")) return ReadNotify(call, recorder);
    if (sd_bus_message_is_method_call(call, kInterface, "CloseNotification")) {
        uint32_t id = 0;
        sd_bus_message_read(call, "u", &id);
        recorder.Write({{"call", "CloseNotification"}, {"id", id}});
        return sd_bus_reply_method_return(call, "");
    }
    if (sd_bus_message_is_method_call(call, kInterface, "GetCapabilities"))
        return sd_bus_reply_method_return(call, "as", 1, "body");
    if (sd_bus_message_is_method_call(call, kInterface, "GetServerInformation"))
        return sd_bus_reply_method_return(call, "ssss", "recording-notifications", "rivulet tests", "1",
                                          "1.2");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: recording-notifications RECORD-FILE\n");
        return 2;
    }
    Recorder recorder;
    recorder.out.open(argv[1], std::ios::app);
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) return 1;
    // The object is in place before the name is requested, so a client that sees the name finds
    // something to call. With flags 0 the request fails if another process owns the name, and the
    // ready line is then not written.
    if (sd_bus_add_object(bus, nullptr, "/org/freedesktop/Notifications", Handle, &recorder) < 0) return 1;
    if (sd_bus_request_name(bus, kInterface, 0) < 0) return 1;
    recorder.Write({{"ready", true}});
    for (;;) {
        const int code = sd_bus_process(bus, nullptr);
        if (code < 0) return 1;
        // Waits only once processing reports nothing left to do; messages already read from the
        // socket would not wake the wait. UINT64_MAX means no time limit.
        if (code == 0) sd_bus_wait(bus, UINT64_MAX);
    }
}
