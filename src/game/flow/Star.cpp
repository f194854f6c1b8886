/*
 * Animates a star's appearance and disappearance with one frame-by-frame routine each. Both are
 * kept in the same handle, `animation`, so that a hide takes over from a show still running, and
 * the other way round. Showing switches the image on first, hiding switches it off last.
 */
#include "game/flow/Star.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/audio/SoundManager.h"
#include "game/core/Style.h"

#include <algorithm>

namespace rivulet::game {

void Star::Awake() {
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    if (!image) image = GetComponent<engine::UiImage>();
}

void Star::Show() {
    ReplaceRoutine(animation, ShowRoutine());
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(StarNumber);
}

void Star::Hide() {
    // Stopped before the check below, so a show under way ends even when no fade-out can start.
    StopRoutine(animation);
    if (IsActiveAndEnabled()) animation = StartRoutine(HideRoutine());
}

engine::Routine Star::ShowRoutine() {
    const StyleAsset& style = Style::Instance()->style;
    const engine::Curve fade = style.buttonsCurve;
    const engine::Curve grow = style.starsInCurve;
    const float duration = style.singleStarAnimDuration;
    if (image) image->SetEnabled(true);
    // The clamp on t makes the last step land exactly on the end: with a duration of 0.5 and
    // frames of 0.2, t runs 0.4, 0.8, 1.
    for (float elapsed = 0.0f; elapsed < duration;) {
        elapsed += engine::Time::DeltaTime();
        const float t = std::min(elapsed / duration, 1.0f);
        // The fade curve is read backwards, from 1 down to 0, while the scale curve below runs
        // forwards. Only alpha is clamped, so the scale may overshoot.
        if (image) image->color.w = std::clamp(fade.Evaluate(1.0f - t), 0.0f, 1.0f);
        const float s = grow.Evaluate(t);
        transform->SetLocalScale({s, s, 1.0f});
        co_await engine::NextFrame{};
    }
    if (duration <= 0.0f) {
        // A star of no duration lands at once in its final look.
        if (image) image->color.w = std::clamp(fade.Evaluate(0.0f), 0.0f, 1.0f);
        const float s = grow.Evaluate(1.0f);
        transform->SetLocalScale({s, s, 1.0f});
    }
}

engine::Routine Star::HideRoutine() {
    const float duration = Style::Instance()->style.singleStarAnimDuration;
    for (float elapsed = 0.0f;;) {
        // Tested before the step, so a duration of 0 switches the image off without reaching the
        // division below.
        if (elapsed >= duration) {
            if (image) image->SetEnabled(false);
            co_return;
        }
        elapsed += engine::Time::DeltaTime();
        if (image) image->color.w = std::clamp(1.0f - elapsed / duration, 0.0f, 1.0f);
        co_await engine::NextFrame{};
    }
}

} // namespace rivulet::game
