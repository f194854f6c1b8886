#pragma once
// A short message to the player on the start-up scene's overlay, shown for a few seconds
// above whatever scene is loaded (a level that could not be opened, for example).
//
// Sits on an overlay panel of the start-up scene (a canvas group, with the text below
// it); Show() finds it, so callers need no wiring. A new message replaces the one on screen and starts its
// time again.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>

namespace rivulet::engine {
class CanvasGroup;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class PlayerNotice : public engine::Behaviour {
public:
    // Seconds a message stays fully visible, then fades out over kFadeSeconds.
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;

    // Both taken from the object and its children when not set.
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::UiText> text;

    // Shows `message` on the live notice; only logged when there is none.
    static void Show(const std::string& message);
    // The live notice, or null.
    static PlayerNotice* Instance();

    void ShowMessage(const std::string& message);
    // The message on screen; empty when nothing is shown.
    std::string Shown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShowFor(std::string message);
    void SetAlpha(float alpha);

    engine::RoutineHandle showing_;
};

} // namespace rivulet::game
