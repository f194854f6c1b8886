/*
 * Turns saved progress into the look of one menu chapter. Awake collects the level buttons, and
 * UpdateLevels gives each one its state from SavedState, then draws the path line that shares its
 * index.
 */
#include "game/flow/Chapter.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Style.h"
#include "game/flow/MenuLevelButton.h"
#include "game/progress/SaveManager.h"
#include "game/widgets/SpriteLibrary.h"

namespace rivulet::game {

void Chapter::Awake() {
    levelButtons.clear();
    for (MenuLevelButton* button : gameObject->GetComponentsInChildren<MenuLevelButton>(true))
        levelButtons.emplace_back(button);
    // Takes the first button's parent as the container; without buttons it is left unset.
    if (!levelButtons.empty()) levelButtonsContainer = levelButtons.front()->gameObject->ParentObject();
}

LevelStateEnum Chapter::SavedState(int chapter, int level) {
    const SaveManager* progress = SaveManager::Instance();
    const LevelsData* data = progress ? progress->GetLevelDataByChapter(chapter) : nullptr;
    if (!data) {
        // Level 0 of chapter 0 opens only when there is no progress at all. Once chapter data
        // exists, a chapter missing from it is locked throughout, its level 0 included.
        const bool noProgressAtAll = !progress || !progress->ChaptersData();
        return noProgressAtAll && chapter == 0 && level == 0 ? LevelStateEnum::Open : LevelStateEnum::Locked;
    }
    if (level < 0 || static_cast<size_t>(level) >= data->LevelsState.size()) return LevelStateEnum::Locked;
    return data->LevelsState[static_cast<size_t>(level)];
}

void Chapter::UpdateLevels() {
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        MenuLevelButton* button = levelButtons[i].get();
        if (!button) continue;
        button->chapterNumber = chapterNumber;
        button->SetSavedState(SavedState(chapterNumber, static_cast<int>(i)));
        // Depends on the order of LevelStateEnum: Passed and every state numbered above it count
        // as passed. It reads the button's state, so it must follow SetSavedState.
        ShowLine(i, ToInt(button->buttonState) >= ToInt(LevelStateEnum::Passed));
    }
}

void Chapter::ShowLine(size_t index, bool passed) {
    if (index >= lineRenderers.size() || !lineRenderers[index]) return;
    const StyleAsset& style = Style::Instance()->style;
    engine::SpriteRenderer& line = *lineRenderers[index];
    const size_t look = passed ? 1 : 0;
    // If the style has no sprite for this look, the line keeps its present one and changes only
    // colour.
    if (look < style.levelLines.size()) line.SetSprite(SpriteLibrary::Get(style.levelLines[look]));
    line.SetColor(passed ? style.button3DNormal : style.button3DDisabled);
}

MenuLevelButton* Chapter::GetLevelButton(int number) const {
    // Searches by levelNumber, which need not equal the position in the list.
    for (const auto& button : levelButtons)
        if (button && button->levelNumber == number) return button.get();
    return nullptr;
}

} // namespace rivulet::game
