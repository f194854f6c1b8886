/*
 * Stores a finished level by writing JSON files and updating the chapter list around them.
 * WriteLevel writes the level, then its solution, then hands over to WriteChapterEntry, which
 * reads the current list, edits one entry and writes the list back. Each step returns its error
 * text at once, so a later file is not touched after an earlier one fails.
 */
#include "LevelWriter.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Resources.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/RecordNames.h"

#include <algorithm>

namespace rivulet::tools {

namespace {

// Where the camera goes after a chapter's last level, for chapters the tool adds.
constexpr glm::vec3 kFinalLevelCameraPos{0.0f, 14.0f, -12.0f};

std::optional<std::string> WriteJson(const std::filesystem::path& path, const engine::Json& json) {
    if (!engine::AtomicFile::Write(path, json.dump(2) + "\n")) return path.string() + ": cannot be written";
    return std::nullopt;
}

// The chapter list in `folder`, or an empty one when there is none yet.
std::optional<game::ChaptersAsset> ReadChapters(const std::filesystem::path& folder, std::string& error) {
    // The resources root is shared state, so it is put back before the result is examined; the
    // error return below then leaves it restored too.
    const std::filesystem::path previous = engine::Resources::Root();
    engine::Resources::SetRoot(folder);
    engine::Result<std::optional<game::ChaptersAsset>> loaded =
        engine::Resources::LoadRecord<game::ChaptersAsset>(game::kChaptersRecordName);
    engine::Resources::SetRoot(previous);
    if (!loaded) {
        error = loaded.error().message;
        return std::nullopt;
    }
    // A list that loads as absent becomes an empty one, which lets chapter 0 start a new folder.
    return loaded.value().value_or(game::ChaptersAsset{});
}

} // namespace

std::optional<std::string> WriteChapterEntry(const std::filesystem::path& folder, int chapterNumber,
                                             const ChapterEntry& chapter, int atLeastLevels) {
    std::string error;
    std::optional<game::ChaptersAsset> chapters = ReadChapters(folder, error);
    if (!chapters) return error;
    const int known = static_cast<int>(chapters->Chapters.size());
    // With two chapters known, 0 and 1, number 2 passes and is appended below, while 3 is refused.
    if (chapterNumber > known)
        return "chapter " + std::to_string(chapterNumber) + " cannot come before chapter " +
               std::to_string(known) + ", which the chapter list does not have yet";
    if (chapterNumber == known)
        chapters->Chapters.push_back({"Chapter " + std::to_string(known), 0, kFinalLevelCameraPos});
    game::ChapterStruct& entry = chapters->Chapters[static_cast<std::size_t>(chapterNumber)];
    if (!chapter.name.empty()) entry.name = chapter.name;
    // An explicit count may shrink the chapter; otherwise it only grows. With 5 levels listed,
    // storing level 2 asks for at least 3 and keeps 5, while storing level 5 makes it 6.
    entry.levelsCount =
        chapter.levelsCount >= 0 ? chapter.levelsCount : std::max(entry.levelsCount, atLeastLevels);
    return WriteJson(folder / (std::string(game::kChaptersRecordName) + ".json"), chapters->ToJson());
}

std::optional<std::string> WriteLevel(const std::filesystem::path& folder, const game::LevelAsset& level,
                                      const game::LevelAsset& solution, const ChapterEntry& chapter) {
    const int chapterNumber = level.id.ChapterNum;
    const int number = level.id.LevelNum;
    if (auto error =
            WriteJson(folder / (game::LevelRecordName(chapterNumber, number) + ".json"), level.ToJson()))
        return error;
    if (auto error =
            WriteJson(folder / (game::LevelSolutionName(chapterNumber, number) + ".json"), solution.ToJson()))
        return error;
    // Levels count from 0, so level 4 needs a count of 5.
    return WriteChapterEntry(folder, chapterNumber, chapter, number + 1);
}

} // namespace rivulet::tools
