/*
 * Animates a two-sprite scene button through one routine slot: a press, release, show or hide
 * replaces whatever was running, so two routines never write the same colours. Awake records the
 * rest position and resting alpha that later transitions return to. In a tap the curve value is
 * the link between the parts: 1 means the resting look at the original position, 0 the pressed
 * look, fully sunk. Showing and hiding leave the curve aside and fade alpha linearly after a
 * delay.
 */
#include "game/widgets/Button3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Style.h"
#include "game/widgets/UserActivity.h"

#include <algorithm>

namespace rivulet::game {
namespace {

glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
    return {color.x, color.y, color.z, alpha};
}

glm::vec4 Mix(glm::vec4 from, glm::vec4 to, float factor) {
    return glm::mix(from, to, std::clamp(factor, 0.0f, 1.0f));
}

} // namespace

void Button3D::Awake() {
    normalRenderer = GetComponent<engine::SpriteRenderer>();
    if (transform->ChildCount() > 0)
        pressedRenderer = transform->GetChild(0)->gameObject->GetComponent<engine::SpriteRenderer>();
    // Presses sink from this stored point, not from the current position, so quick repeated taps
    // can't make the button creep downwards.
    originalPos = transform->LocalPosition();
    if (normalRenderer) restingAlpha_ = normalRenderer->Color().w;
}

void Button3D::OnPointerDown(const engine::PointerEventData&) {
    Press();
}

void Button3D::OnPointerUp(const engine::PointerEventData&) {
    Release();
}

void Button3D::OnPointerClick(const engine::PointerEventData&) {}

void Button3D::Press() {
    UserActivity::Report();
    if (pressedRenderer) pressedRenderer->SetEnabled(true);
    ReplaceRoutine(animation, PressTransition(true));
}

void Button3D::Release() {
    ReplaceRoutine(animation, PressTransition(false));
}

void Button3D::TerminateAnimation() {
    StopRoutine(animation);
}

void Button3D::ShowButton() {
    ReplaceRoutine(animation, VisibilityTransition(true));
    clickable = true;
}

void Button3D::HideButton() {
    ReplaceRoutine(animation, VisibilityTransition(false));
    // The flag drops at the call, while the button is still visible and waiting out its delay or
    // fading.
    clickable = false;
}

engine::Routine Button3D::PressTransition(bool press) {
    // The tuning values are copied before the first wait, so one transition keeps the same values
    // to its end.
    const StyleAsset& style = Style::Instance()->style;
    const engine::Curve curve = style.buttonsCurve;
    const float duration = style.buttonsAnimDuration;
    const glm::vec4 normalColor = style.button3DNormal;
    const glm::vec4 pressedColor = style.button3DPressed;
    const glm::vec3 sunk = originalPos - glm::vec3(0.0f, style.deltaPress, 0.0f);
    const glm::vec4 clear = normalRenderer ? WithAlpha(normalRenderer->Color(), 0.0f) : glm::vec4(0.0f);
    const float end = press ? 1.0f : 2.0f;

    // Time counts in halves of the curve. With a duration of 0.2 and frames of 0.05 a press
    // evaluates 0.25, 0.5, 0.75 and 1, and a release 1.25, 1.5, 1.75 and 2.
    for (float time = press ? 0.0f : 1.0f;;) {
        // A zero duration would never advance; it jumps to the end of the half instead.
        time = duration > 0.0f ? time + engine::Time::SmoothDeltaTime() / duration : end;
        const float a = curve.Evaluate(std::min(time, end));
        if (normalRenderer) normalRenderer->SetColor(Mix(clear, normalColor, a));
        if (pressedRenderer) pressedRenderer->SetColor(Mix(clear, pressedColor, 1.0f - a));
        transform->SetLocalPosition(glm::mix(originalPos, sunk, std::clamp(1.0f - a, 0.0f, 1.0f)));
        if (time >= end) break;
        co_await engine::NextFrame{};
    }
    // A finished press leaves the pressed sprite on, since the button is still held.
    if (!press && pressedRenderer) pressedRenderer->SetEnabled(false);
}

engine::Routine Button3D::VisibilityTransition(bool visible) {
    // The wait comes before the colours are read, so the fade starts from the look at that later
    // moment.
    if (delayVisibilityChange > 0.0f) co_await engine::Seconds{delayVisibilityChange};

    // A finished hide has switched the sprites off, and a fade needs them on to be seen.
    SetRenderersEnabled(true);
    const glm::vec4 normalNow = normalRenderer ? normalRenderer->Color() : glm::vec4(0.0f);
    const glm::vec4 pressedNow = pressedRenderer ? pressedRenderer->Color() : glm::vec4(0.0f);
    glm::vec4 normalFrom = normalNow;
    glm::vec4 normalTo = WithAlpha(normalNow, 0.0f);
    glm::vec4 pressedFrom = pressedNow;
    glm::vec4 pressedTo = WithAlpha(pressedNow, 0.0f);
    if (visible) {
        // Back to the resting alpha, not to the alpha of the moment: after a finished hide
        // that is 0, and the button would come back invisible yet clickable.
        normalFrom = WithAlpha(normalNow, 0.0f);
        normalTo = WithAlpha(normalNow, restingAlpha_);
        // The pressed look only rides along; it stays invisible until a press.
        pressedFrom = WithAlpha(normalNow, 0.0f);
        pressedTo = WithAlpha(pressedNow, 0.0f);
    }
    gameObject->SetActive(true);

    for (float progress = 0.0f; progress < kVisibilityFadeSeconds;) {
        progress += engine::Time::SmoothDeltaTime();
        const float factor = progress / kVisibilityFadeSeconds;
        if (normalRenderer) normalRenderer->SetColor(Mix(normalFrom, normalTo, factor));
        if (pressedRenderer) pressedRenderer->SetColor(Mix(pressedFrom, pressedTo, factor));
        // No wait follows the last step, so a hide disables the sprites in the frame their alpha
        // reaches 0.
        if (progress < kVisibilityFadeSeconds) co_await engine::NextFrame{};
    }
    if (!visible) SetRenderersEnabled(false);
}

void Button3D::SetRenderersEnabled(bool enabled) {
    if (normalRenderer) normalRenderer->SetEnabled(enabled);
    if (pressedRenderer) pressedRenderer->SetEnabled(enabled);
}

} // namespace rivulet::game
