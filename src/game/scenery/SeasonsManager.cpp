/*
 * Turns today's local date into a season, keeps it, and applies it to the ambient light and the
 * shared materials. Whoever asks first, Start or a caller of Season, triggers the decision; later
 * requests read the stored value.
 */
#include "game/scenery/SeasonsManager.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"

#include <string>

namespace rivulet::game {

std::string_view SeasonName(Seasons season) {
    switch (season) {
    case Seasons::None:
        return "None";
    case Seasons::Normal:
        return "Normal";
    case Seasons::Winter:
        return "Winter";
    case Seasons::Christmas:
        return "Christmas";
    case Seasons::Easter:
        return "Easter";
    case Seasons::Halloween:
        return "Halloween";
    }
    return "None";
}

SeasonsManager::SeasonsManager() {
    const int year = engine::LocalDate::Today().year;
    christmasDate = {year, 12, 25};
    halloweenDate = {year, 10, 31};
}

// A season set before the start is kept, and the date rules are then not consulted.
void SeasonsManager::Start() {
    if (season == Seasons::None) DetermineSeason();
    ApplySeason();
}

Seasons SeasonsManager::Season() {
    return season == Seasons::None ? DetermineSeason() : season;
}

// Whole day numbers are compared, so windows may cross a month or year end. A range of 14 gives a
// half of 7: seven days before the date is inside, seven days after is already outside. An odd
// range loses its remainder.
bool SeasonsManager::IsDateInRange(engine::CalendarDate date, int range) const {
    const long half = range / 2;
    const long today = engine::LocalDate::Today().DayNumber();
    const long centre = date.DayNumber();
    return today >= centre - half && today < centre + half;
}

Seasons SeasonsManager::DetermineSeason() {
    season = Seasons::Normal;
    // On 5 January this year's Christmas is far ahead, but last year's is 11 days back, within the
    // half range of 15.
    const engine::CalendarDate lastChristmas{christmasDate.year - 1, christmasDate.month, christmasDate.day};
    if (IsDateInRange(christmasDate, christmasRange) || IsDateInRange(lastChristmas, christmasRange))
        season = Seasons::Christmas;
    if (IsDateInRange(halloweenDate, halloweenRange)) season = Seasons::Halloween;
    engine::Log::Info("Season for " + engine::LocalDate::Today().ToString() + ": " +
                      std::string(SeasonName(season)));
    return season;
}

void SeasonsManager::OnDestroy() {
    ApplyDusk(false);
}

void SeasonsManager::ApplyDusk(bool dusk) {
    engine::RenderSettings& settings = engine::RenderSettings::Get();
    // The scene's own ambient is saved only on the first change to dusk. Saving again on a
    // repeated call would store the dusk colours as the original, and nothing could then bring the
    // old light back.
    if (dusk && !replacedAmbient_) {
        replacedAmbient_ = Ambient{settings.AmbientSky(), settings.AmbientGround()};
        settings.SetAmbient(kDuskSky, kDuskGround);
    } else if (!dusk && replacedAmbient_) {
        settings.SetAmbient(replacedAmbient_->sky, replacedAmbient_->ground);
        replacedAmbient_.reset();
    }
}

void SeasonsManager::ApplySeason() {
    ApplyDusk(Season() == Seasons::Halloween);
    const bool winter = IsWinterSeason(Season());
    for (const std::string& name : Style::Instance()->style.seasonsMaterialsToChange) {
        if (winter)
            MaterialLibrary::KeepKeywords(name, {kWinterOn}, {kWinterOff});
        else
            MaterialLibrary::KeepKeywords(name, {kWinterOff}, {kWinterOn});
    }
}

} // namespace rivulet::game
