/*
 * Turns a JSON document into checked whole numbers by key, and back. FromJson goes through the
 * table of known keys rather than the document, converts each field found with WholeNumber, checks
 * its range and stores it under its canonical name. Get and Set map the other spelling the same
 * way, so the map holds one entry for both.
 */
#include "game/services/config/ConfigValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace rivulet::game {
namespace {

// One accepted spelling with the name its value is stored under. Both bounds are inclusive.
struct KnownKey {
    const char* name;
    const char* spelling; // the key as the document writes it
    int64_t min;
    int64_t max;
};

// A delay of more than a year means a typing slip, not a wish.
constexpr int64_t kLongestDelay = 366LL * 24 * 3600;

// The canonical spelling is read last, so it wins over the other one.
constexpr std::array<KnownKey, 4> kKnownKeys{{
    {ConfigValues::kAdsDelay, ConfigValues::kAdsDelay, 0, kLongestDelay},
    {ConfigValues::kAdsDelayFirstStart, ConfigValues::kAdsDelayFirstStart, 0, kLongestDelay},
    {ConfigValues::kAdFrequency, ConfigValues::kAdFrequencyOtherSpelling, 0, 100},
    {ConfigValues::kAdFrequency, ConfigValues::kAdFrequency, 0, 100},
}};

// Gives the value as an int64, or nothing when that cannot be done exactly. 25, 25.0 and "25" all
// yield 25; 2.5, "25 ", "+25", true and null yield nothing.
std::optional<int64_t> WholeNumber(const engine::Json& value) {
    if (value.is_number_integer()) {
        // The parser keeps non-negative integers as unsigned; one above the int64 maximum would
        // come out of get<int64_t>() as a negative number.
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return value.get<int64_t>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Only numbers an int64 holds may be converted; beyond them the cast is undefined.
        constexpr double kLimit = 9.0e18;
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused too.
        if (!(std::abs(number) < kLimit) || number != std::trunc(number)) return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars stops at the first character that does not fit, so the end must be checked as
        // well: "12s" parses as 12 but leaves the "s" over. Digits too many for an int64 set the
        // error.
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return number;
    }
    return std::nullopt;
}

} // namespace

std::optional<int64_t> ConfigValues::Get(std::string_view key) const {
    if (key == kAdFrequencyOtherSpelling) key = kAdFrequency;
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

void ConfigValues::Set(std::string_view key, int64_t value) {
    if (key == kAdFrequencyOtherSpelling) key = kAdFrequency;
    values.insert_or_assign(std::string(key), value);
}

ConfigValues ConfigValues::OverlaidWith(const ConfigValues& other) const {
    ConfigValues merged = *this;
    for (const auto& [key, value] : other.values)
        merged.values.insert_or_assign(key, value);
    return merged;
}

engine::Result<ConfigValues> ConfigValues::FromJson(const engine::Json& json, std::string_view source) {
    if (!json.is_object())
        return engine::Result<ConfigValues>::Fail(std::string(source) + ": not a JSON object");
    ConfigValues read;
    // Goes in table order, so with ad_frequency 20 and adFrequency 30 the 20 is stored first and
    // then replaced by 30. Both are still checked: an ad_frequency of 200 refuses the document
    // even beside a good adFrequency.
    for (const KnownKey& key : kKnownKeys) {
        const auto field = json.find(key.spelling);
        // A missing key is no fault; an empty object reads as an empty set of values.
        if (field == json.end()) continue;
        const std::optional<int64_t> number = WholeNumber(*field);
        if (!number)
            return engine::Result<ConfigValues>::Fail(std::string(source) + ": " + key.spelling + ": " +
                                                      field->dump() + " is not a whole number");
        if (*number < key.min || *number > key.max)
            return engine::Result<ConfigValues>::Fail(
                std::string(source) + ": " + key.spelling + ": " + std::to_string(*number) + " is outside " +
                std::to_string(key.min) + ".." + std::to_string(key.max));
        read.values.insert_or_assign(key.name, *number);
    }
    return read;
}

// Writes the keys as they are stored. What FromJson produced carries canonical names, so it reads
// back as the same values.
engine::Json ConfigValues::ToJson() const {
    engine::Json json = engine::Json::object();
    for (const auto& [key, value] : values)
        json[key] = value;
    return json;
}

} // namespace rivulet::game
