#pragma once
// The includes of a source tree, read from the text of its files: what the layering test
// checks. Only #include lines count; a file's folder is the first folder below the tree's
// root, or below root/game for the game's subsystems.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rivulet::layering {

struct Include {
    std::string file;   // the including file, relative to the root ("game/board/Cell.h")
    int line = 0;       // its line number
    std::string target; // what it names ("game/water/ConnectionManager.h", "vector")
    bool angled = false;

    // "game/board/Cell.h:12 includes \"game/water/ConnectionManager.h\""
    std::string Describe() const;
};

// Every include of every .h, .cpp and .c file under `root`, in path and line order.
std::vector<Include> ReadIncludes(const std::filesystem::path& root);

// "game/board/Cell.h" -> "board"; empty for a path outside root/game.
std::string GameFolderOf(const std::string& path);

bool IsStandardHeader(const std::string& name);

// A folder-level cycle: each include leads from one folder to the next, and the last one
// back to the first.
using Cycle = std::vector<Include>;

// The cycles between game folders that the includes of headers form, one per group of
// folders that reach each other (the shortest cycle through the group's first folder).
std::vector<Cycle> GameHeaderCycles(const std::vector<Include>& includes);

std::string Describe(const Cycle& cycle);

// The rules the layering test holds the tree to; each returns the includes that break it.
// The engine knows nothing of the game or the app.
std::vector<Include> EngineReachingUp(const std::vector<Include>& includes);
// The puzzle model is plain C++: itself and the standard library only.
std::vector<Include> PuzzleReachingOut(const std::vector<Include>& includes);
// Game headers never see the platform: no SDL, no GL, no GL backend.
std::vector<Include> GameHeadersSeeingThePlatform(const std::vector<Include>& includes);
// Includes of the browser's platform layer (engine/web/, Emscripten's headers) from outside
// it and the browser's entry point (app/web/): no other file knows which layer is in use.
std::vector<Include> WebLayerSeenFromOutside(const std::vector<Include>& includes);

} // namespace rivulet::layering
