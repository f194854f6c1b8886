#pragma once
// One of the game-over dialog's three stars: it pops in (fading in over the tuning
// record's buttonsCurve and growing over starsInCurve) with its own sound, and fades out
// when the dialog goes away. Each keeps one routine; a show or hide replaces it.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/audio/AudioClipEnum.h"

namespace rivulet::engine {
class RectTransform;
class UiImage;
} // namespace rivulet::engine

namespace rivulet::game {

class Star : public engine::Behaviour {
public:
    // Taken from the star's own object when it wakes, unless set before.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::UiImage> image;
    // The sound played when the star appears.
    AudioClipEnum StarNumber = AudioClipEnum::FirstStar;
    engine::RoutineHandle animation;

    // Shows the star and plays its sound.
    void Show();
    // Fades the star out; nothing while the star is inactive or disabled.
    void Hide();

protected:
    void Awake() override;

private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
};

} // namespace rivulet::game
