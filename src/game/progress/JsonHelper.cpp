/*
 * Turns the progress list into JSON text and back. Writing builds the tree in a fixed member order
 * and dumps it as ASCII. Reading parses the whole text, then descends from wrapper to chapter to
 * state, handing down a field path such as Items[0].LevelsState[2] for the messages. The first
 * mismatch throws, and FromJson turns that into an error result, so a caller never receives half a
 * list.
 */
#include "game/progress/JsonHelper.h"

#include "game/progress/ProgressValidation.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rivulet::game {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Thrown by the readers below and caught in FromJson; a type of its own keeps a wrong shape apart
// from the JSON library's own exceptions.
struct NotProgress {
    std::string message;
};

[[noreturn]] void Fail(std::string message) {
    throw NotProgress{std::move(message)};
}

// Rejects members the wrapper form does not have, so that a different record is not
// mistaken for progress.
void RequireOnlyMembers(const json& object, std::initializer_list<std::string_view> allowed,
                        const std::string& field) {
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Fail(field + " has the unexpected member \"" + key + "\"");
}

LevelStateEnum ReadState(const json& value, const std::string& field) {
    if (!value.is_number_integer()) Fail(field + " is not an integer");
    // The parser stores non-negative integers as unsigned. They are compared before any
    // conversion, because 18446744073709551615 would become -1 as int64_t and could pass for a
    // state.
    const bool valid = value.is_number_unsigned() ? value.get<uint64_t>() <= 3
                                                  : ProgressValidation::IsLevelState(value.get<int64_t>());
    if (!valid) Fail(field + ": " + value.dump() + " is not a level state");
    return static_cast<LevelStateEnum>(value.get<int64_t>());
}

// LevelsState is required, while a missing name leaves the default "". The size is checked before
// the loop, so an overlong list is refused before any state is copied.
LevelsData ReadChapter(const json& value, const std::string& field) {
    if (!value.is_object()) Fail(field + " is not an object");
    RequireOnlyMembers(value, {"LevelsState", "name"}, field);
    const auto states = value.find("LevelsState");
    if (states == value.end() || !states->is_array()) Fail(field + ".LevelsState is not a list");
    if (states->size() > ProgressValidation::kMaxLevelsPerChapter)
        Fail(field + ".LevelsState holds more than " +
             std::to_string(ProgressValidation::kMaxLevelsPerChapter) + " levels");
    LevelsData chapter;
    for (size_t i = 0; i < states->size(); ++i)
        chapter.LevelsState.push_back(
            ReadState((*states)[i], field + ".LevelsState[" + std::to_string(i) + "]"));
    if (const auto name = value.find("name"); name != value.end()) {
        if (!name->is_string()) Fail(field + ".name is not a string");
        chapter.name = name->get<std::string>();
    }
    return chapter;
}

ChaptersList ReadWrapper(const json& root) {
    if (!root.is_object()) Fail("the text is not an object");
    RequireOnlyMembers(root, {"Items"}, "the wrapper");
    const auto items = root.find("Items");
    if (items == root.end() || !items->is_array()) Fail("Items is not a list");
    if (items->size() > ProgressValidation::kMaxChapters)
        Fail("Items holds more than " + std::to_string(ProgressValidation::kMaxChapters) + " chapters");
    ChaptersList chapters;
    for (size_t i = 0; i < items->size(); ++i)
        chapters.push_back(ReadChapter((*items)[i], "Items[" + std::to_string(i) + "]"));
    // The checks above set only upper limits on the counts, so an empty list gets this far; the
    // remaining count rules are left to CheckCounts, whose text becomes the error.
    if (auto problem = ProgressValidation::CheckCounts(chapters, "Items")) Fail(*problem);
    return chapters;
}

} // namespace

std::string JsonHelper::ToJson(const ChaptersList& list, bool prettyPrint) {
    // ordered_json keeps members in the order they are added, so LevelsState comes before name;
    // plain json would sort them by key.
    ordered_json items = ordered_json::array();
    for (const LevelsData& chapter : list) {
        ordered_json states = ordered_json::array();
        for (LevelStateEnum state : chapter.LevelsState)
            states.push_back(static_cast<int32_t>(state));
        items.push_back({{"LevelsState", std::move(states)}, {"name", chapter.name}});
    }
    const ordered_json wrapper = {{"Items", std::move(items)}};
    // A name read from a damaged file may not be UTF-8; replacing beats failing the export.
    return wrapper.dump(prettyPrint ? 4 : -1, ' ', true, ordered_json::error_handler_t::replace);
}

engine::Result<ChaptersList> JsonHelper::FromJson(std::string_view text) {
    // Measured in bytes before parsing, so an oversized text costs no tree: 1048576 bytes are
    // accepted, 1048577 are not.
    if (text.size() > kMaxJsonBytes)
        return engine::Error{"the text is " + std::to_string(text.size()) + " bytes long, more than " +
                             std::to_string(kMaxJsonBytes)};
    try {
        return ReadWrapper(json::parse(text));
    } catch (const NotProgress& problem) {
        return engine::Error{problem.message};
    } catch (const json::exception& error) {
        // Covers syntax errors, an empty text and anything left over after the first JSON value.
        return engine::Error{std::string("not JSON: ") + error.what()};
    }
}

} // namespace rivulet::game
