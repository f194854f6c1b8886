/*
 * Reads typed values out of a parsed document through small readers, each a node pointer plus its
 * path, that share one error slot. Reads by key pass through Field, directly or by way of
 * WholeField or Object, and it yields null once an error is held. Failures go to FailAt, which
 * keeps the first. Object and List make readers on the same slot, so a mistake deep in one entry
 * also stops its parent and siblings, and the caller can check Ok() on whichever reader it holds.
 */
#include "engine/core/JsonReader.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace rivulet::engine {

namespace {

std::string Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::null:
        return "null";
    case Json::value_t::discarded:
        return "nothing";
    // The signed, unsigned and floating-point kinds all land here, as the distinction would mean
    // nothing to someone editing the file.
    default:
        return "a number";
    }
}

std::string Expected(std::string_view what, const Json& found) {
    return "expected " + std::string(what) + ", found " + Describe(found);
}

} // namespace

JsonReader::JsonReader(const Json& root, std::string fileName)
    : shared_(std::make_shared<Shared>(Shared{std::move(fileName), {}})), node_(&root) {}

// A derived reader joins the existing error slot instead of starting its own, which is what
// carries a nested failure back up.
JsonReader::JsonReader(std::shared_ptr<Shared> shared, const Json* node, std::string path)
    : shared_(std::move(shared)), node_(node), path_(std::move(path)) {}

bool JsonReader::Ok() const {
    return shared_->error.empty();
}

const std::string& JsonReader::ErrorMessage() const {
    return shared_->error;
}

void JsonReader::Fail(std::string_view field, std::string_view what) {
    FailAt(field.empty() ? path_ : FieldPath(field), what);
}

void JsonReader::FailAt(const std::string& path, std::string_view what) {
    // Later failures are dropped because they may only follow from the defaults returned after the
    // first.
    if (!Ok()) return;
    shared_->error = shared_->fileName + ": " + (path.empty() ? "" : path + ": ") + std::string(what);
}

// Inside "Grid[3]" the key "Type" becomes "Grid[3].Type"; at the root the key stands alone,
// without a leading dot.
std::string JsonReader::FieldPath(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// The pointer returned leads into the document itself, not to a copy. A key that is absent is an
// error, while one present with null is returned and left to the caller's type check.
const Json* JsonReader::Field(std::string_view key) {
    if (!Ok() || node_ == nullptr) return nullptr;
    if (!node_->is_object()) {
        FailAt(path_, Expected("an object", *node_));
        return nullptr;
    }
    const auto found = node_->find(key);
    if (found == node_->end()) {
        FailAt(FieldPath(key), "missing");
        return nullptr;
    }
    return &*found;
}

bool JsonReader::Bool(std::string_view key) {
    const Json* value = Field(key);
    if (value == nullptr) return false;
    if (!value->is_boolean()) {
        FailAt(FieldPath(key), Expected("a boolean", *value));
        return false;
    }
    return value->get<bool>();
}

float JsonReader::Float(std::string_view key) {
    const Json* value = Field(key);
    if (value == nullptr) return 0.0f;
    if (!value->is_number()) {
        FailAt(FieldPath(key), Expected("a number", *value));
        return 0.0f;
    }
    const double number = value->get<double>();
    // Checked as a double, because converting a value beyond float's range is undefined. 1e39 is
    // refused, as float ends near 3.4e38; a tiny value such as 1e-50 passes and becomes 0.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        FailAt(FieldPath(key), value->dump() + " is too large for a float");
        return 0.0f;
    }
    return static_cast<float>(number);
}

std::int32_t JsonReader::Int(std::string_view key, std::int32_t min, std::int32_t max) {
    const Json* value = WholeField(key);
    // The default on error is min, not 0, so the result stays within the range the caller asked
    // for.
    if (value == nullptr) return min;
    const double number = value->get<double>();
    // A double holds each 32-bit integer exactly, so the comparison is exact, and it comes before
    // the cast so that 1e10 is refused instead of overflowing.
    if (number < min || number > max) {
        FailAt(FieldPath(key),
               value->dump() + " is not within " + std::to_string(min) + ".." + std::to_string(max));
        return min;
    }
    return static_cast<std::int32_t>(number);
}

// Does the work of Enum without being a template, which leaves only a cast in the header. Only the
// ends of the range are checked: for an enumeration with gaps, a number in a gap passes.
std::int64_t JsonReader::EnumValue(std::string_view key, std::string_view enumName, int min, int max) {
    const Json* value = WholeField(key);
    if (value == nullptr) return min;
    const double number = value->get<double>();
    if (number < min || number > max) {
        FailAt(FieldPath(key), value->dump() + " is not a " + std::string(enumName) + " value (" +
                                   std::to_string(min) + ".." + std::to_string(max) + ")");
        return min;
    }
    return static_cast<std::int64_t>(number);
}

