#pragma once
// One chapter of the menu: turns the chapter's progress into the state of each of its
// level buttons and the look of the path lines between them.
//
// Without any progress, level 0 of chapter 0 is open and everything else is locked; a
// chapter without a progress entry is all locked; in a chapter with an entry, a level past
// its end is locked. Path line i leads to level button i: it shows the passed line in the
// normal colour once that level is passed, the other line in the disabled colour before.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

#include <vector>

namespace rivulet::engine {
class GameObject;
class SpriteRenderer;
} // namespace rivulet::engine

namespace rivulet::game {

class MenuLevelButton;

class Chapter : public engine::Behaviour {
public:
    int chapterNumber = 0;
    // Every level button below the chapter, in hierarchy order: index i is level i.
    // Collected when the chapter is created.
    std::vector<engine::Ref<MenuLevelButton>> levelButtons;
    engine::Ref<engine::GameObject> levelButtonsContainer;
    // Set by the builder; line i belongs to level button i.
    std::vector<engine::Ref<engine::SpriteRenderer>> lineRenderers;

    // Redraws buttons and lines from the progress.
    void UpdateLevels();
    // The button whose levelNumber is `number`, or null.
    MenuLevelButton* GetLevelButton(int number) const;
    // The state the progress gives level `level` of chapter `chapter`.
    static LevelStateEnum SavedState(int chapter, int level);

protected:
    void Awake() override;
    void Start() override { UpdateLevels(); }

private:
    void ShowLine(size_t index, bool passed);
};

} // namespace rivulet::game
