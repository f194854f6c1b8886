// The record readers on arbitrary text: level, chapter and tuning records either refuse
// with a message or give a record that reads back from its own JSON form.

#include "game/core/ChaptersAsset.h"
#include "game/core/LevelAsset.h"
#include "game/core/StyleAsset.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

template <class Record> void ReadAndReadBack(const rivulet::engine::Json& json) {
    auto record = Record::FromJson(json, "fuzz.json");
    if (!record) {
        if (record.error().message.empty()) __builtin_trap(); // a refusal always says why
        return;
    }
    auto again = Record::FromJson(record.value().ToJson(), "fuzz.json");
    if (!again) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = rivulet::engine::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;
    ReadAndReadBack<rivulet::game::LevelAsset>(json);
    ReadAndReadBack<rivulet::game::ChaptersAsset>(json);
    ReadAndReadBack<rivulet::game::StyleAsset>(json);
    return 0;
}
