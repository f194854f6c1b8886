/*
 * Maps level ids to file names inside one content folder and reads and writes the level records
 * there. Both writers go through Write, which checks the id and the folder before it touches a
 * file. Write does not ask whether a file is already there, so a caller that must not replace one
 * asks HasLevel or HasSolution first.
 */
#include "game/design/LevelFolder.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Resources.h"
#include "game/core/RecordNames.h"

namespace rivulet::game {
namespace {

constexpr const char* kSolutionsFolder = "LevelSolutions";

// Looks at the entry itself without following a link, so a link whose target is gone still counts
// as present. The error code keeps a failed lookup from throwing.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

} // namespace

std::filesystem::path LevelFolder::LevelPath(LevelAndChapterNum id) const {
    return folder_ / (LevelRecordName(id.ChapterNum, id.LevelNum) + ".json");
}

std::filesystem::path LevelFolder::SolutionPath(LevelAndChapterNum id) const {
    return folder_ / kSolutionsFolder / (LevelRecordName(id.ChapterNum, id.LevelNum) + ".json");
}

// The checks run from the outside in and the first failure is reported. A LevelSolutions that does
// not exist yet is no problem.
std::optional<std::string> LevelFolder::Problem() const {
    std::error_code error;
    if (folder_.empty()) return "no content folder is chosen";
    if (!std::filesystem::is_directory(folder_, error)) return folder_.string() + " is not a folder";
    const std::filesystem::path solutions = folder_ / kSolutionsFolder;
    // Must come before the is_directory test, which follows links and would accept a link to a
    // folder elsewhere.
    if (std::filesystem::is_symlink(solutions, error))
        return solutions.string() + " is a link; solutions are written only inside the content folder";
    if (Exists(solutions) && !std::filesystem::is_directory(solutions, error))
        return solutions.string() + " is not a folder";
    return std::nullopt;
}

bool LevelFolder::HasLevel(LevelAndChapterNum id) const {
    return Exists(LevelPath(id));
}

bool LevelFolder::HasSolution(LevelAndChapterNum id) const {
    return Exists(SolutionPath(id));
}

engine::Result<bool> LevelFolder::WriteLevel(const LevelAsset& level) const {
    return Write(LevelPath(level.id), level);
}

engine::Result<bool> LevelFolder::WriteSolution(const LevelAsset& solution) const {
    return Write(SolutionPath(solution.id), solution);
}

engine::Result<bool> LevelFolder::Write(const std::filesystem::path& path, const LevelAsset& record) const {
    if (record.id.ChapterNum < 0 || record.id.LevelNum < 0)
        return engine::Error{"chapter and level are counted from 0"};
    // Checked at each write, because the folder on disk may have changed since the last one.
    if (std::optional<std::string> problem = Problem()) return engine::Error{*problem};
    if (!engine::AtomicFile::Write(path, record.ToJson().dump(2) + "\n"))
        return engine::Error{path.string() + " could not be written"};
    return true;
}

// Has three outcomes: an empty optional when there is no file, an error when the file cannot be
// read or parsed, and otherwise the record. Callers must test the result first and the optional
// inside it second.
engine::Result<std::optional<LevelAsset>> LevelFolder::ReadLevel(LevelAndChapterNum id) const {
    const std::filesystem::path path = LevelPath(id);
    if (!Exists(path)) return std::optional<LevelAsset>{};
    const std::optional<std::string> text = engine::AtomicFile::Read(path);
    if (!text) return engine::Error{path.string() + " cannot be read"};
    // The parsers get the bare file name, not the full path, to name the record.
    const std::string name = path.filename().string();
    engine::Result<engine::Json> json = engine::Resources::ParseJson(*text, name);
    if (!json) return json.error();
    engine::Result<LevelAsset> record = LevelAsset::FromJson(json.value(), name);
    if (!record) return record.error();
    return std::optional<LevelAsset>(std::move(record.value()));
}

} // namespace rivulet::game
