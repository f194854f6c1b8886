#include "game/progress/ProgressTransfer.h"

#include "engine/core/AtomicFile.h"
#include "game/progress/CloudMerge.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/ProgressRules.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"

#include <system_error>

namespace rivulet::game {

namespace fs = std::filesystem;

namespace {

// The progress as SaveManager would hold it after loading.
std::optional<ChaptersList> LocalProgress() {
    std::optional<Saves> saves = SaveGameSystem::LoadGame(Tags::SAVE_NAME);
    if (!saves || !saves->ChaptersData) return std::nullopt;
    ProgressRules::PreventMistakenLockedLevels(*saves->ChaptersData);
    return std::move(saves->ChaptersData);
}

std::string Reach(const ChaptersList& chapters) {
    return std::to_string(chapters.size()) + " chapter entries, " +
           std::to_string(chapters.back().LevelsState.size()) + " levels reached in the last";
}

engine::Result<ChaptersList> ReadImport(const fs::path& file) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error) return engine::Error{"cannot read it (" + error.message() + ")"};
    if (size > JsonHelper::kMaxJsonBytes) return engine::Error{"it is too large to be progress"};
    const std::optional<std::string> text = engine::AtomicFile::Read(file);
    if (!text) return engine::Error{"cannot read it"};
    engine::Result<ChaptersList> chapters = JsonHelper::FromJson(*text);
    if (!chapters) return engine::Error{"it is not progress: " + chapters.error().message};
    return chapters;
}

} // namespace

int ProgressTransfer::Export(std::ostream& out, std::ostream& err) {
    if (SaveGameSystem::DoesSaveGameExist(Tags::SAVE_NAME) && !SaveGameSystem::LoadGame(Tags::SAVE_NAME)) {
        err << "Not exported: the save file " << SaveGameSystem::GetSavePath(Tags::SAVE_NAME).string()
            << " cannot be read\n";
        return 1;
    }
    const std::optional<ChaptersList> progress = LocalProgress();
    if (!progress) {
        err << "Not exported: there is no progress in "
            << SaveGameSystem::GetSavePath(Tags::SAVE_NAME).string() << "\n";
        return 1;
    }
    out << JsonHelper::ToJson(*progress) << "\n";
    return 0;
}

int ProgressTransfer::Import(const fs::path& file, std::ostream& out) {
    engine::Result<ChaptersList> imported = ReadImport(file);
    if (!imported) {
        out << "Not imported: " << file.string() << ": " << imported.error().message << "\n";
        return 1;
    }
    const CloudMergeDecision decision = CloudMerge::Decide(LocalProgress(), imported.value());
    switch (decision.action) {
    case CloudMergeAction::AdoptCloud:
        if (!SaveGameSystem::SaveGame(Saves{imported.value()}, Tags::SAVE_NAME)) {
            out << "Not imported: the save file " << SaveGameSystem::GetSavePath(Tags::SAVE_NAME).string()
                << " could not be written\n";
            return 2;
        }
        out << "Imported the progress of " << file.string() << " (" << Reach(imported.value()) << ")\n";
        return 0;
    case CloudMergeAction::UploadLocal:
        out << "Kept the local progress: it reaches further than " << file.string() << "\n";
        return 0;
    case CloudMergeAction::Nothing:
        break;
    }
    out << "Kept the local progress: " << file.string() << " reaches no further\n";
    return 0;
}

} // namespace rivulet::game
