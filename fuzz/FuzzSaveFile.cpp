// The save file reader on arbitrary bytes: it must refuse or accept without a crash, an
// overrun or an unbounded allocation, and whatever it accepts must survive a write and a
// second read unchanged.

#include "game/progress/SavesCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rivulet::game::SavesCodec;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const rivulet::engine::Result<rivulet::game::Saves> saves = SavesCodec::Decode(bytes);
    if (!saves) return 0;
    const rivulet::engine::Result<rivulet::game::Saves> again =
        SavesCodec::Decode(SavesCodec::Encode(saves.value()));
    if (!again || !(again.value() == saves.value())) __builtin_trap();
    return 0;
}
