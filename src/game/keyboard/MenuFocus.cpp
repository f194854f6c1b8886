/*
 * Lets the focus move over the menu's visible 3D buttons. Targets searches the world for buttons
 * each time it is asked and keeps those that pass Pressable and OnScreen, so buttons that slide in
 * or out with their chapter need no registration. The base scope moves among them and presses the
 * focused one, while OnKey adds turning the carousel by page keys. PlaceRing fits the ring to the
 * picture of the focused button.
 */
#include "game/keyboard/MenuFocus.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/ChangeChapterButton.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/MenuLevelButton.h"
#include "game/widgets/Button3D.h"

namespace rivulet::game {
namespace {

// In front of the button, towards the camera, so the ring is never under its picture.
constexpr float kRingLift = 0.05f;

// A button the player can see and press now. A locked level counts: pressed, it says no.
bool Pressable(const Button3D& button) {
    // The normal picture stands for the button's visibility: one that is missing, disabled or less
    // than half opaque rules the button out. The cast on the last line admits level buttons that
    // are not clickable.
    const engine::SpriteRenderer* face = button.normalRenderer.get();
    if (!face || !face->IsActiveAndEnabled() || face->Color().w < 0.5f) return false;
    return button.clickable || dynamic_cast<const MenuLevelButton*>(&button);
}

bool OnScreen(glm::vec3 pixel) {
    const glm::vec2 size = glm::vec2(engine::Screen::Size());
    // The depth test matters because a point behind the camera can still project inside the
    // screen's width and height. The edges themselves count as on screen.
    return pixel.z > 0.0f && pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x <= size.x && pixel.y <= size.y;
}

} // namespace

bool MenuFocus::Live() const {
    return selector && engine::Camera::Main();
}

std::vector<FocusScope::Target> MenuFocus::Targets() const {
    std::vector<Target> targets;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return targets;
    for (Button3D* button : gameObject->GetWorld().FindObjectsOfType<Button3D>()) {
        if (!Pressable(*button)) continue;
        const glm::vec3 pixel = camera->WorldToScreenPoint(button->transform->Position());
        if (OnScreen(pixel)) targets.push_back({button->gameObject, glm::vec2(pixel)});
    }
    return targets;
}

// Takes the first open level, else the first level button, else the first target. An arrow, a
// level that is not open and an open one give 2; without the open one the answer is 1, and with
// arrows alone 0.
int MenuFocus::DefaultTarget(const std::vector<Target>& targets) const {
    int firstLevel = -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        const auto* level = targets[i].object->GetComponent<MenuLevelButton>();
        if (!level) continue;
        if (level->buttonState == LevelStateEnum::Open) return static_cast<int>(i);
        if (firstLevel < 0) firstLevel = static_cast<int>(i);
    }
    return firstLevel >= 0 ? firstLevel : 0;
}

bool MenuFocus::OnKey(const engine::InputSystem::KeyPress& press) {
    ChapterSelector* carousel = selector.get();
    // With Ctrl held the page keys are left unused.
    if (!carousel || press.ctrl) return false;
    if (press.key == engine::Keys::PageDown) {
        carousel->NextChapter();
        return true;
    }
    if (press.key == engine::Keys::PageUp) {
        carousel->PrevChapter();
        return true;
    }
    return false;
}

void MenuFocus::PlaceRing(engine::GameObject* target) {
    const Button3D* button = target ? target->GetComponent<Button3D>() : nullptr;
    const engine::SpriteRenderer* face = button ? button->normalRenderer.get() : nullptr;
    const engine::Camera* camera = engine::Camera::Main();
    if (!face || !face->GetSprite() || !camera) {
        ring_.Hide();
        return;
    }
    // The ring follows the picture's transform, not the button's, since the two may be placed and
    // scaled differently.
    const engine::Transform& placed = face->gameObject->transform;
    // The absolute value keeps the width positive for a mirrored picture: 2 units wide at a scale
    // of -0.5 gives 2 * 0.5 * 1.3 = 1.3.
    const float width = face->GetSprite()->WorldSize().x * std::abs(placed.LossyScale().x) * kRingScale;
    const glm::vec3 towardCamera = glm::normalize(camera->transform->Position() - placed.Position());
    ring_.Show(*gameObject, placed.Position() + towardCamera * kRingLift, placed.Rotation(), width);
}

} // namespace rivulet::game
