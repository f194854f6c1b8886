#pragma once
// A content folder the design room saves levels into: "Level_C_L.json" and
// "LevelSolutions/Level_C_L.json" inside it, as the game loads them by name.
//
// Only those two names are ever written, made from the chapter and level numbers, so
// nothing the designer types can reach outside the folder; the folder must exist already
// and its LevelSolutions may not be a link to somewhere else. Files are written whole or not
// at all (AtomicFile), and an existing level is replaced only when the caller says so.

#include "engine/core/Result.h"
#include "game/core/LevelAsset.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rivulet::game {

class LevelFolder {
public:
    explicit LevelFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Path() const { return folder_; }
    std::filesystem::path LevelPath(LevelAndChapterNum id) const;
    std::filesystem::path SolutionPath(LevelAndChapterNum id) const;

    // Why nothing can be written here now; none when the folder is fit.
    std::optional<std::string> Problem() const;
    // Whether the level, or its solution, is there already.
    bool HasLevel(LevelAndChapterNum id) const;
    bool HasSolution(LevelAndChapterNum id) const;

    // Writes the record under its id's name. An error when the folder is not fit or the
    // write failed; the file as it was is kept then.
    engine::Result<bool> WriteLevel(const LevelAsset& level) const;
    engine::Result<bool> WriteSolution(const LevelAsset& solution) const;

    // The level record of `id` in this folder; none when it is not there, an error naming
    // the file and field when it is malformed.
    engine::Result<std::optional<LevelAsset>> ReadLevel(LevelAndChapterNum id) const;

private:
    engine::Result<bool> Write(const std::filesystem::path& path, const LevelAsset& record) const;

    std::filesystem::path folder_;
};

} // namespace rivulet::game
