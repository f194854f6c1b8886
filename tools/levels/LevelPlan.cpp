/*
 * Reads a JSON plan file into chapters of level plans, checking values as they are read. Control
 * runs from ReadPlan through ReadChapter and ApplyKeys to ApplyKey, which picks the reader for one
 * key. A path such as "chapters[0].levels[2].cols" grows on the way down, so that a fault can say
 * where it is. The first fault throws PlanError, which unwinds to ReadPlan and becomes an ordinary
 * error result; no partly read plan is returned.
 */
#include "LevelPlan.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Resources.h"

#include <stdexcept>

// Sections: values, one level, the whole plan.

namespace rivulet::tools {

namespace {

using engine::Json;

// A plan fault, with where it is.
struct PlanError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- values ----

double Share(const Json& value, const std::string& where) {
    // The type test comes first: reading a number out of text would throw the JSON library's own
    // exception, which the PlanError handler in ReadPlan does not catch.
    if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 1.0)
        throw PlanError(where + " must be a number from 0 to 1");
    return value.get<double>();
}

// Weights have no upper limit here, unlike shares, which stop at 1.
double Weight(const Json& value, const std::string& where) {
    if (!value.is_number() || value.get<double>() < 0.0)
        throw PlanError(where + " must be a number of 0 or more");
    return value.get<double>();
}

// Both ends of the range are allowed. The range is tested as long long before narrowing to int, so
// a value such as 4294967297 is refused rather than wrapping round to 1.
int Whole(const Json& value, const std::string& where, int low, int high) {
    if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high)
        throw PlanError(where + " must be a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
    return value.get<int>();
}

// The fewest turns, once read, serve as the lower limit for the most. [5, 3] therefore fails on
// its second entry, which must be from 5 to 1000, while [5, 5] asks for exactly five.
void ReadTurns(const Json& value, const std::string& where, puzzle::LevelTargets& targets) {
    if (!value.is_array() || value.size() != 2) throw PlanError(where + " must be [fewest, most]");
    targets.fewestTurns = Whole(value[0], where + "[0]", 1, 1000);
    targets.mostTurns = Whole(value[1], where + "[1]", targets.fewestTurns, 1000);
}

// Scores may be fractions and have no fixed range; the pair need only be in order, and equal ends
// are accepted.
void ReadScores(const Json& value, const std::string& where, puzzle::LevelTargets& targets) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
        value[0].get<double>() > value[1].get<double>())
        throw PlanError(where + " must be [easiest, hardest]");
    targets.easiest = value[0].get<double>();
    targets.hardest = value[1].get<double>();
}

// The list replaces the earlier choice instead of adding to it: all three flags are cleared first.
// A level with ["screw"] under defaults of ["geyser"] gets screws alone, and an empty list turns
// all three off. An entry that is not text becomes an empty name and ends in the same error as an
// unknown one.
void ReadSpecials(const Json& value, const std::string& where, puzzle::PieceMix& mix) {
    if (!value.is_array()) throw PlanError(where + " must be a list of piece names");
    mix.watermill = mix.screw = mix.geyser = false;
    for (const Json& name : value) {
        const std::string piece = name.is_string() ? name.get<std::string>() : "";
        if (piece == "watermill")
            mix.watermill = true;
        else if (piece == "screw")
            mix.screw = true;
        else if (piece == "geyser")
            mix.geyser = true;
        else
            throw PlanError(where + ": " + name.dump() + " is not watermill, screw or geyser");
    }
}

// ---- one level ----

void ApplyKey(const std::string& key, const Json& value, const std::string& where, LevelPlan& plan) {
    // References into the plan, so each branch writes straight to its field and leaves the others
    // as they were. That is what lets a level's keys be laid over a copy of its chapter's
    // defaults. A new key needs a branch here, or it is refused as unknown.
    puzzle::LevelTargets& t = plan.targets;
    puzzle::GeneratorOptions& board = t.board;
    const std::string at = where + "." + key;
    if (key == "cols")
        board.cols = Whole(value, at, 1, 16);
    else if (key == "rows")
        board.rows = Whole(value, at, 1, 16);
    else if (key == "turns")
        ReadTurns(value, at, t);
    else if (key == "difficulty")
        ReadScores(value, at, t);
    else if (key == "fill")
        board.fillRatio = Share(value, at);
    else if (key == "fixed")
        board.fixedRatio = Share(value, at);
    else if (key == "special")
        board.specialRatio = Share(value, at);
    else if (key == "straights")
        board.mix.straights = Weight(value, at);
    else if (key == "corners")
        board.mix.corners = Weight(value, at);
    else if (key == "tees")
        board.mix.tees = Weight(value, at);
    else if (key == "specials")
        ReadSpecials(value, at, board.mix);
    else if (key == "outlets")
        board.outlets = Whole(value, at, 1, 4);
    else if (key == "loops")
        board.loops = Whole(value, at, 0, 4);
    else if (key == "wander")
        board.wander = Share(value, at);
    else if (key == "routes")
        t.maxRoutes = Whole(value, at, 1, puzzle::kRouteCap);
    else if (key == "routeTees")
        t.routeTees = Whole(value, at, 0, 100);
    else if (key == "routeFixed")
        t.routeFixed = Whole(value, at, 0, 100);
    else if (key == "routeCorners")
        t.routeCorners = Whole(value, at, 0, 100);
    else if (key == "mostRouteCorners")
        t.mostRouteCorners = Whole(value, at, 0, 1000);
    else if (key == "routeSpecials")
        t.routeSpecials = Whole(value, at, 0, 100);
    else if (key == "outletsReached")
        t.outletsReached = Whole(value, at, 1, 4);
    else if (key == "seed")
        plan.seed = static_cast<std::uint64_t>(Whole(value, at, 0, 1 << 30));
    else if (key == "idea")
        plan.idea = value.is_string() ? value.get<std::string>() : throw PlanError(at + " must be text");
    else if (key == "mode") {
        // A value that is not text is looked up as an empty name, which no mode has, so one
        // message covers wrong types and wrong names.
        const std::optional<game::GameModesEnum> mode =
            ModeFromName(value.is_string() ? value.get<std::string>() : "");
        if (!mode) throw PlanError(at + " must be \"simple\", \"turns\" or \"water\"");
        plan.mode = *mode;
    } else
        throw PlanError(at + " is not a key of a level plan");
}

