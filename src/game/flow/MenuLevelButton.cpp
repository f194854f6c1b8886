/*
 * Turns a level's saved state into a button's pictures, stars, clickability and pulse, and turns a
 * tap into a level start. State changes go through UpdateState, which stops the pulse, sets the
 * look for the new state and restarts the pulse for an open level. Pointer events then depend on
 * the clickable flag it left behind. The pulse and the shake are separate routines, one writing
 * the scale and the other the position, so they do not disturb each other.
 */
#include "game/flow/MenuLevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Style.h"
#include "game/flow/LevelLoader.h"
#include "game/scenery/SceneryRest.h"
#include "game/widgets/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rivulet::game {
namespace {

// Indexed by debugCounter, whose modulus in OnPointerClick must match the number of entries here.
constexpr LevelStateEnum kDebugCycle[] = {LevelStateEnum::Open, LevelStateEnum::Passed,
                                          LevelStateEnum::OneStar, LevelStateEnum::TwoStars,
                                          LevelStateEnum::ThreeStars};

// Relies on the enum's numeric order: Passed and the star states must stay above the others.
bool IsPassed(LevelStateEnum state) {
    return ToInt(state) >= ToInt(LevelStateEnum::Passed);
}

} // namespace

void MenuLevelButton::Awake() {
    Button3D::Awake();
    // Child 1 is the stars by position, so reordering the children changes what is picked up. With
    // fewer than two children there is no stars renderer and SetStars does nothing.
    if (transform->ChildCount() > 1)
        starsRenderer = transform->GetChild(1)->gameObject->GetComponent<engine::SpriteRenderer>();
    // The pulse multiplies this scale, so a size given to the button after Awake is overwritten
    // once the pulse runs.
    originalScale = transform->LocalScale();
}

void MenuLevelButton::OnEnable() {
    if (buttonState == LevelStateEnum::Open) StartPulseAnimation();
}

void MenuLevelButton::SetSavedState(LevelStateEnum state) {
    if (!IsEnumValue<LevelStateEnum>(ToInt(state))) return;
    SetState(state);
    if (IsPassed(state)) SetStars(ToInt(state));
}

void MenuLevelButton::SetState(LevelStateEnum state) {
    buttonState = state;
    UpdateState();
}

void MenuLevelButton::UpdateState() {
    StopPulseAnimation();
    switch (buttonState) {
    case LevelStateEnum::Open:
        clickable = true;
        // The pressed look borrows the opposite picture: an open button shows the passed one while
        // held, and a passed button the open one.
        ShowLook(LevelStateEnum::Open, GetSprite(LevelStateEnum::Passed), true);
        SetStars(0);
        StartPulseAnimation();
        break;
    case LevelStateEnum::Passed:
    case LevelStateEnum::OneStar:
    case LevelStateEnum::TwoStars:
    case LevelStateEnum::ThreeStars:
        clickable = true;
        ShowLook(LevelStateEnum::Passed, GetSprite(LevelStateEnum::Open), true);
        SetStars(ToInt(buttonState));
        break;
    default:
        clickable = false;
        // The pressed look stays as it was: a locked button is never pressed.
        ShowLook(LevelStateEnum::Locked, nullptr, false);
        SetStars(0);
        break;
    }
}

void MenuLevelButton::ShowLook(LevelStateEnum picture, std::shared_ptr<engine::Sprite> pressedPicture,
                               bool enabledColor) {
    const StyleAsset& style = Style::Instance()->style;
    if (normalRenderer) {
        normalRenderer->SetSprite(GetSprite(picture));
        normalRenderer->SetColor(enabledColor ? style.button3DNormal : style.button3DDisabled);
    }
    // A null picture means leave the pressed look alone, not clear it.
    if (pressedRenderer && pressedPicture) pressedRenderer->SetSprite(std::move(pressedPicture));
}

void MenuLevelButton::SetStars(int count) {
    if (!starsRenderer) return;
    const std::vector<std::string>& names = Style::Instance()->style.starsSprites;
    // Entry 0 is the picture for one star, so a count of 2 reads names[1]. Zero, a negative count
    // or one beyond the list clears the picture.
    if (count <= 0 || static_cast<size_t>(count) > names.size()) {
        starsRenderer->SetSprite(nullptr);
        return;
    }
    starsRenderer->SetSprite(SpriteLibrary::Get(names[static_cast<size_t>(count - 1)]));
}

