#pragma once
// Keeps a 3D text in the current language: the text of `localizedKey`, again whenever
// the language changes.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"

#include <string>

namespace rivulet::game {

class LanguageManager;

class LocalizedTextMesh : public engine::Behaviour {
public:
    std::string localizedKey = "INSERT_KEY_HERE";
    // The 3D text it drives; looked up on the object when not set.
    engine::Ref<engine::TextMesh> textObject;

    void OnChangeLanguage(LanguageManager* manager);
    // Shows `key`'s text, or the key itself when the current language lacks it.
    void ChangeText(const std::string& key);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

} // namespace rivulet::game
