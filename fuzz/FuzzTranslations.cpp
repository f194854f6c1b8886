// The translation reader on arbitrary text: it must refuse or accept without a crash or an
// overrun, an accepted catalogue must find every key it lists, and a refusal must name the
// file and a line.

#include "game/services/localisation/PoCatalog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rivulet::game::PoCatalog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rivulet::engine::Result<PoCatalog> catalog = PoCatalog::Parse(text, "fuzz.po");
    if (!catalog) {
        if (catalog.error().message.rfind("fuzz.po:", 0) != 0) __builtin_trap();
        return 0;
    }
    for (const std::string& key : catalog.value().Keys())
        if (!catalog.value().Has(key)) __builtin_trap();
    return 0;
}
