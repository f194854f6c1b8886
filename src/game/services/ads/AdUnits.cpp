/*
 * Reads the advertising record through a reader that keeps its error, so the fields need no test
 * each and the outcome is judged once at the end.
 */
#include "game/services/ads/AdUnits.h"

namespace rivulet::game {

engine::Result<AdUnits> AdUnits::FromJson(const engine::Json& json, std::string_view fileName) {
    engine::JsonReader reader(json, std::string(fileName));
    AdUnits units;
    std::vector<engine::JsonReader> sets = reader.List("sets");
    // The loop below indexes the list by the fixed array's size, so the count must match first.
    if (reader.Ok() && sets.size() != units.sets.size())
        reader.Fail("sets", "needs exactly two identifier sets");
    for (size_t i = 0; reader.Ok() && i < units.sets.size(); ++i) {
        units.sets[i].applicationId = sets[i].String("applicationId");
        units.sets[i].interstitial = sets[i].String("interstitial");
        units.sets[i].banner = sets[i].String("banner");
    }
    units.testDevices = reader.Strings("testDevices");
    if (!reader.Ok()) return reader.TakeError();
    return units;
}

} // namespace rivulet::game
