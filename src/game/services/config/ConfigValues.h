#pragma once
// The settings a configuration document carries: whole numbers by key. A document is a JSON
// object; the keys the game knows must hold whole numbers in their range (a number, or text
// of digits, since remote consoles often hand every value out as text), other keys are kept
// out. A document with one bad value is refused whole, so a half-good answer never mixes
// into the settings the game runs with.
//
// "ad_frequency" is the other spelling of "adFrequency" (two consoles named it two ways);
// both read into "adFrequency", and when a document holds both, "adFrequency" wins.

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::game {

struct ConfigValues {
    static constexpr const char* kAdsDelay = "adsDelay";
    static constexpr const char* kAdsDelayFirstStart = "adsDelayFirstStart";
    static constexpr const char* kAdFrequency = "adFrequency";
    static constexpr const char* kAdFrequencyOtherSpelling = "ad_frequency";

    std::map<std::string, int64_t, std::less<>> values;

    // Absent when the document did not set `key` (either spelling).
    std::optional<int64_t> Get(std::string_view key) const;
    void Set(std::string_view key, int64_t value);
    bool Empty() const { return values.empty(); }
    // `other`'s values over these.
    ConfigValues OverlaidWith(const ConfigValues& other) const;

    // `source` names the document in errors ("config.json", the URL).
    static engine::Result<ConfigValues> FromJson(const engine::Json& json, std::string_view source);
    engine::Json ToJson() const;

    bool operator==(const ConfigValues&) const = default;
};

} // namespace rivulet::game
