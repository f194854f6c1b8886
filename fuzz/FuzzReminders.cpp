// The reminder schedule's reader on arbitrary text: it must refuse or accept without a
// crash, and whatever it accepts must read back the same from the form the game writes.

#include "game/services/notifications/ReminderSchedule.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rivulet::game::ReminderSchedule;
    const auto schedule =
        ReminderSchedule::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!schedule) return 0;
    const auto again = ReminderSchedule::Parse(schedule.value().ToText());
    if (!again || !(again.value() == schedule.value())) __builtin_trap();
    return 0;
}
