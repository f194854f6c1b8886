#pragma once
// Decides once per run, from the local calendar date, whether it is the Christmas or the
// Halloween period, and switches the winter look of the shared scenery materials on or off.
//
// The periods are windows around a day of the current year: from `range / 2` whole days
// before it (inclusive) to as many days after it (exclusive). With the defaults that is
// 10 December to 8 January for Christmas (the window around last year's Christmas covers
// the first days of January) and 24 October to 6 November for Halloween, which is checked
// last and wins.
//
// The start-up scene makes the manager, so the season is applied before any scene is drawn;
// materials named in the tuning record's seasonsMaterialsToChange that are made later take
// the same keywords ("_WINTER_ON" in winter looks, "_WINTER_OFF" otherwise) from the
// material library. At Halloween the sky's light on everything turns to dusk (the ambient
// light, given back when the manager goes). The dates are fixed when the manager is made; a run that goes on
// past midnight keeps its season.

#include "engine/core/CalendarDate.h"
#include "game/core/SingletonBase.h"
#include "game/scenery/Seasons.h"

#include <glm/vec4.hpp>
#include <optional>

namespace rivulet::game {

class SeasonsManager : public SingletonBase<SeasonsManager> {
public:
    static constexpr const char* kSingletonName = "SeasonsManager";
    static constexpr const char* kWinterOn = "_WINTER_ON";
    static constexpr const char* kWinterOff = "_WINTER_OFF";
    // The ambient light of Halloween's dusk, from the sky and from the ground.
    static constexpr glm::vec4 kDuskSky{0.60f, 0.62f, 0.86f, 1.0f};
    static constexpr glm::vec4 kDuskGround{0.58f, 0.50f, 0.56f, 1.0f};

    SeasonsManager();

    // None until decided.
    Seasons season = Seasons::None;
    // 25 December and 31 October of the year the manager was made in.
    engine::CalendarDate christmasDate;
    int christmasRange = 30;
    engine::CalendarDate halloweenDate;
    int halloweenRange = 14;

    // The season, decided on the first request.
    Seasons Season();
    // Applies the date rules to today, stores the answer and returns it.
    Seasons DetermineSeason();
    // Whether today lies in the window of `range` whole days around `date`.
    bool IsDateInRange(engine::CalendarDate date, int range) const;
    // The winter keywords on every seasonal material, now and for those made later.
    void ApplySeason();

    // The season of the instance, deciding it (and making the manager) when needed.
    static Seasons Current() { return Instance()->Season(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyDusk(bool dusk);

    struct Ambient {
        glm::vec4 sky;
        glm::vec4 ground;
    };
    std::optional<Ambient> replacedAmbient_;
};

} // namespace rivulet::game
