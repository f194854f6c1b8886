/*
 * Reads, checks and writes a whole level record. FromJson fills a staged record through the
 * readers of its parts, then runs FindFault for the rules that need several fields at once. Code
 * that builds a record by hand calls FindFault directly and gets the same size and placement
 * checks.
 */
#include "game/core/LevelAsset.h"

#include "engine/core/JsonWriter.h"
#include "game/core/RecordFormat.h"

#include <unordered_map>

namespace rivulet::game {

namespace {

std::string EntryPath(std::size_t index) {
    return "LevelGrid[" + std::to_string(index) + "]";
}

std::optional<RecordFault> FindSizeFault(const LevelAsset& level) {
    const std::string range = " is not within 1.." + std::to_string(LevelAsset::kMaxSide);
    if (level.Cols < 1 || level.Cols > LevelAsset::kMaxSide)
        return RecordFault{"Cols", std::to_string(level.Cols) + range};
    if (level.Rows < 1 || level.Rows > LevelAsset::kMaxSide)
        return RecordFault{"Rows", std::to_string(level.Rows) + range};
    return std::nullopt;
}

// One pass over the grid: each cell must lie on the board or its ring, and its place is remembered
// with the index of the entry that took it, so a clash can name both entries.
std::optional<RecordFault> FindCellFault(const LevelAsset& level) {
    std::unordered_map<long long, std::size_t> firstAt;
    for (std::size_t i = 0; i < level.LevelGrid.size(); ++i) {
        const CellRecord& cell = level.LevelGrid[i];
        if (!cell.IsOnBoard(level.Cols, level.Rows))
            return RecordFault{EntryPath(i) + ".Position", FormatVector(cell.Position) +
                                                               " lies outside the board (x -1.." +
                                                               std::to_string(level.Cols) + ", z -1.." +
                                                               std::to_string(level.Rows) + ")"};
        // Rows run from -1 to at most 64, which is 66 values, so a factor of 66 gives each place
        // its own key: column 1, row 64 is 130 and column 2, row -1 is 131. This needs the size
        // and board checks to have passed.
        const long long key = static_cast<long long>(cell.Column()) * (LevelAsset::kMaxSide + 2) + cell.Row();
        // A failed emplace keeps the old entry, so earlier points at the first cell in that place.
        const auto [earlier, fresh] = firstAt.emplace(key, i);
        if (!fresh)
            return RecordFault{EntryPath(i) + ".Position", FormatVector(cell.Position) +
                                                               " is already taken by " +
                                                               EntryPath(earlier->second)};
    }
    return std::nullopt;
}

} // namespace

engine::Result<LevelAsset> LevelAsset::FromJson(const engine::Json& json, std::string_view fileName) {
    engine::JsonReader reader(json, std::string(fileName));
    LevelAsset staged;
    engine::JsonReader id = reader.Object("id");
    staged.id = LevelAndChapterNum::FromJson(id);
    staged.Cols = reader.Int("Cols", 1, kMaxSide);
    staged.Rows = reader.Int("Rows", 1, kMaxSide);
    for (engine::JsonReader& entry : reader.List("LevelGrid"))
        staged.LevelGrid.push_back(CellRecord::FromJson(entry));
    engine::JsonReader features = reader.Object("LevelFeatures");
    // The qualifier is needed because the member of the same name hides the type here.
    staged.LevelFeatures = game::LevelFeatures::FromJson(features);

    // Cell places depend on Cols and Rows, so they are checked once everything has been read
    // without error.
    if (reader.Ok())
        if (std::optional<RecordFault> fault = staged.FindFault()) reader.Fail(fault->field, fault->what);
    if (!reader.Ok()) return reader.TakeError();
    return staged;
}

engine::Json LevelAsset::ToJson() const {
    engine::Json json = engine::Json::object();
    json["id"] = id.ToJson();
    json["Cols"] = Cols;
    json["Rows"] = Rows;
    json["LevelGrid"] = engine::JsonWriter::List(LevelGrid);
    json["LevelFeatures"] = LevelFeatures.ToJson();
    return json;
}

// Sizes go first: the cell check measures against them, and its keys rely on their upper limit.
std::optional<RecordFault> LevelAsset::FindFault() const {
    if (std::optional<RecordFault> fault = FindSizeFault(*this)) return fault;
    return FindCellFault(*this);
}

} // namespace rivulet::game
