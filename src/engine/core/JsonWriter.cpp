/*
 * Turns engine values into JSON under the same keys JsonReader looks up, so the two must change
 * together. Floats go through Number, and keys come out in the order they are assigned, since Json
 * is the ordered kind.
 */
#include "engine/core/JsonWriter.h"

#include "engine/core/FloatText.h"

#include <cstdlib>

namespace rivulet::engine {

// Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives the
// double that prints as 0.1.
Json JsonWriter::Number(float value) {
    // The shortest spelling that reads back as this float, then the double of that spelling.
    return Json(std::strtod(ShortestText(value).c_str(), nullptr));
}

Json JsonWriter::Vector(const glm::vec3& vector) {
    Json json = Json::object();
    json["x"] = Number(vector.x);
    json["y"] = Number(vector.y);
    json["z"] = Number(vector.z);
    return json;
}

Json JsonWriter::Colour(const glm::vec4& colour) {
    Json json = Json::object();
    json["r"] = Number(colour.x);
    json["g"] = Number(colour.y);
    json["b"] = Number(colour.z);
    json["a"] = Number(colour.w);
    return json;
}

Json JsonWriter::Curve(const engine::Curve& curve) {
    Json list = Json::array();
    for (const engine::Curve::Keyframe& key : curve.Keys()) {
        Json json = Json::object();
        json["time"] = Number(key.time);
        json["value"] = Number(key.value);
        json["inTangent"] = Number(key.inTangent);
        json["outTangent"] = Number(key.outTangent);
        list.push_back(std::move(json));
    }
    return list;
}

Json JsonWriter::Strings(const std::vector<std::string>& strings) {
    // Starting from an explicit array makes an empty vector come out as [], which the reader
    // accepts, and not as null.
    Json list = Json::array();
    for (const std::string& text : strings)
        list.push_back(text);
    return list;
}

} // namespace rivulet::engine
