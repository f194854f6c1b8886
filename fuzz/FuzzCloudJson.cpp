// The cloud content reader on arbitrary text: refuse or accept without a crash, and what
// it accepts must come back unchanged from its own JSON form.

#include "game/progress/JsonHelper.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rivulet::game::JsonHelper;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rivulet::engine::Result<rivulet::game::ChaptersList> list = JsonHelper::FromJson(text);
    if (!list) return 0;
    for (bool pretty : {false, true}) {
        const rivulet::engine::Result<rivulet::game::ChaptersList> again =
            JsonHelper::FromJson(JsonHelper::ToJson(list.value(), pretty));
        if (!again || !(again.value() == list.value())) __builtin_trap();
    }
    return 0;
}