// Serves both a chapter's defaults and a single level; keys that are absent keep what the plan
// already holds.
void ApplyKeys(const Json& object, const std::string& where, LevelPlan& plan) {
    if (!object.is_object()) throw PlanError(where + " must be an object");
    for (const auto& [key, value] : object.items())
        ApplyKey(key, value, where, plan);
}

// ---- the whole plan ----

ChapterPlan ReadChapter(const Json& chapter, const std::string& where) {
    if (!chapter.is_object()) throw PlanError(where + " must be an object");
    ChapterPlan plan;
    // Unknown keys are refused before any value is read, so a misspelt optional key such as
    // keepFirst is reported instead of quietly falling back to its default.
    for (const auto& [key, value] : chapter.items())
        if (key != "name" && key != "keepFirst" && key != "seed" && key != "defaults" && key != "levels")
            throw PlanError(where + "." + key + " is not a key of a chapter plan");
    if (!chapter.contains("name") || !chapter["name"].is_string())
        throw PlanError(where + ".name must be text");
    plan.name = chapter["name"].get<std::string>();
    plan.keepFirst =
        chapter.contains("keepFirst") ? Whole(chapter["keepFirst"], where + ".keepFirst", 0, 1000) : 0;
    // The range check keeps the seed from 0 to 2^30, so the cast to unsigned cannot change it.
    const std::uint64_t seed =
        chapter.contains("seed")
            ? static_cast<std::uint64_t>(Whole(chapter["seed"], where + ".seed", 0, 1 << 30))
            : 1;
    // Filled once, before the levels, each of which starts from a copy.
    LevelPlan defaults;
    if (chapter.contains("defaults")) ApplyKeys(chapter["defaults"], where + ".defaults", defaults);
    if (!chapter.contains("levels") || !chapter["levels"].is_array() || chapter["levels"].empty())
        throw PlanError(where + ".levels must be a list of one level or more");
    for (std::size_t i = 0; i < chapter["levels"].size(); ++i) {
        LevelPlan level = defaults;
        // Set after the defaults are copied and before the level's own keys, so a seed of its own
        // wins. Chapter seed 2 gives level 3 the seed 2003; levels of one chapter differ in their
        // derived seeds. Moving a level within the list changes its derived seed and so its draw.
        level.seed = seed * 1000 + i;
        ApplyKeys(chapter["levels"][i], where + ".levels[" + std::to_string(i) + "]", level);
        plan.levels.push_back(level);
    }
    return plan;
}

} // namespace

std::optional<game::GameModesEnum> ModeFromName(const std::string& name) {
    if (name == "simple") return game::GameModesEnum::Simple;
    if (name == "turns") return game::GameModesEnum::LimitedSteps;
    if (name == "water") return game::GameModesEnum::LimitedWater;
    return std::nullopt;
}

engine::Result<Plan> ReadPlan(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::AtomicFile::Read(file);
    if (!text) return engine::Error{file.string() + ": cannot be read"};
    engine::Result<Json> json = engine::Resources::ParseJson(*text, file.filename().string());
    if (!json) return json.error();
    try {
        const Json& root = json.value();
        // The tests run from left to right: the lookup is made once the root is known to be an
        // object that has the key.
        if (!root.is_object() || !root.contains("chapters") || !root["chapters"].is_array())
            throw PlanError("chapters must be a list");
        Plan plan;
        for (std::size_t i = 0; i < root["chapters"].size(); ++i)
            plan.chapters.push_back(ReadChapter(root["chapters"][i], "chapters[" + std::to_string(i) + "]"));
        return plan;
    } catch (const PlanError& error) {
        return engine::Error{file.filename().string() + ": " + error.what()};
    }
}

} // namespace rivulet::tools
