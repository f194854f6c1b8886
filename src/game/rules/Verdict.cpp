#include "game/rules/Verdict.h"

namespace rivulet::game {
namespace {

// The grades compare a single-precision share with double-precision bounds: exactly 2/5 and
// 1/5 as floats lie just above 0.4 and 0.2, so a level won with exactly 40 % or 20 % left
// reaches the higher grade.
constexpr double kThreeStarsShare = 0.4;
constexpr double kTwoStarsShare = 0.2;
constexpr int kThreeStarsTurnsLeft = 7;
constexpr int kTwoStarsTurnsLeft = 4;

} // namespace

Verdict Judge(const PlayMoment& moment) {
    const bool outletHolds = moment.outletReached && !moment.spilling;
    switch (moment.mode) {
    case GameModesEnum::Simple:
        return moment.outletReached && !moment.filling ? Verdict::Won : Verdict::Playing;
    case GameModesEnum::LimitedSteps:
        if (outletHolds && (!moment.teeOnBoard || !moment.filling)) return Verdict::Won;
        // Water already on its way may still win after the last turn.
        return !moment.filling && moment.turnsLeft <= 0 ? Verdict::Lost : Verdict::Playing;
    case GameModesEnum::LimitedWater:
        if (outletHolds && !moment.filling) return Verdict::Won;
        return moment.waterLeft <= 0 ? Verdict::Lost : Verdict::Playing;
    }
    return Verdict::Playing;
}

int StarsForShareLeft(int left, int max) {
    if (max == 0) return 1; // no budget, no share: the lowest grade rather than 0/0
    const float share = static_cast<float>(left) / static_cast<float>(max);
    if (static_cast<double>(share) >= kThreeStarsShare) return 3;
    if (static_cast<double>(share) >= kTwoStarsShare) return 2;
    return 1;
}

int StarsForTurnsLeft(int turnsLeft) {
    if (turnsLeft >= kThreeStarsTurnsLeft) return 3;
    if (turnsLeft >= kTwoStarsTurnsLeft) return 2;
    return 1;
}

LevelStateEnum StarsEarned(GameModesEnum mode, int turnsLeft, int waterLeft, int waterMax) {
    switch (mode) {
    case GameModesEnum::LimitedWater:
        return static_cast<LevelStateEnum>(StarsForShareLeft(waterLeft, waterMax));
    case GameModesEnum::LimitedSteps:
        return static_cast<LevelStateEnum>(StarsForTurnsLeft(turnsLeft));
    case GameModesEnum::Simple:
        break;
    }
    return LevelStateEnum::Passed;
}

} // namespace rivulet::game
