/*
 * Turns the tuning record into JSON and back, and checks its values. Reading and writing both walk
 * VisitFields, where the overloads of FieldReader and FieldWriter pick the conversion by the
 * field's type, so a new field of a known type needs only its line in that list. FromJson fills a
 * staged record, runs FindFault on it and hands it out only when both steps succeed. FindFault
 * runs four checks in a fixed order and reports the first fault.
 */
#include "game/core/StyleAsset.h"

#include "engine/core/JsonWriter.h"
#include "game/core/RecordFormat.h"

#include <type_traits>

namespace rivulet::game {

namespace {

// Visitor that fills one field per call. It holds the reader by reference, so problems met in any
// field gather in the reader that FromJson asks afterwards. The overload must match the field's
// type exactly, since the parameters are non-const references.
class FieldReader {
public:
    explicit FieldReader(engine::JsonReader& reader) : reader_(reader) {}
    void operator()(const char* key, float& field) { field = reader_.Float(key); }
    void operator()(const char* key, glm::vec4& field) { field = reader_.Colour(key); }
    void operator()(const char* key, engine::Curve& field) { field = reader_.Curve(key); }
    void operator()(const char* key, std::string& field) { field = reader_.String(key); }
    void operator()(const char* key, std::vector<std::string>& field) { field = reader_.Strings(key); }

private:
    engine::JsonReader& reader_;
};

// The counterpart of FieldReader: each call adds one key to the JSON object it refers to, which
// must outlive the visit.
class FieldWriter {
public:
    explicit FieldWriter(engine::Json& json) : json_(json) {}
    void operator()(const char* key, float field) { json_[key] = engine::JsonWriter::Number(field); }
    void operator()(const char* key, const glm::vec4& field) {
        json_[key] = engine::JsonWriter::Colour(field);
    }
    void operator()(const char* key, const engine::Curve& field) {
        json_[key] = engine::JsonWriter::Curve(field);
    }
    void operator()(const char* key, const std::string& field) { json_[key] = field; }
    void operator()(const char* key, const std::vector<std::string>& field) {
        json_[key] = engine::JsonWriter::Strings(field);
    }

private:
    engine::Json& json_;
};

std::optional<RecordFault> FindEmptyCurve(const StyleAsset& style) {
    std::optional<RecordFault> fault;
    // The visit cannot be stopped early, so the `!fault` test keeps the first empty curve in
    // declaration order and ignores later ones.
    StyleAsset::VisitFields(style, [&](const char* key, const auto& field) {
        // Decided at compile time, because the lambda is instantiated for floats, colours and
        // strings too, and those have no Keys().
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, engine::Curve>)
            if (!fault && field.Keys().empty())
                fault = RecordFault{key, "a curve needs at least one keyframe"};
    });
    return fault;
}

// Gives a fault when the value is at or under the limit: 0 against 0 gives "0 is not above 0".
// Asking for `value > limit` also turns down a NaN, for which every comparison is false.
std::optional<RecordFault> NotAbove(const char* key, float value, float limit) {
    if (value > limit) return std::nullopt;
    return RecordFault{key, FormatNumber(value) + " is not above " + FormatNumber(limit)};
}

// The limit itself passes here, so a duration of 0 is accepted where NotAbove would refuse it. A
// NaN is a fault here as well.
std::optional<RecordFault> Below(const char* key, float value, float limit) {
    if (value >= limit) return std::nullopt;
    return RecordFault{key, FormatNumber(value) + " is below " + FormatNumber(limit)};
}

std::optional<RecordFault> FindTimingFault(const StyleAsset& style) {
    // Divisors must be above zero; a zero-length turn would end without turning the piece.
    for (auto fault : {NotAbove("buttonsAnimDuration", style.buttonsAnimDuration, 0.0f),
                       Below("singleStarAnimDuration", style.singleStarAnimDuration, 0.0f),
                       Below("cameraAnimDuration", style.cameraAnimDuration, 0.0f),
                       Below("indicatorPulseDuration", style.indicatorPulseDuration, 0.0f),
                       Below("dialogDelay", style.dialogDelay, 0.0f),
                       NotAbove("rotationDuration", style.rotationDuration, 0.0f)})
        if (fault) return fault;
    return std::nullopt;
}

std::optional<RecordFault> FindWaterFault(const StyleAsset& style) {
    // Water levels are heights divided by the full height, and a surface that never shows or
    // never lets the next group rise would leave the level unwinnable.
    for (auto fault :
         {NotAbove("speedIn", style.speedIn, 0.0f), NotAbove("speedOut", style.speedOut, 0.0f),
          NotAbove("yAtFullFilled", style.yAtFullFilled, 0.0f),
          Below("yBecomeVisible", style.yBecomeVisible, 0.0f), Below("yAt25pFill", style.yAt25pFill, 0.0f)})
        if (fault) return fault;
    // Runs after yAtFullFilled is known to be above zero. Equal heights pass; with a full height
    // of 0.05, a yBecomeVisible of 0.06 gives "0.06 lies above yAtFullFilled (0.05)".
    for (auto [key, height] :
         {std::pair{"yBecomeVisible", style.yBecomeVisible}, std::pair{"yAt25pFill", style.yAt25pFill}})
        if (height > style.yAtFullFilled)
            return RecordFault{key, FormatNumber(height) + " lies above yAtFullFilled (" +
                                        FormatNumber(style.yAtFullFilled) + ")"};
    return std::nullopt;
}

std::optional<RecordFault> Count(const char* key, const std::vector<std::string>& list, std::size_t wanted) {
    if (list.size() == wanted) return std::nullopt;
    return RecordFault{key, "expected " + std::to_string(wanted) + " entries, found " +
                                std::to_string(list.size())};
}

// The normal list sets the length for the others, and is tested for emptiness first because three
// empty lists would otherwise agree with each other.
std::optional<RecordFault> FindSpriteFault(const StyleAsset& style) {
    // Level buttons index the three level lists with one number, so they must match.
    if (style.levelsNormalSprites.empty()) return RecordFault{"levelsNormalSprites", "the list is empty"};
    const std::size_t levels = style.levelsNormalSprites.size();
    for (auto fault :
         {Count("levelsPassedSprites", style.levelsPassedSprites, levels),
          Count("levelsLockedSprites", style.levelsLockedSprites, levels),
          Count("levelLines", style.levelLines, 2), Count("starsSprites", style.starsSprites, 3)})
        if (fault) return fault;
    return std::nullopt;
}

} // namespace

engine::Result<StyleAsset> StyleAsset::FromJson(const engine::Json& json, std::string_view fileName) {
    engine::JsonReader reader(json, std::string(fileName));
    StyleAsset staged;
    VisitFields(staged, FieldReader(reader));
    // Values are checked only after a clean read; otherwise a field that failed to read could be
    // blamed for its default, such as an empty curve. A fault is handed to the reader, so both
    // kinds of failure leave through the same error.
    if (reader.Ok())
        if (std::optional<RecordFault> fault = staged.FindFault()) reader.Fail(fault->field, fault->what);
    if (!reader.Ok()) return reader.TakeError();
    return staged;
}

engine::Json StyleAsset::ToJson() const {
    engine::Json json = engine::Json::object();
    VisitFields(*this, FieldWriter(json));
    return json;
}

std::optional<RecordFault> StyleAsset::FindFault() const {
    // The checks share one signature, which lets them sit in a plain list. Their order decides
    // which fault is named when a record has several.
    for (auto find : {FindEmptyCurve, FindTimingFault, FindWaterFault, FindSpriteFault})
        if (std::optional<RecordFault> fault = find(*this)) return fault;
    return std::nullopt;
}

} // namespace rivulet::game
