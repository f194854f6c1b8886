/*
 * Gives the menu a CameraFrame whose describe callback lists, for a picture size in pixels, the
 * shapes to hold in view and the areas to keep clear. Build collects weak references to the menu's
 * parts in a Held, and the callback carries its own copy. Each call works the description out anew
 * from the current chapter and transforms, so nothing has to be updated by hand. A chapter
 * selection merely tells the frame that its description has changed.
 */
#include "game/scenes/MenuFrame.h"

#include "engine/core/GameObject.h"
#include "game/camera/CameraFrame.h"
#include "game/camera/CameraMan.h"
#include "game/flow/ChangeChapterButton.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterIndicators.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/MenuLevelButton.h"
#include "game/scenes/ChapterMenu.h"
#include "game/scenes/PinnedArea.h"
#include "game/widgets/MenuButtons.h"
#include "game/widgets/ViewAnchor.h"

#include <vector>

namespace rivulet::game::MenuFrame {
namespace {

// Wider than any view: a pinned control's band runs across the whole picture.
constexpr float kAcross = 1e4f;

// What the frame reads, held weakly: it lives as long as the menu scene they are in.
struct Held {
    engine::Ref<engine::GameObject> root;
    engine::Ref<ChapterSelector> selector;
    // Indexed by ChapterSelector::chapter. A chapter that is gone stays as an empty entry, since
    // taking it out would shift the numbers of those after it.
    std::vector<engine::Ref<Chapter>> chapters;
    engine::Ref<ViewAnchor> heading, buttonRow, indicatorRow, prevArrow, nextArrow;
};

// Looks exactly one level up, at the part's direct parent. With no part, no parent or no anchor
// there the result is null, and AddPinnedControls then leaves that control out.
ViewAnchor* AnchorAbove(const engine::Component* part) {
    const engine::Transform* parent = part ? part->transform->Parent() : nullptr;
    return parent ? parent->gameObject->GetComponent<ViewAnchor>() : nullptr;
}

// Each level button of the chapter shown, where it stands once that chapter has slid into
// the middle of the view.
void AddLevelButtons(const Held& held, FrameSpec& spec) {
    const ChapterSelector* selector = held.selector.get();
    const engine::GameObject* root = held.root.get();
    if (!selector || !root) return;
    // A negative chapter turns into a huge number here, so the single range check below catches it
    // too.
    const auto chapter = static_cast<size_t>(selector->chapter);
    if (chapter >= held.chapters.size() || !held.chapters[chapter]) return;
    const Chapter& shown = *held.chapters[chapter];
    // The way the chapter still has to slide. With the root at x = 0 and the chapter at x = 20
    // this is -20, and a button now at x = 23 counts as standing at x = 3, even in mid-slide.
    const glm::vec3 toRest = root->transform.Position() - shown.transform->Position();
    for (const engine::Ref<MenuLevelButton>& heldButton : shown.levelButtons) {
        const MenuLevelButton* button = heldButton.get();
        if (!button) continue;
        const glm::mat4 place = button->transform->LocalToWorldMatrix();
        std::vector<glm::vec3>& shape = spec.shapes.emplace_back();
        // The first two corners are diagonal opposites, so the points are not in order round the
        // edge.
        for (const glm::vec2 corner :
             {ChapterMenu::kLevelButtonMin, ChapterMenu::kLevelButtonMax,
              glm::vec2(ChapterMenu::kLevelButtonMin.x, ChapterMenu::kLevelButtonMax.y),
              glm::vec2(ChapterMenu::kLevelButtonMax.x, ChapterMenu::kLevelButtonMin.y)})
            shape.push_back(glm::vec3(place * glm::vec4(corner, 0.0f, 1.0f)) + toRest);
    }
}

void AddPinnedControls(const Held& held, glm::ivec2 pixels, FrameSpec& spec) {
    const float radius = ChapterMenu::kControlRadius;
    // Rows block their height across the whole picture, so that nothing is fitted beside them; the
    // arrows below block only a square of their own size.
    const auto band = [&](const ViewAnchor* anchor, float halfHeight) {
        if (anchor)
            spec.keepClear.push_back(
                PinnedArea(*anchor, pixels, {-kAcross, -halfHeight}, {kAcross, halfHeight}));
    };
    band(held.heading.get(), ChapterMenu::kHeadingHalfHeight);
    band(held.buttonRow.get(), radius);
    band(held.indicatorRow.get(), radius);
    for (const ViewAnchor* arrow : {held.prevArrow.get(), held.nextArrow.get()})
        if (arrow)
            spec.keepClear.push_back(PinnedArea(*arrow, pixels, glm::vec2(-radius), glm::vec2(radius)));
}

FrameSpec Describe(const Held& held, glm::ivec2 pixels) {
    FrameSpec spec;
    AddLevelButtons(held, spec);
    AddPinnedControls(held, pixels, spec);
    return spec;
}

} // namespace

CameraFrame* Build(const ChapterMenu::Parts& menu) {
    engine::GameObject* object = engine::GameObject::Create("Camera frame");
    auto* frame = object->AddComponent<CameraFrame>();
    frame->situationSize = CameraMan::kMenuSize;
    Held held;
    held.root = menu.root;
    held.selector = menu.selector;
    for (Chapter* chapter : menu.chapterList)
        held.chapters.emplace_back(chapter);
    held.heading = menu.heading;
    held.buttonRow = AnchorAbove(menu.buttons);
    held.indicatorRow = AnchorAbove(menu.indicators);
    held.prevArrow = AnchorAbove(menu.prevButton);
    held.nextArrow = AnchorAbove(menu.nextButton);
    // Held is copied into the callback because the local one ends with this function.
    frame->describe = [held](glm::ivec2 pixels) { return Describe(held, pixels); };
    // Another chapter's path comes to the middle.
    if (menu.selector)
        menu.selector->ChapterSelectEvent.Subscribe([fitted = engine::Ref<CameraFrame>(frame)](int) {
            // The event may outlive the frame, hence the weak reference. The chapter number passed
            // is ignored: AddLevelButtons reads it from the selector.
            if (CameraFrame* shown = fitted.get()) shown->Changed();
        });
    return frame;
}

} // namespace rivulet::game::MenuFrame
