// The settings file reader on arbitrary text: it must refuse or accept without a crash, and
// whatever it accepts must read back the same after the form the game writes.

#include "engine/core/PersistentKeys.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace Keys = rivulet::engine::PersistentKeys;
    const std::optional<Keys::Store> store =
        Keys::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!store) return 0;
    nlohmann::json written = nlohmann::json::object();
    for (const auto& [key, value] : *store)
        written[key] = value;
    const std::optional<Keys::Store> again = Keys::Parse(written.dump(2));
    if (!again || *again != *store) __builtin_trap();
    return 0;
}
