/*
 * Supplies the camera with what it has to fit: point sets that must be in view and screen areas
 * the board must keep out of. Build puts a CameraFrame and a board follower on one object; the
 * frame asks for a description through its callback, giving the picture's size, and the follower
 * tells it when a new board makes the last answer stale. Describe reads the board, panel and
 * overlay as they are at the call, so nothing is cached here between levels.
 */
#include "game/scenes/LevelFrame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "game/board/BoardManager.h"
#include "game/camera/CameraFrame.h"
#include "game/camera/CameraMan.h"
#include "game/hud/ModePanel.h"
#include "game/scenes/BoardBounds.h"
#include "game/scenes/FollowsBoard.h"
#include "game/scenes/LevelOverlay.h"
#include "game/scenes/PinnedArea.h"
#include "game/widgets/BackButton.h"
#include "game/widgets/ViewAnchor.h"

#include <vector>

namespace rivulet::game::LevelFrame {
namespace {

// Tells the frame of every board built.
class FrameFollowsBoard : public FollowsBoard {
public:
    engine::Ref<CameraFrame> frame;

protected:
    void OnBoardBuilt() override {
        if (CameraFrame* fitted = frame.get()) fitted->Changed();
    }
};

// Where an overlay element directly under `canvas` lands on a picture of `pixels`.
ScreenArea AreaOf(const engine::Canvas& canvas, const engine::GameObject& element, glm::ivec2 pixels) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect) return {};
    const glm::vec2 screen(pixels);
    // The element is placed in the canvas's root rectangle for this picture, and dividing by the
    // picture's size turns the result into fractions: an edge at 480 of 1920 pixels becomes 0.25.
    const engine::OverlayRect placed = canvas.ToScreen(rect->Place(canvas.RootRect(screen)), screen);
    return {placed.min / screen, placed.max / screen};
}

// What the frame reads, held weakly: it lives as long as the scene they are in.
struct Held {
    engine::Ref<BoardManager> board;
    engine::Ref<ModePanel> panel;
    engine::Ref<engine::Canvas> controls;
    std::vector<engine::Ref<engine::GameObject>> keptClear; // overlay elements over the view
};

FrameSpec Describe(const Held& held, glm::ivec2 pixels) {
    const BoardManager* board = held.board.get();
    const ModePanel* panel = held.panel.get();
    FrameSpec spec;
    // Without a built level there are no bounds to take, so the description stays empty.
    if (!board || !board->level()) return spec;
    const auto corners = BoardBounds::Of(*board).Corners();
    spec.shapes.emplace_back(corners.begin(), corners.end());
    const ViewAnchor* pinned = panel ? panel->GetComponent<ViewAnchor>() : nullptr;
    // The anchor has a separate switch for each window shape, and only the one for this picture
    // counts.
    const bool pinnedHere = pinned && (pinned->TallFor(pixels) ? pinned->pinTall : pinned->pinWide);
    if (panel && !pinnedHere) {
        const auto face = ModePanel::CornersBeside(*board);
        spec.shapes.emplace_back(face.begin(), face.end());
    }
    // A pinned panel takes room from the view instead of asking to be in it, so a panel is counted
    // either here or among the shapes, not in both.
    if (pinnedHere)
        spec.keepClear.push_back(PinnedArea(*pinned, pixels, ModePanel::kFaceMin, ModePanel::kFaceMax));
    // Elements that no longer exist are passed over.
    if (const engine::Canvas* canvas = held.controls.get())
        for (const engine::Ref<engine::GameObject>& element : held.keptClear)
            if (const engine::GameObject* shown = element.get())
                spec.keepClear.push_back(AreaOf(*canvas, *shown, pixels));
    return spec;
}

} // namespace

CameraFrame* Build(BoardManager& board, const LevelOverlay::Parts& overlay, ModePanel* panel) {
    engine::GameObject* object = engine::GameObject::Create("Camera frame");
    auto* frame = object->AddComponent<CameraFrame>();
    frame->situationSize = CameraMan::kLevelSize;
    Held held{&board, panel, overlay.controls, {}};
    // Kept clear whether shown or not, so the board does not move as they come and go.
    if (overlay.backButton) held.keptClear.emplace_back(overlay.backButton->gameObject);
    if (overlay.undoButton) held.keptClear.emplace_back(overlay.undoButton->gameObject);
    if (overlay.hintButton) held.keptClear.emplace_back(overlay.hintButton->gameObject);
    if (overlay.levelLine) held.keptClear.emplace_back(overlay.levelLine);
    // The callback outlives this call, so it keeps its own copy of the weak references.
    frame->describe = [held](glm::ivec2 pixels) { return Describe(held, pixels); };
    auto* follower = object->AddComponent<FrameFollowsBoard>();
    follower->board = &board;
    follower->frame = frame;
    return frame;
}

} // namespace rivulet::game::LevelFrame
