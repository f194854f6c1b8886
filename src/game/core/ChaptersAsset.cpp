#include "game/core/ChaptersAsset.h"

#include "engine/core/JsonWriter.h"

namespace rivulet::game {

engine::Result<ChaptersAsset> ChaptersAsset::FromJson(const engine::Json& json, std::string_view fileName) {
    engine::JsonReader reader(json, std::string(fileName));
    ChaptersAsset staged;
    for (engine::JsonReader& entry : reader.List("Chapters"))
        staged.Chapters.push_back(ChapterStruct::FromJson(entry));
    if (reader.Ok() && staged.Chapters.empty())
        reader.Fail("Chapters", "the list is empty; the game starts in chapter 0");
    if (!reader.Ok()) return reader.TakeError();
    return staged;
}

engine::Json ChaptersAsset::ToJson() const {
    engine::Json json = engine::Json::object();
    json["Chapters"] = engine::JsonWriter::List(Chapters);
    return json;
}

} // namespace rivulet::game
