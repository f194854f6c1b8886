#pragma once
// Reads a record out of a JSON document field by field. The first thing found wrong is
// kept as a message that names the file and the field path, for example
//   Level_0_0.json: LevelGrid[3].ShapeType: 12 is not a ShapeTypeEnum value (0..9)
// and from then on every read returns a default and records nothing more, so a record's
// reader can be written as straight-line code that checks Ok() once at the end and never
// hands out a half-built record.

#include "engine/core/Curve.h"
#include "engine/core/Result.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
// Only the declaration: every record's header names Json, but few files look inside one,
// and those include <nlohmann/json.hpp> themselves (a large header, parsed once per file).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::engine {

// Records keep their fields in declaration order, so they are read and written ordered.
using Json = nlohmann::ordered_json;

class JsonReader {
public:
    // A reader of `root`, a document read from `fileName` (used only in messages). Readers
    // refer to the document: it must outlive this reader and every reader made from it.
    JsonReader(const Json& root, std::string fileName);

    bool Ok() const;
    // "file: path: what was wrong", or "file: what" for the document itself; empty when Ok().
    const std::string& ErrorMessage() const;
    // The error as a value for a Result; only meaningful when !Ok().
    Error TakeError() const { return Error{ErrorMessage()}; }
    // Records a failure found by the caller's own checks, against `field` of this node (an
    // empty field names the node itself). Ignored once an error is held.
    void Fail(std::string_view field, std::string_view what);

    // This node's path in the document ("" for the root, "LevelGrid[3]" for a list entry).
    const std::string& Path() const { return path_; }

    // Required fields of this node, which must be an object. Each returns a default on error.
    bool Bool(std::string_view key);
    float Float(std::string_view key);
    std::int32_t Int(std::string_view key, std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                     std::int32_t max = std::numeric_limits<std::int32_t>::max());
    std::string String(std::string_view key);
    // An enumeration stored as its integer value, valid from `min` to `max` inclusive.
    template <class E> E Enum(std::string_view key, std::string_view enumName, int min, int max);
    glm::vec3 Vector(std::string_view key);    // {"x", "y", "z"}
    glm::vec4 Colour(std::string_view key);    // {"r", "g", "b", "a"} in 0..1, as x, y, z, w
    engine::Curve Curve(std::string_view key); // a list of keyframes
    std::vector<std::string> Strings(std::string_view key);
    // A list of whole numbers, each within min..max.
    std::vector<std::int32_t> Ints(std::string_view key,
                                   std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                                   std::int32_t max = std::numeric_limits<std::int32_t>::max());

    // A nested object, and the entries of a list, as readers of their own.
    JsonReader Object(std::string_view key);
    std::vector<JsonReader> List(std::string_view key);

private:
    struct Shared {
        std::string fileName;
        std::string error;
    };

    JsonReader(std::shared_ptr<Shared> shared, const Json* node, std::string path);

    // The value of `key`, or null after recording why it cannot be had.
    const Json* Field(std::string_view key);
    // The value of `key` when it is a whole number (in any JSON spelling), else null.
    const Json* WholeField(std::string_view key);
    std::string FieldPath(std::string_view key) const;
    void FailAt(const std::string& path, std::string_view what);
    std::int64_t EnumValue(std::string_view key, std::string_view enumName, int min, int max);

    std::shared_ptr<Shared> shared_;
    const Json* node_ = nullptr; // null once the node could not be reached
    std::string path_;
};

template <class E> E JsonReader::Enum(std::string_view key, std::string_view enumName, int min, int max) {
    return static_cast<E>(EnumValue(key, enumName, min, max));
}

} // namespace rivulet::engine
