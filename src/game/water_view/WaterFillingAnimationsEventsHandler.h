#pragma once
// Sits beside a piece's water surface: shows the surface when water starts to come in,
// hides it when a drain has ended, and keeps the network's count of fills still rising
// (ConnectionManager::waterAnimsCounter), which the rules wait on before they decide a win
// or a loss. Each surface adds at most 1 to the count, so the count is the number of pieces
// whose water is still rising; it is back at 0 once every fill has ended or been replaced.
//
// Decorative surfaces (the scenery's pieces outside the board) are not counted: their water
// is no part of play, and a fill of theirs must not hold up the rules' decisions.
//
// The surface reports "WaterIn" and "WaterOut"; the slow and single-entry names are
// accepted too, for clips that report their own start and end.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>

namespace rivulet::engine {
class MeshRenderer;
} // namespace rivulet::engine

namespace rivulet::game {

class WaterFillingAnimationsEventsHandler : public engine::Component {
public:
    // The surface's renderer on the same object, found at start; null when there is none.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::array<std::string, 4> inAnimations{"WaterIn", "WaterInSlow", "WaterInSingle", "WaterInSingleSlow"};
    std::array<std::string, 4> outAnimations{"WaterOut", "WaterOutSlow", "WaterOutSingle",
                                             "WaterOutSingleSlow"};
    // A fill of this surface is counted in the network's counter.
    bool animating = false;
    // False for decorative water, which is never counted.
    bool countsForPlay = true;
    // The name last reported as started.
    std::string lastAnim;

    // A fill starts: counted once and the surface shown. A drain start only records its name.
    void AnimStart(const std::string& name);
    // A drain ended: the surface is hidden. A counted fill ended: uncounted.
    void AnimEnd(const std::string& name);
    // The surface replaced its running routine: a fill still rising is uncounted.
    void Interruption();

    bool IsInAnimation(const std::string& name) const;
    bool IsOutAnimation(const std::string& name) const;

protected:
    void Awake() override;

private:
    void ShowSurface(bool visible);
    void Uncount();
};

} // namespace rivulet::game