std::shared_ptr<engine::Sprite> MenuLevelButton::GetSprite(LevelStateEnum state) const {
    const StyleAsset& style = Style::Instance()->style;
    const std::vector<std::string>& names = state == LevelStateEnum::Passed ? style.levelsPassedSprites
                                            : state == LevelStateEnum::Open ? style.levelsNormalSprites
                                                                            : style.levelsLockedSprites;
    const auto level = static_cast<size_t>(levelNumber);
    // The sign is tested first because a negative number turns into a huge size_t. With 12 names,
    // level 11 takes the last one and level 12 falls through to a generated badge.
    if (levelNumber >= 0 && level < names.size()) return SpriteLibrary::Get(names[level]);
    // Past the record's pictures a level still shows its own number in its own state: the
    // game draws the badge of any number, so a chapter is never capped at the record's length.
    return SpriteLibrary::Get(SpriteLibrary::LevelBadgeName(state == LevelStateEnum::Passed ? "passed"
                                                            : state == LevelStateEnum::Open ? "normal"
                                                                                            : "locked",
                                                            std::max(levelNumber, 0)));
}

void MenuLevelButton::StopPulseAnimation() {
    StopRoutine(pulse);
}

void MenuLevelButton::StopOldAndStartNew() {
    ReplaceRoutine(pulse, PulseAnim());
}

engine::Routine MenuLevelButton::PulseAnim() {
    // The curve is copied when the routine starts, so a later change to the style takes effect at
    // the next start of the pulse. A curve whose last key is at 0 ends the routine at once.
    const engine::Curve curve = Style::Instance()->style.buttonPulseCurve;
    const float duration = curve.LastKeyTime();
    for (float progress = 0.0f; progress < duration;) {
        progress += engine::Time::SmoothDeltaTime();
        transform->SetLocalScale(originalScale * curve.Evaluate(progress));
        if (progress >= duration) {
            // Resetting here keeps the loop condition true; otherwise the routine would end after
            // one pulse.
            progress = 0.0f;
            co_await engine::Seconds{kPulseRest};
            // A menu left alone stops beckoning, and begins again when the player is back.
            co_await engine::WaitUntil{[] { return !SceneryRest::AtRest(); }};
        }
        co_await engine::NextFrame{};
    }
}

void MenuLevelButton::OnPointerDown(const engine::PointerEventData&) {
    if (clickable) Press();
}

void MenuLevelButton::OnPointerUp(const engine::PointerEventData&) {
    if (clickable) Release();
}

engine::Routine MenuLevelButton::ShakeAnim() {
    // Starts from the stored position, not the current one, so a tap during a shake restarts it
    // without the button drifting sideways.
    const glm::vec3 place = originalPos;
    for (float elapsed = 0.0f; elapsed < kShakeSeconds;) {
        elapsed += engine::Time::SmoothDeltaTime();
        const float t = std::min(elapsed / kShakeSeconds, 1.0f);
        const float swing = std::sin(t * glm::two_pi<float>() * static_cast<float>(kShakeSwings));
        // The swing shrinks as t grows. At t = 1/12 the sine of three turns is at its first peak,
        // giving 0.12 * 11/12 = 0.11 units; at t = 1 the factor is 0.
        transform->SetLocalPosition(place + glm::vec3(kShakeAmplitude * (1.0f - t) * swing, 0.0f, 0.0f));
        co_await engine::NextFrame{};
    }
    transform->SetLocalPosition(place);
}

void MenuLevelButton::OnPointerClick(const engine::PointerEventData& data) {
    // A locked level says no, visibly; the button itself stays unclickable.
    if (!debug && buttonState == LevelStateEnum::Locked) {
        ReplaceRoutine(shake, ShakeAnim());
        return;
    }
    if (!clickable) return;
    StopPulseAnimation();
    if (debug) {
        // Wraps after the last entry: 4 becomes 0, back to Open. The counter starts at 0, so the
        // first tap shows Passed.
        debugCounter = (debugCounter + 1) % 5;
        buttonState = kDebugCycle[debugCounter];
        UpdateState();
    } else {
        // Cleared before the start request, so a second tap during the delay and fade cannot start
        // the level again.
        clickable = false;
        if (LevelLoader* loader = LevelLoader::Instance())
            loader->StartLevel(transform, chapterNumber, levelNumber);
    }
    Button3D::OnPointerClick(data);
}

} // namespace rivulet::game