const Json* JsonReader::WholeField(std::string_view key) {
    const Json* value = Field(key);
    if (value == nullptr) return nullptr;
    if (!value->is_number()) {
        FailAt(FieldPath(key), Expected("a whole number", *value));
        return nullptr;
    }
    // Editors may write whole numbers as 3.0; anything with a fraction is refused.
    const double number = value->get<double>();
    // 3.0 equals its floor and passes, 2.5 has floor 2 and is refused. The size of the number is
    // not looked at here; Int and EnumValue check it against their own range.
    if (value->is_number_float() && number != std::floor(number)) {
        FailAt(FieldPath(key), value->dump() + " is not a whole number");
        return nullptr;
    }
    return value;
}

std::string JsonReader::String(std::string_view key) {
    const Json* value = Field(key);
    if (value == nullptr) return {};
    if (!value->is_string()) {
        FailAt(FieldPath(key), Expected("a string", *value));
        return {};
    }
    return value->get<std::string>();
}

JsonReader JsonReader::Object(std::string_view key) {
    const Json* value = Field(key);
    if (value != nullptr && !value->is_object()) {
        FailAt(FieldPath(key), Expected("an object", *value));
        value = nullptr;
    }
    // After a failure the reader has a null node, but the held error makes its reads return
    // defaults before the node is touched, so callers may go on without a check.
    return JsonReader(shared_, value, FieldPath(key));
}

// Entries point into the document and are not checked for kind here; that happens when each is
// read. An empty list is valid, a missing one is an error.
std::vector<JsonReader> JsonReader::List(std::string_view key) {
    const Json* value = Field(key);
    std::vector<JsonReader> entries;
    if (value == nullptr) return entries;
    if (!value->is_array()) {
        FailAt(FieldPath(key), Expected("a list", *value));
        return entries;
    }
    entries.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i)
        entries.push_back(JsonReader(shared_, &(*value)[i], FieldPath(key) + "[" + std::to_string(i) + "]"));
    return entries;
}

glm::vec3 JsonReader::Vector(std::string_view key) {
    JsonReader vector = Object(key);
    const float x = vector.Float("x");
    const float y = vector.Float("y");
    const float z = vector.Float("z");
    // All or nothing: with x = 1 and y missing the result is (0, 0, 0), not (1, 0, 0).
    return Ok() ? glm::vec3(x, y, z) : glm::vec3(0.0f);
}

glm::vec4 JsonReader::Colour(std::string_view key) {
    JsonReader colour = Object(key);
    glm::vec4 channels(0.0f);
    for (int i = 0; i < 4; ++i) {
        // Makes a one-letter key from the position: i = 2 gives "b", stored in channels[2].
        const char name[2] = {"rgba"[i], '\0'};
        channels[i] = colour.Float(name);
        // Ok() must come first. It proves that Float found the channel, so node_ is not null and
        // the lookup by name in the message finds an entry.
        if (Ok() && (channels[i] < 0.0f || channels[i] > 1.0f))
            colour.Fail(name, (*colour.node_)[name].dump() + " is outside 0..1");
    }
    return Ok() ? channels : glm::vec4(0.0f);
}

engine::Curve JsonReader::Curve(std::string_view key) {
    std::vector<engine::Curve::Keyframe> keys;
    // No early exit is needed: after a failure the remaining reads give 0, and the keys gathered
    // so far are dropped at the end.
    for (JsonReader& entry : List(key)) {
        engine::Curve::Keyframe keyframe;
        keyframe.time = entry.Float("time");
        keyframe.value = entry.Float("value");
        keyframe.inTangent = entry.Float("inTangent");
        keyframe.outTangent = entry.Float("outTangent");
        keys.push_back(keyframe);
    }
    return Ok() ? engine::Curve(std::move(keys)) : engine::Curve();
}

std::vector<std::string> JsonReader::Strings(std::string_view key) {
    std::vector<std::string> strings;
    for (JsonReader& entry : List(key)) {
        if (!Ok()) break;
        // The entry is itself the value and has no key, so its node is tested directly and the
        // failure is recorded against its own path, such as "Names[2]".
        if (!entry.node_->is_string()) {
            FailAt(entry.path_, Expected("a string", *entry.node_));
            break;
        }
        strings.push_back(entry.node_->get<std::string>());
    }
    return Ok() ? strings : std::vector<std::string>{};
}

std::vector<std::int32_t> JsonReader::Ints(std::string_view key, std::int32_t min, std::int32_t max) {
    std::vector<std::int32_t> numbers;
    for (JsonReader& entry : List(key)) {
        if (!Ok()) break;
        const Json& value = *entry.node_;
        // The same rule as WholeField, applied to bare entries. For [1, 2.0, 3.5] the first two
        // pass, 3.5 fails at index 2, and the caller gets an empty list, not {1, 2}.
        const bool whole =
            value.is_number_integer() ||
            (value.is_number_float() && value.get<double>() == std::floor(value.get<double>()));
        if (!whole) {
            FailAt(entry.path_, Expected("a whole number", value));
            break;
        }
        const double number = value.get<double>();
        if (number < min || number > max) {
            FailAt(entry.path_,
                   value.dump() + " is not within " + std::to_string(min) + ".." + std::to_string(max));
            break;
        }
        numbers.push_back(static_cast<std::int32_t>(number));
    }
    return Ok() ? numbers : std::vector<std::int32_t>{};
}

} // namespace rivulet::engine
