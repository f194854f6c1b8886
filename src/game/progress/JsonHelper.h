#pragma once
// The JSON form of the progress list, in which it travels to the cloud and to export
// files: a wrapper object whose one member "Items" holds the list, each record with its
// fields in declaration order and level states as integers, for example
//   {"Items":[{"LevelsState":[3,2,0,-1],"name":""},{"LevelsState":[-1],"name":""}]}

#include "engine/core/Result.h"
#include "game/progress/LevelsData.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace rivulet::game {

class JsonHelper {
public:
    // Longer texts are refused before parsing; real progress is a few kilobytes.
    static constexpr size_t kMaxJsonBytes = 1 << 20;

    // Compact (no whitespace) unless `prettyPrint`. Always pure ASCII: other characters of
    // a name are escaped, so the text can travel as one byte per character.
    static std::string ToJson(const ChaptersList& list, bool prettyPrint = false);

    // The list held by "Items". Only the wrapper form is accepted: no other members, at
    // least one chapter, every chapter with at least one state, every state a
    // LevelStateEnum value, counts within ProgressValidation's bounds. The error names the
    // field that was wrong.
    static engine::Result<ChaptersList> FromJson(std::string_view json);
};

} // namespace rivulet::game
