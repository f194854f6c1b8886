#pragma once
// The carousel's previous and next arrows. An arrow that would leave the chapter range
// shows the disabled colour and ignores the pointer.

#include "engine/core/Object.h"
#include "game/widgets/Button3D.h"

namespace rivulet::game {

class ChapterSelector;

enum class ChangeChapterButtonType : int { Next = 1, Prev = -1 };

class ChangeChapterButton : public Button3D {
public:
    ChangeChapterButtonType buttonType = ChangeChapterButtonType::Next;
    engine::Ref<ChapterSelector> chapterSelector;

    // Enabled unless the selector shows the first chapter (Prev) or the last one (Next).
    void UpdateButtonState();
    // Stop any press, rest in place in the normal (or disabled) colour, (not) clickable.
    void Enable();
    void Disable();

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

private:
    void Rest(bool enabled);
};

} // namespace rivulet::game
