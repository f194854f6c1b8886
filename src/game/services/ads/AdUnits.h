#pragma once
// The advertising account's identifiers, stored as the record "AdUnits": two identifier
// sets (an application, an interstitial unit and a banner unit each) and the test devices
// every request names. They are settings of the account, not of the code: a build for
// another account changes the record.

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::game {

struct AdUnitSet {
    std::string applicationId;
    std::string interstitial;
    std::string banner;

    bool operator==(const AdUnitSet&) const = default;
};

struct AdUnits {
    static constexpr const char* kRecordName = "AdUnits";

    std::array<AdUnitSet, 2> sets;
    std::vector<std::string> testDevices;

    static engine::Result<AdUnits> FromJson(const engine::Json& json, std::string_view fileName);
};

} // namespace rivulet::game
