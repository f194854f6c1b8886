#pragma once
// The short "commercial break" overlay shown while an interstitial comes up: a text and a
// few images. Shown, it plays its animation (when it has one) and hides itself after
// kShowSeconds; without an animation it stays until hidden. Hidden, it rests at its
// animation's first frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <vector>

namespace rivulet::engine {
class Animation;
class UiImage;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class CommercialBreak : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 4.0f;

    // Each on an object of its own below this one.
    engine::Ref<engine::UiText> text;
    std::vector<engine::Ref<engine::UiImage>> images;
    // Optional.
    engine::Ref<engine::Animation> animation;

    void Show();
    void Hide();
    // The text's and the images' objects on or off.
    void SetActive(bool active);
    void SampleFirstFrame();
    bool IsShown() const;

protected:
    void Start() override;

private:
    engine::Routine HideAfterShowing();

    engine::RoutineHandle hiding_;
};

} // namespace rivulet::game
