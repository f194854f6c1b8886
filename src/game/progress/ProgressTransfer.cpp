/*
 * Moves progress between its JSON form and the save file, or into the game running in this
 * process. Both imports parse their input first, then give the local and the imported list to
 * CloudMerge::Decide, and replace progress only when it answers AdoptCloud. Export and the file
 * import see the save file through SaveGameSystem::Load and AsLoaded, while the import into a
 * running game compares with the list SaveManager holds.
 */
#include "game/progress/ProgressTransfer.h"

#include "engine/core/DataFolder.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/FileRead.h"
#include "engine/core/Utf8Text.h"
#include "game/progress/CloudMerge.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/PlayGamesScript.h"
#include "game/progress/ProgressRules.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"

#include <sstream>
#include <unistd.h>

namespace rivulet::game {

namespace fs = std::filesystem;

namespace {

// The progress as SaveManager would hold it after loading.
std::optional<ChaptersList> AsLoaded(SaveLoad& load) {
    // A load without saves and saves without a list both count as no progress.
    if (!load.saves || !load.saves->ChaptersData) return std::nullopt;
    ProgressRules::PreventMistakenLockedLevels(*load.saves->ChaptersData);
    // The list is moved out, so `load` keeps only its status and problem for later use.
    return std::move(load.saves->ChaptersData);
}

// Needs a list with at least one entry, because back() is undefined on an empty one. Three entries
// whose last has five states give "3 chapter entries, 5 levels reached in the last".
std::string Reach(const ChaptersList& chapters) {
    return std::to_string(chapters.size()) + " chapter entries, " +
           std::to_string(chapters.back().LevelsState.size()) + " levels reached in the last";
}

std::string SavePath() {
    return SaveGameSystem::GetSavePath(Tags::SAVE_NAME).string();
}

engine::Result<ChaptersList> ReadImport(const fs::path& file) {
    const engine::FileRead read = engine::FileRead::Of(file, JsonHelper::kMaxJsonBytes, "progress");
    if (!read.ok()) return engine::Error{read.reason};
    engine::Result<ChaptersList> chapters = JsonHelper::FromJson(read.bytes);
    if (!chapters) return engine::Error{"it is not progress: " + chapters.error().message};
    return chapters;
}

// File names and parser messages quote bytes from outside; what is printed is valid UTF-8.
int Say(std::ostream& stream, const std::string& line, int code) {
    // Handing `code` back lets a caller print its line and return in one statement.
    stream << engine::ValidUtf8(line) << "\n";
    return code;
}

int Merge(const fs::path& file, ChaptersList imported, const std::optional<ChaptersList>& local,
          std::ostream& out) {
    const CloudMergeDecision decision = CloudMerge::Decide(local, imported);
    switch (decision.action) {
    case CloudMergeAction::AdoptCloud:
        // The list is copied into Saves, not moved, because Reach still reads it after the write.
        if (!SaveGameSystem::SaveGame(Saves{imported}, Tags::SAVE_NAME))
            return Say(out, "Not imported: the save file " + SavePath() + " could not be written", 2);
        return Say(out, "Imported the progress of " + file.string() + " (" + Reach(imported) + ")", 0);
    case CloudMergeAction::UploadLocal:
        return Say(out, "Kept the local progress: it reaches further than " + file.string(), 0);
    case CloudMergeAction::Nothing:
        break;
    }
    return Say(out, "Kept the local progress: " + file.string() + " reaches no further", 0);
}

} // namespace

int ProgressTransfer::Export(std::ostream& out, std::ostream& err) {
    SaveLoad load = SaveGameSystem::Load(Tags::SAVE_NAME);
    // A missing file is not caught here: it yields no list and ends at the next check. A recovered
    // save passes both and exports the previous copy's progress.
    if (load.status == SaveLoad::Status::Unreadable || load.status == SaveLoad::Status::Damaged)
        return Say(err,
                   "Not exported: the save file " + SavePath() + " cannot be read (" + load.problem + ")", 1);
    const std::optional<ChaptersList> progress = AsLoaded(load);
    if (!progress) return Say(err, "Not exported: there is no progress in " + SavePath(), 1);
    out << JsonHelper::ToJson(*progress) << "\n";
    return 0;
}

int ProgressTransfer::Import(const fs::path& file, std::ostream& out) {
    // Parsing comes before the lock, so a file that is not progress is refused with 1 even while a
    // game is running.
    engine::Result<ChaptersList> imported = ReadImport(file);
    if (!imported) return Say(out, "Not imported: " + file.string() + ": " + imported.error().message, 1);

    // A running game would write its own progress over the import at its next win.
    const auto lock = engine::DataFolderLock::Acquire(
        engine::DataFolder::Path(), "rivulet --import-progress (pid " + std::to_string(::getpid()) + ")");
    if (!lock)
        return Say(out, "Not imported: " + lock.error().message + "; quit the game, then import again", 3);

    // `lock` lives until this function returns, so the load, the decision and the write in Merge
    // all happen under it.
    SaveLoad load = SaveGameSystem::Load(Tags::SAVE_NAME);
    // Damaged is let through, unlike in Export: AsLoaded then gives no local list, and if the
    // import is adopted, SaveGame moves the damaged file aside before writing.
    if (load.status == SaveLoad::Status::Unreadable)
        return Say(out,
                   "Not imported: the save file " + SavePath() + " cannot be read (" + load.problem +
                       "), so the import could not be merged with it; nothing was changed",
                   2);
    return Merge(file, std::move(imported).value(), AsLoaded(load), out);
}

int ProgressTransfer::ImportIntoRunningGame(const std::string& text, const std::string& from,
                                            std::ostream& out) {
    // The text is already in memory, so the limit that ReadImport passes to FileRead is applied by
    // hand.
    if (text.size() > JsonHelper::kMaxJsonBytes)
        return Say(out, "Not imported: " + from + " is larger than progress can be", 1);
    engine::Result<ChaptersList> imported = JsonHelper::FromJson(text);
    if (!imported)
        return Say(out, "Not imported: " + from + ": it is not progress: " + imported.error().message, 1);
    SaveManager* saves = SaveManager::Instance();
    PlayGamesScript* cloud = PlayGamesScript::Instance();
    if (!saves || !cloud) return Say(out, "Not imported: the game has not started yet", 2);

    const CloudMergeDecision decision = CloudMerge::Decide(saves->ChaptersData(), imported.value());
    if (decision.action == CloudMergeAction::UploadLocal)
        return Say(out, "Kept the local progress: it reaches further than " + from, 0);
    if (decision.action != CloudMergeAction::AdoptCloud)
        return Say(out, "Kept the local progress: " + from + " reaches no further", 0);
    // The description is built before the next statement moves the list away.
    const std::string reach = Reach(imported.value());
    cloud->SaveLocal(std::move(imported).value());
    return Say(out, "Imported the progress of " + from + " (" + reach + ")", 0);
}

} // namespace rivulet::game
