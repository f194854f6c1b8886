/*
 * Loads the chapter list, cuts it down to the levels that have records, and writes it back.
 * FromJson checks the list alone, while HoldToLevelRecords changes a loaded list in place, asking
 * its callback which records exist.
 */
#include "game/core/ChaptersAsset.h"

#include "engine/core/JsonWriter.h"

#include <string>

namespace rivulet::game {

engine::Result<ChaptersAsset> ChaptersAsset::FromJson(const engine::Json& json, std::string_view fileName) {
    engine::JsonReader reader(json, std::string(fileName));
    ChaptersAsset staged;
    for (engine::JsonReader& entry : reader.List("Chapters"))
        staged.Chapters.push_back(ChapterStruct::FromJson(entry));
    // Skipped after an earlier fault, so an unreadable list is not also reported as empty.
    if (reader.Ok() && staged.Chapters.empty())
        reader.Fail("Chapters", "the list is empty; the game starts in chapter 0");
    if (reader.Ok() && staged.Chapters.size() > kMaxChapters)
        reader.Fail("Chapters", "the list holds " + std::to_string(staged.Chapters.size()) +
                                    " chapters, more than " + std::to_string(kMaxChapters));
    if (!reader.Ok()) return reader.TakeError();
    return staged;
}

std::vector<std::string> ChaptersAsset::HoldToLevelRecords(const std::function<bool(int, int)>& exists) {
    std::vector<std::string> changes;
    for (size_t index = 0; index < Chapters.size(); ++index) {
        ChapterStruct& chapter = Chapters[index];
        const int number = static_cast<int>(index);
        int found = 0;
        // The bound is tested first, so the callback is not asked past levelsCount. With 10 levels
        // listed and record 7 missing, found stops at 7 even if record 8 exists.
        while (found < chapter.levelsCount && exists(number, found))
            ++found;
        if (found == chapter.levelsCount) continue;
        // Built before the count is lowered or the chapter removed, as the text quotes the old
        // values.
        const std::string which = "chapter " + std::to_string(number) + " (\"" + chapter.name + "\") lists " +
                                  std::to_string(chapter.levelsCount) + " levels";
        if (found == 0) {
            changes.push_back(which + " but has no level records; the list ends before it");
            // This drops the later chapters too and leaves the chapter reference dangling, so the
            // loop must end here.
            Chapters.resize(index);
            break;
        }
        changes.push_back(which + " but only the first " + std::to_string(found) +
                          " have level records; it has " + std::to_string(found));
        chapter.levelsCount = found;
    }
    return changes;
}

engine::Json ChaptersAsset::ToJson() const {
    engine::Json json = engine::Json::object();
    json["Chapters"] = engine::JsonWriter::List(Chapters);
    return json;
}

} // namespace rivulet::game
