#pragma once
// The rule by which the local progress and the cloud's are reconciled. Lists are never
// combined level by level: whichever reaches further replaces the other whole, and two
// lists that reach equally far both stay as they are, whatever their stars.

#include "game/progress/LevelsData.h"

#include <optional>
#include <string>
#include <string_view>

namespace rivulet::game {

enum class CloudMergeAction {
    Nothing,
    AdoptCloud,  // the cloud list replaces the local one
    UploadLocal, // the local list replaces the cloud's
};

struct CloudMergeDecision {
    CloudMergeAction action = CloudMergeAction::Nothing;
    // The status line that explains the choice; empty when there is nothing to say.
    std::string message;
};

// Which version of a saved game a conflict keeps.
enum class ConflictSide { Original, Unmerged };

struct ConflictDecision {
    ConflictSide keep = ConflictSide::Original;
    // "orig:<chapters> unmerge:<chapters>" when both sides could be read.
    std::string message;
    // Set when a side's content was not progress, naming the side and the reason.
    std::string problem;
};

class CloudMerge {
public:
    // `cloud` is a list already checked by JsonHelper::FromJson. No local progress adopts
    // the cloud; otherwise more chapter entries win, and at equal entries more level
    // states in the last entry.
    static CloudMergeDecision Decide(const std::optional<ChaptersList>& local, const ChaptersList& cloud);

    // Keeps the unmerged version only when it has more chapter entries than the original.
    // A missing side loses to a present one; a side whose content is not progress loses to
    // a readable one (empty content reads as no chapters); when neither can be read the
    // original stays.
    static ConflictDecision ResolveConflict(const std::optional<std::string_view>& originalData,
                                            const std::optional<std::string_view>& unmergedData);
};

} // namespace rivulet::game
