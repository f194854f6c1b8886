/*
 * Gives its own object a slab mesh sized to the current board and the channels' shared material.
 * The filter and renderer are added by the first fit that lacks them and reused by later ones, so
 * refitting only swaps the mesh.
 */
#include "game/scenes/BoardPlinth.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardManager.h"
#include "game/scenes/BoardMaterials.h"
#include "game/scenes/ModelsDecor.h"
#include "game/scenes/PieceGeometry.h"

namespace rivulet::game {

void BoardPlinth::Fit() {
    if (!board) return;
    const glm::vec3 shift = board->alignmentIncVector();
    const float reach = PieceGeometry::kHalfCell + kOverhang;
    // The border ring's cells sit one step outside the board: with 5 columns and no shift, x runs
    // from -1 - reach to 5 + reach.
    const glm::vec2 min{-1.0f - shift.x - reach, -1.0f - shift.z - reach};
    const glm::vec2 max{static_cast<float>(board->columns) - shift.x + reach,
                        static_cast<float>(board->rows) - shift.z + reach};
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject->AddComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject->AddComponent<engine::MeshRenderer>();
    filter->SetSharedMesh(ModelsDecor::Plinth(min, max, kDepth));
    renderer->SetSharedMaterial(BoardMaterials::Channels());
}

} // namespace rivulet::game
