#pragma once
// The rating prompt of the game-over dialog: a row of stars that light up to the one under
// the pointer. Any star sends the player to the store page and records that the game has
// been rated ("RateGame" = 1), after which neither this prompt nor the menu's title comes
// back. Which star was chosen is not kept: the rating itself is the store's.
//
// Each star image carries a RateStar that hands its pointer events here with its index.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine {
class UiImage;
}

namespace rivulet::game {

class PleaseRateGameDialog : public engine::Behaviour {
public:
    glm::vec4 starInactive{0.80f, 0.78f, 0.74f, 1.0f};
    glm::vec4 starActive{1.0f, 0.79f, 0.25f, 1.0f};
    // Left to right.
    std::vector<engine::Ref<engine::UiImage>> images;

    // Stars 0..starIndex lit, the rest not.
    void StarDownOrEnter(int starIndex);
    // Every star unlit.
    void StarExit(int starIndex);
    // Records the rating and opens the store page.
    void StarClicked(int starIndex);
    void ShowAnimEnd() {}

    // Whether the player has used the prompt on this device.
    static bool Rated();

protected:
    void OnEnable() override;
};

// One star of the prompt: forwards its pointer to the prompt with its own index.
class RateStar : public engine::Behaviour {
public:
    engine::Ref<PleaseRateGameDialog> dialog;
    int index = 0;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;
};

} // namespace rivulet::game
