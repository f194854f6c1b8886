#pragma once
// Brings a chapter's path and stars in, piece by piece (AnimUtils), whenever the carousel
// settles on a chapter: once when the menu opens and after every slide. The pieces of the
// chapter being slid to stay clear until the carousel has stopped, so that nothing flashes
// in before its turn.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::game {

class Chapter;
class ChapterSelector;

class ChapterMenuAppearance : public engine::Behaviour {
public:
    // After the chapters have drawn their buttons and the selector has scaled the carousel.
    static constexpr int kExecutionOrder = 100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    engine::Ref<ChapterSelector> selector;

    void OnChapterSelected(int chapter);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Chapter* ChapterAt(int number) const;
    void PrepareAll();

    int pending_ = -1;
};

} // namespace rivulet::game
