#pragma once
// Decorations that belong to one season: when the object is made, every mesh below it shows
// in that season and is switched off otherwise, and so is every direct child. Acting when
// the object is made, before any scenery merge starts, means a merged scenery holds exactly
// the decorations of the season.
//
//   ChristmasEnvironment   lights, small decorated firs and gifts, from 10 December to 8 January
//   HalloweenEnvironment   pumpkins and lanterns, from 24 October to 6 November

#include "engine/core/Behaviour.h"
#include "game/scenery/Seasons.h"

namespace rivulet::game {

class SeasonalDecorations : public engine::Behaviour {
public:
    // Whether the decorations show now; decided once, when the object was made.
    bool Shown() const { return shown_; }

protected:
    explicit SeasonalDecorations(Seasons season) : season_(season) {}
    void Awake() override;

private:
    Seasons season_;
    bool shown_ = false;
};

class ChristmasEnvironment : public SeasonalDecorations {
public:
    ChristmasEnvironment() : SeasonalDecorations(Seasons::Christmas) {}
};

class HalloweenEnvironment : public SeasonalDecorations {
public:
    HalloweenEnvironment() : SeasonalDecorations(Seasons::Halloween) {}
};

} // namespace rivulet::game
