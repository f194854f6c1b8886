#include "game/widgets/Indicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Style.h"

#include <algorithm>

namespace rivulet::game {

void Indicator::Start() {
    originalScale = Pulsing().LocalScale();
}

void Indicator::Pulse() {
    ReplaceRoutine(animation, PulseRoutine());
}

engine::Routine Indicator::PulseRoutine() {
    // Copied so that the routine holds nothing of the tuning record across its waits.
    const StyleAsset& style = Style::Instance()->style;
    const engine::Curve curve = style.indicatorPulseCurve;
    const float duration = style.indicatorPulseDuration;
    if (duration <= 0.0f) {
        // A pulse of no length still lands where a full pulse would.
        Pulsing().SetLocalScale(originalScale * curve.Evaluate(1.0f));
        co_return;
    }
    for (float progress = 0.0f; progress < duration;) {
        progress += engine::Time::SmoothDeltaTime();
        Pulsing().SetLocalScale(originalScale * curve.Evaluate(std::min(progress / duration, 1.0f)));
        co_await engine::NextFrame{};
    }
}

engine::Transform& Indicator::Pulsing() {
    return animObject ? *animObject : *transform;
}

} // namespace rivulet::game
