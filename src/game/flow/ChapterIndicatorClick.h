#pragma once
// One tappable label of the chapter indicator row: a tap selects its chapter with a
// slide, also when it is already selected (the slide then stays put).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::game {

class ChapterSelector;

class ChapterIndicatorClick : public engine::Behaviour {
public:
    // Set by the selector when it is created.
    engine::Ref<ChapterSelector> chapterSelector;
    int chapterNumber = 0;

    void OnPointerClick(const engine::PointerEventData& data) override;
};

} // namespace rivulet::game
