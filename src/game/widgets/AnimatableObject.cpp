/*
 * Fades and moves one sprite or text between its hidden and resting states. Awake records the
 * resting alpha and position; Show and Hide each start a Transition that blends colour and
 * position by one curve value per frame. InitBeforeShow lets a group clear its sprites ahead of
 * their turns.
 */
#include "game/widgets/AnimatableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/Style.h"

#include <algorithm>

namespace rivulet::game {
namespace {

glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
    return {color.x, color.y, color.z, alpha};
}

glm::vec3 WithY(glm::vec3 position, float y) {
    return {position.x, y, position.z};
}

} // namespace

void AnimatableObject::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    textMesh = GetComponent<engine::TextMesh>();
    // Needs the two lookups above, and must run before a transition alters the alpha.
    originalAlpha = CurrentColor().w;
    originalPos = transform->Position();
}

void AnimatableObject::Show() {
    if (gameObject->ActiveInHierarchy()) StartRoutine(Transition(true));
}

void AnimatableObject::Hide() {
    if (gameObject->ActiveInHierarchy()) StartRoutine(Transition(false));
}

void AnimatableObject::InitBeforeShow() {
    if (spriteRenderer) spriteRenderer->SetColor(WithAlpha(spriteRenderer->Color(), 0.0f));
}

engine::Routine AnimatableObject::Transition(bool show) {
    const StyleAsset& style = Style::Instance()->style;
    const engine::Curve curve = show ? style.showCurve : style.hideCurve;
    const glm::vec3 here = transform->Position();
    glm::vec3 from = here;
    // Heights are measured from the resting position, so repeated calls do not drift. With a
    // resting y of 2, a hide goes from the present height to 2.5 and a show from 1.5 to 2.
    glm::vec3 to = WithY(here, originalPos.y + kRise);
    glm::vec4 colorFrom = CurrentColor();
    glm::vec4 colorTo = WithAlpha(colorFrom, 0.0f);
    if (show) {
        SetRenderersEnabled(true);
        from = WithY(here, originalPos.y - kRise);
        to = WithY(here, originalPos.y);
        // A sprite always starts from clear; a text from wherever it stands.
        if (spriteRenderer) colorFrom = WithAlpha(colorFrom, 0.0f);
        colorTo = WithAlpha(colorFrom, originalAlpha);
    }

    for (float time = 0.0f;;) {
        time += engine::Time::SmoothDeltaTime();
        const float v = curve.Evaluate(time / kDuration);
        // The clamp keeps a curve that overshoots from pushing colour or height past the target;
        // the unclamped value decides the end. At 0.4 s the curve is read at 0.5.
        const float factor = std::clamp(v, 0.0f, 1.0f);
        SetColor(glm::mix(colorFrom, colorTo, factor));
        transform->SetPosition(glm::mix(from, to, factor));
        // Past its last key a curve holds its value: one that stops short of 1 is done too.
        if (v >= 1.0f || time / kDuration >= curve.LastKeyTime()) break;
        co_await engine::NextFrame{};
    }
    if (!show) SetRenderersEnabled(false);
}

glm::vec4 AnimatableObject::CurrentColor() const {
    if (spriteRenderer) return spriteRenderer->Color();
    if (textMesh) return textMesh->Color();
    // With neither renderer the resting alpha becomes 1.
    return glm::vec4(1.0f);
}

void AnimatableObject::SetColor(glm::vec4 color) {
    if (spriteRenderer)
        spriteRenderer->SetColor(color);
    else if (textMesh)
        textMesh->SetColor(color);
}

void AnimatableObject::SetRenderersEnabled(bool enabled) {
    if (spriteRenderer) spriteRenderer->SetEnabled(enabled);
    if (textMesh) textMesh->SetEnabled(enabled);
}

} // namespace rivulet::game
