/*
 * Takes the filter, renderer and shared mesh on waking; restoring gives the filter that mesh back,
 * and does nothing if either is missing.
 */
#include "game/board/ShapeMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace rivulet::game {

void ShapeMesh::Awake() {
    meshFilter = GetComponent<engine::MeshFilter>();
    meshRenderer = GetComponent<engine::MeshRenderer>();
    if (meshFilter) mesh = meshFilter->SharedMesh();
}

void ShapeMesh::RestoreOriginalMesh() {
    if (meshFilter && mesh) meshFilter->SetSharedMesh(mesh);
}

} // namespace rivulet::game
