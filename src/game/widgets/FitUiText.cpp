/*
 * Compares the string and element width with those of the last fit on each LateUpdate, and
 * measures again only when one has changed.
 */
#include "game/widgets/FitUiText.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

#include <algorithm>

namespace rivulet::game {

void FitUiText::Awake() {
    if (!text) text = GetComponent<engine::UiText>();
}

void FitUiText::LateUpdate() {
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    const float width = rect ? rect->sizeDelta.x : 0.0f;
    if (text && (text->text != fitted_ || width != fittedWidth_)) Fit();
}

void FitUiText::Fit() {
    if (!text) return;
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    const std::shared_ptr<const engine::Font> font = text->EffectiveFont();
    fitted_ = text->text;
    fittedWidth_ = rect ? rect->sizeDelta.x : 0.0f;
    if (!font || fittedWidth_ <= 0.0f) return;
    // Steps of two units: small enough not to show, few enough to stay cheap.
    float size = maxSize;
    while (size > minSize && font->Measure(text->text, size).x > fittedWidth_)
        size -= 2.0f;
    // The steps can jump past minSize: from 46 with a minimum of 31, the loop goes from 32 to 30,
    // and this line lifts the result to 31.
    text->fontSize = std::max(size, minSize);
}

} // namespace rivulet::game
