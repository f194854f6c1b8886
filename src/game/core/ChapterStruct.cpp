/*
 * Converts one chapter entry to and from JSON under the same three keys; a failed read is noted in
 * the caller's reader, so use the returned chapter only while that reader is Ok.
 */
#include "game/core/ChapterStruct.h"

#include "engine/core/JsonWriter.h"

namespace rivulet::game {

ChapterStruct ChapterStruct::FromJson(engine::JsonReader& node) {
    ChapterStruct staged;
    staged.name = node.String("name");
    staged.levelsCount = node.Int("levelsCount", 1, kMaxLevels);
    staged.finalLevelCameraPos = node.Vector("finalLevelCameraPos");
    return staged;
}

engine::Json ChapterStruct::ToJson() const {
    engine::Json json = engine::Json::object();
    json["name"] = name;
    json["levelsCount"] = levelsCount;
    json["finalLevelCameraPos"] = engine::JsonWriter::Vector(finalLevelCameraPos);
    return json;
}

} // namespace rivulet::game
