/*
 * Decide compares two parsed lists by size, while ResolveConflict takes the raw text of two saved
 * versions and parses each to count its chapters. Both only return a decision with its
 * explanation; carrying it out is left to the caller.
 */
#include "game/progress/CloudMerge.h"

#include "game/progress/JsonHelper.h"

namespace rivulet::game {

namespace {

// The number of chapters in a conflict side's content, or why it could not be read.
engine::Result<size_t> ChapterCount(std::string_view data) {
    // Answered before parsing, so an empty save counts as zero chapters and not as an unreadable
    // side.
    if (data.empty()) return size_t{0};
    engine::Result<ChaptersList> list = JsonHelper::FromJson(data);
    if (!list) return list.error();
    return list.value().size();
}

} // namespace

CloudMergeDecision CloudMerge::Decide(const std::optional<ChaptersList>& local, const ChaptersList& cloud) {
    if (!local) return {CloudMergeAction::AdoptCloud, ""};
    if (cloud.size() > local->size()) return {CloudMergeAction::AdoptCloud, "cloud data > chapters data"};
    if (local->size() > cloud.size())
        return {CloudMergeAction::UploadLocal, "ChaptersData.Count > cloudList.Count"};
    // The sizes are equal here, so this one test covers both calls of back() below, which need a
    // non-empty list.
    if (cloud.empty()) return {};
    const size_t cloudLevels = cloud.back().LevelsState.size();
    const size_t localLevels = local->back().LevelsState.size();
    // With 3 chapters on each side, 12 cloud states against 10 local ones adopt the cloud; 12
    // against 12 fall through to no action.
    if (cloudLevels > localLevels) return {CloudMergeAction::AdoptCloud, "cloud levels > local levels"};
    if (localLevels > cloudLevels) return {CloudMergeAction::UploadLocal, "local levels > cloud levels"};
    return {};
}

ConflictDecision CloudMerge::ResolveConflict(const std::optional<std::string_view>& originalData,
                                             const std::optional<std::string_view>& unmergedData) {
    // Tested first, so two missing sides give Unmerged.
    if (!originalData) return {ConflictSide::Unmerged, "", ""};
    if (!unmergedData) return {ConflictSide::Original, "", ""};
    const engine::Result<size_t> original = ChapterCount(*originalData);
    const engine::Result<size_t> unmerged = ChapterCount(*unmergedData);
    if (original && unmerged) {
        // A tie keeps the original: 4 against 4 stays, and only 5 unmerged chapters against 4
        // would replace it.
        const ConflictSide keep =
            unmerged.value() > original.value() ? ConflictSide::Unmerged : ConflictSide::Original;
        return {keep,
                "orig:" + std::to_string(original.value()) + " unmerge:" + std::to_string(unmerged.value()),
                ""};
    }
    if (original)
        return {ConflictSide::Original, "",
                "the unmerged version is not progress: " + unmerged.error().message};
    if (unmerged)
        return {ConflictSide::Unmerged, "",
                "the original version is not progress: " + original.error().message};
    return {ConflictSide::Original, "",
            "neither version is progress: " + original.error().message + "; " + unmerged.error().message};
}

} // namespace rivulet::game
