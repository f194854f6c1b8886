#pragma once
// One level's 3D button in the menu. It shows the level's state from the progress: a
// locked level shows the locked picture in the disabled colour and ignores the pointer;
// the open level (the next one to play) pulses, with a two-second rest between pulses and
// none while the game is left alone (SceneryRest); a passed level shows the passed picture
// and its stars (child 1's sprite). A tap on an open or passed level starts it through the
// level loader, once: the button stays unclickable until the menu is left. A tap on a
// locked level shakes the button, a short no, and starts nothing.
//
// Pictures are looked up by the names in the tuning record (SpriteLibrary); a level
// number past the end of the picture lists shows the last open picture in every state.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"
#include "game/widgets/Button3D.h"

#include <glm/glm.hpp>
#include <memory>

namespace rivulet::engine {
class Sprite;
class SpriteRenderer;
} // namespace rivulet::engine

namespace rivulet::game {

class MenuLevelButton : public Button3D {
public:
    // Test mode: a tap cycles the shown state instead of starting the level.
    bool debug = false;
    int debugCounter = 0;
    // Set by the chapter; the level from 0 within it.
    int chapterNumber = 0;
    int levelNumber = 0;
    LevelStateEnum buttonState = LevelStateEnum::Locked;
    engine::Ref<engine::SpriteRenderer> starsRenderer;
    glm::vec3 originalScale{1.0f};
    // The running pulse, and the shake of a tap on a locked level.
    engine::RoutineHandle pulse;
    engine::RoutineHandle shake;

    // Takes a state from the progress; a value outside LevelStateEnum is ignored.
    void SetSavedState(LevelStateEnum state);
    void SetState(LevelStateEnum state);
    void UpdateState();
    // No picture for 0, else the record's entry for that many stars.
    void SetStars(int count);
    // This level's picture for Passed, Open, or anything else (Locked): the record's entry
    // for the level, and past the record's lists the generated badge of the level's number.
    std::shared_ptr<engine::Sprite> GetSprite(LevelStateEnum state) const;

    void StartPulseAnimation() { StopOldAndStartNew(); }
    // The scale stays where the pulse left it.
    void StopPulseAnimation();
    void StopOldAndStartNew();
    engine::Routine PulseAnim();
    // Sideways, a few times and dying away, back exactly where the button stands.
    engine::Routine ShakeAnim();

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    static constexpr float kPulseRest = 2.0f;
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kShakeAmplitude = 0.12f; // world units
    static constexpr int kShakeSwings = 3;

protected:
    void Awake() override;
    // Deactivation stops routines: an open level that comes back into view pulses again.
    void OnEnable() override;

private:
    void ShowLook(LevelStateEnum picture, std::shared_ptr<engine::Sprite> pressedPicture, bool enabledColor);
};

} // namespace rivulet::game
