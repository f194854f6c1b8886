#pragma once
// The chapters of the menu, on the carousel's root object. Redraws every chapter's level
// buttons when the cloud copy of the progress has replaced the local one while the menu
// is open.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <vector>

namespace rivulet::game {

class Chapter;
class ChapterSelector;
class PlayGamesScript;

class Chapters : public engine::Behaviour {
public:
    // Every chapter below this object, collected when it is created.
    std::vector<engine::Ref<Chapter>> chapters;
    // The selector on the same object.
    engine::Ref<ChapterSelector> chapterSelector;

    void UpdateChapters();
    // The cloud save's "progress adopted" signal.
    void OnDataSavedLocal() { UpdateChapters(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<PlayGamesScript> cloud_;
};

} // namespace rivulet::game
