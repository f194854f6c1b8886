#pragma once
// The save file's bytes: a Saves graph in the binary object format, laid out the way the
// platform's standard binary serializer lays out the same classes, so that files move
// between the two in both directions.
//
// The graph: a Saves object whose ChaptersData member is a List of LevelsData (or null);
// each LevelsData with its LevelsState, a List of LevelStateEnum, and its name. Lists take
// the serializer's standard form (_items, the backing array sized to the list's capacity;
// _size; _version) and each level state is a boxed LevelStateEnum with its value__.

#include "engine/core/Result.h"
#include "game/progress/Saves.h"

#include <string>
#include <string_view>

namespace rivulet::game {

class SavesCodec {
public:
    // The library recorded for Saves, LevelsData and LevelStateEnum. Reading accepts any.
    static constexpr std::string_view kLibraryName =
        "Rivulet, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // Lists get the capacity a list grown one element at a time has (4, 8, 16, ...), so
    // that the bytes match what the serializer writes for the same progress.
    static std::string Encode(const Saves& saves, std::string_view libraryName = kLibraryName);

    // The progress in `bytes`, or what was wrong. Only the progress classes are accepted;
    // anything else in the graph, and any state outside LevelStateEnum, fails the whole
    // file. A null or empty list reads as no progress.
    static engine::Result<Saves> Decode(std::string_view bytes);
};

} // namespace rivulet::game
