#pragma once
// Keeps an overlay text on one line inside its element: the font size is `maxSize` when
// the text fits, otherwise the largest size down to `minSize` at which it does. A text too
// long even at `minSize` wraps at that size. Titles that change with the language (a
// German title runs longer than the English one) keep their place this way.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>

namespace rivulet::engine {
class UiText;
}

namespace rivulet::game {

class FitUiText : public engine::Behaviour {
public:
    float maxSize = 46.0f;
    float minSize = 30.0f;
    // The text it sizes; the one on its object when unset.
    engine::Ref<engine::UiText> text;

    // Sizes the text for its current content now.
    void Fit();

protected:
    void Awake() override;
    // Before the canvas paints, after whoever changed the text this frame.
    void LateUpdate() override;

private:
    std::string fitted_;
    float fittedWidth_ = -1.0f;
};

} // namespace rivulet::game
