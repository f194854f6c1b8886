/*
 * Puts the shared chapter materials on its object's mesh renderer at start, and does nothing
 * without one.
 */
#include "game/scenes/ChapterMenuMaterials.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"

namespace rivulet::game {

void ChapterMenuMaterials::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    const StyleAsset& style = Style::Instance()->style;
    // Order matters: the island body puts its grass in sub-mesh 0 and its earth in 1.
    renderer->SetSharedMaterials({MaterialLibrary::Get(style.chaptersMatTop),
                                  MaterialLibrary::Get(style.chaptersMatBottom),
                                  MaterialLibrary::Get(kSceneryMaterial)});
}

} // namespace rivulet::game
