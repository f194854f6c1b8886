#pragma once
// Keeps an overlay text in the current language: the text of `key`, again whenever the
// language changes. A key the language lacks shows the key itself.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>

namespace rivulet::engine {
class UiText;
}

namespace rivulet::game {

class LanguageManager;

class LocalizedUiText : public engine::Behaviour {
public:
    std::string key;
    // The text it drives; the one on its object when unset.
    engine::Ref<engine::UiText> text;

    void OnChangeLanguage(LanguageManager* manager);
    // Shows `newKey` from now on.
    void ChangeKey(std::string newKey);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();

    bool subscribed_ = false;
};

} // namespace rivulet::game
