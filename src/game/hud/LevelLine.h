#pragma once
// The line that names the level being played ("I - Level 3") along the bottom of the screen:
// in the current language, gone when the level ends (the end-of-level dialog names it
// itself) and back with a restart.
//
// The overlay that holds the text puts this component beside it.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class UiText;
}

namespace rivulet::game {

class GameManager;
class LanguageManager;

class LevelLine : public engine::Behaviour {
public:
    // The text it fills in; the one on its object when unset.
    engine::Ref<engine::UiText> text;

    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnChangeLanguage(LanguageManager* manager);
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void SetShown(bool shown);

    engine::Ref<GameManager> session_;
    bool listeningToLanguage_ = false;
};

} // namespace rivulet::game
