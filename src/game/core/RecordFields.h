#pragma once
// Reading and writing the game's enumerations inside records, by their integer values.

#include "engine/core/JsonReader.h"
#include "game/core/Enums.h"

#include <nlohmann/json.hpp>

namespace rivulet::game {

template <class E> E ReadEnum(engine::JsonReader& reader, std::string_view key) {
    return reader.Enum<E>(key, EnumInfo<E>::name, EnumInfo<E>::min, EnumInfo<E>::max);
}

template <class E> engine::Json WriteEnum(E value) {
    return engine::Json(ToInt(value));
}

} // namespace rivulet::game
