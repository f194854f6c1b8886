/*
 * Reads the marks on the piece's exits and switches the spring and the outlet on or off to match,
 * turning each shown one to its end.
 */
#include "game/scenes/BorderEndLook.h"

#include "game/board/AbstractShape.h"
#include "game/board/ModuleConnector.h"

namespace rivulet::game {
namespace {

// Turns `decoration` to stand at the end `exit` is on (it is built at the R180 end).
void FaceEnd(engine::GameObject& decoration, const ModuleConnector& exit) {
    // The sign of the exit's local z picks the end: 0.5 gives a half turn, while zero or less
    // leaves the decoration as built.
    const bool atR0 = exit.transform->LocalPosition().z > 0.0f;
    decoration.transform.SetLocalEulerAngles({0.0f, atR0 ? 180.0f : 0.0f, 0.0f});
}

} // namespace

void BorderEndLook::Start() {
    Dress();
}

void BorderEndLook::Dress() {
    const auto* piece = GetComponent<AbstractShape>();
    if (!piece) return;
    const ModuleConnector* source = nullptr;
    const ModuleConnector* goal = nullptr;
    for (const ModuleConnector* exit : piece->GetExits()) {
        // The first exit with a mark wins, and one exit carrying both marks would show both
        // decorations.
        if (exit->IsStarter && !source) source = exit;
        if (exit->IsFinal && !goal) goal = exit;
    }
    if (spring) {
        spring->SetActive(source != nullptr);
        if (source) FaceEnd(*spring, *source);
    }
    if (outlet) {
        outlet->SetActive(goal != nullptr);
        if (goal) FaceEnd(*outlet, *goal);
    }
}

} // namespace rivulet::game
