#pragma once
// Builds the JSON of a record. Records add their fields to an ordered object in declaration
// order; these helpers give the shared value forms (vectors, colours, curves) and write
// float32 values in their shortest decimal spelling, so 0.05f is stored as 0.05 rather than
// as the double nearest to the float.

#include "engine/core/Curve.h"
#include "engine/core/JsonReader.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rivulet::engine {

class JsonWriter {
public:
    static Json Number(float value);
    static Json Vector(const glm::vec3& vector);   // {"x", "y", "z"}
    static Json Colour(const glm::vec4& colour);   // {"r", "g", "b", "a"}
    static Json Curve(const engine::Curve& curve); // keyframes {"time", "value", "inTangent", "outTangent"}
    static Json Strings(const std::vector<std::string>& strings);

    // A list of records, each written by its own ToJson().
    template <class Record> static Json List(const std::vector<Record>& records) {
        Json list = Json::array();
        for (const Record& record : records)
            list.push_back(record.ToJson());
        return list;
    }
};

} // namespace rivulet::engine
