// The remote configuration's document reader on arbitrary JSON: it must refuse or accept
// without a crash, accept only values in their ranges, and read back what it accepted the
// same way from the form the cache writes.

#include "game/services/config/ConfigValues.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rivulet::game::ConfigValues;
    const auto json = rivulet::engine::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    const auto values = ConfigValues::FromJson(json, "fuzz");
    if (!values) return 0;
    const auto frequency = values.value().Get(ConfigValues::kAdFrequency);
    if (frequency && (*frequency < 0 || *frequency > 100)) __builtin_trap();
    const auto again = ConfigValues::FromJson(values.value().ToJson(), "fuzz");
    if (!again || !(again.value() == values.value())) __builtin_trap();
    return 0;
}
