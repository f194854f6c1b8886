#pragma once
// The menu's content as the menu scene builds it, seen by the widget world's camera: a
// chapter list of `chapters` chapters of `levels` levels, the progress given, and the
// level loader and progress model the menu reads.

#include "game/widgets/WidgetWorld.h"

#include "engine/core/Transform.h"
#include "game/core/ChaptersAsset.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/ChapterMenu.h"

#include <optional>

namespace rivulet::testing {

class ChapterMenuWorld : public WidgetWorld {
public:
    explicit ChapterMenuWorld(int chapters = 5, int levels = 5,
                              std::optional<game::ChaptersList> progress = {}, int currentChapter = 0) {
        for (int i = 0; i < chapters; ++i)
            asset.Chapters.push_back({"Chapter " + std::to_string(i), levels, glm::vec3(0.0f)});
        engine::GameObject* flow = engine::GameObject::Create("Flow");
        saves = flow->AddComponent<game::SaveManager>();
        loader = flow->AddComponent<game::LevelLoader>();
        loader->chaptersAsset = asset;
        game::SaveManager::Links links;
        links.totalChaptersCount = [this] { return loader->TotalChaptersCount(); };
        saves->SetLinks(links);
        saves->SetChaptersData(std::move(progress));
        saves->SetCurrentChapterNum(currentChapter);
        menu = game::ChapterMenu::Build(
            asset, game::ChapterMenu::ViewFrom(camera->transform->Position(), camera->transform->Rotation()));
        Step();
    }

    glm::vec2 PixelOf(const engine::Component* component) const {
        return WidgetWorld::PixelOf(component->transform->Position());
    }

    game::ChaptersAsset asset;
    game::SaveManager* saves = nullptr;
    game::LevelLoader* loader = nullptr;
    game::ChapterMenu::Parts menu;
};

} // namespace rivulet::testing
