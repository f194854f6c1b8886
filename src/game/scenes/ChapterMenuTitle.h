#pragma once
// The menu's heading: "Chapter II" for the chapter the carousel shows, in the current
// language, following every selection and every change of language.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class TextMesh;
}

namespace rivulet::game {

class ChapterSelector;
class LanguageManager;

class ChapterMenuTitle : public engine::Behaviour {
public:
    engine::Ref<ChapterSelector> selector;
    // The text it drives; the one on its object when unset.
    engine::Ref<engine::TextMesh> text;

    void OnChapterSelected(int chapter);
    void OnLanguageChanged(LanguageManager* manager);
    // "Chapter" in the current language, a space and the chapter's numeral.
    static std::string TitleFor(int chapter);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();

    int chapter_ = 0;
    bool subscribed_ = false;
};

} // namespace rivulet::game
