/*
 * Assembles the folder-choosing panel for cloud saves on a card and wires it to one
 * CloudSavesPanel. Build creates the frame and the panel component first, then adds the text
 * lines, folder rows and buttons, handing the panel the texts and rows it works with. Clicks
 * travel back through callbacks that hold a checked reference to the panel. The finished panel
 * starts inactive and is returned to the caller.
 */
#include "game/scenes/CloudSavesOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/keyboard/PanelFocus.h"
#include "game/progress/CloudSavesPanel.h"
#include "game/progress/FolderBrowser.h"
#include "game/scenes/PanelParts.h"
#include "game/widgets/FitUiText.h"
#include "game/widgets/LocalizedUiText.h"
#include "game/widgets/MenuArt.h"
#include "game/widgets/OverlayElement.h"
#include "game/widgets/SpriteLibrary.h"

#include <functional>

namespace rivulet::game::CloudSavesOverlay {
namespace {

using PanelParts::KeyButton;
using PanelParts::Line;
using PanelParts::Localized;
using PanelParts::PillButton;
using PanelParts::SignButton;

constexpr glm::vec2 kPanelSize{700.0f, 660.0f};
constexpr float kRowWidth = 310.0f;
constexpr float kRowHeight = 42.0f;

void BuildRows(engine::GameObject& panel, CloudSavesPanel& owner) {
    // The click callbacks outlive this call, so they hold a Ref and test it before use instead of
    // keeping the bare reference.
    const engine::Ref<CloudSavesPanel> self = &owner;
    for (int i = 0; i < FolderBrowser::kPerPage; ++i) {
        // Two columns, filled left to right: centres at x = -161 and 161 leave 12 units between
        // them, and y grows by 48 every second index, so row 3 stands at (161, 384).
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kRowWidth * 0.5f + 6.0f);
        const float y = 336.0f + static_cast<float>(i / 2) * (kRowHeight + 6.0f);
        engine::UiText* label = nullptr;
        engine::UiButton* row = PillButton(
            panel, "Folder " + std::to_string(i), {x, y}, {kRowWidth, kRowHeight}, false,
            [self, i] {
                if (self) self->EnterRow(i);
            },
            &label);
        label->alignment = engine::TextAlignment::Left;
        // Both lists grow together, so index i means the same row in each and in EnterRow.
        owner.rows.emplace_back(row);
        owner.rowLabels.emplace_back(label);
    }
}

} // namespace

CloudSavesPanel* Build() {
    engine::World& world = engine::World::Current();
    world.BeginConstruction();
    const PanelParts::Frame frame = PanelParts::Build("Cloud saves panel", kSortOrder, kPanelSize);
    engine::GameObject& root = *frame.root;
    engine::GameObject* card = frame.card;
    auto* panel = root.AddComponent<CloudSavesPanel>();
    const engine::Ref<CloudSavesPanel> self = panel;
    // Turns a panel method into a button callback that does nothing once the panel is gone.
    const auto act = [self](void (CloudSavesPanel::*step)()) {
        return [self, step] {
            if (self) (self.get()->*step)();
        };
    };

    const glm::vec2 wide{620.0f, 0.0f};
    Localized(Line(*card, "Title", 62.0f, wide + glm::vec2(0.0f, 52.0f), 38.0f, MenuArt::kInk), "CloudSaves");
    panel->stateText = Line(*card, "State", 116.0f, wide + glm::vec2(0.0f, 56.0f), 23.0f, MenuArt::kInk);
    panel->lastSyncText =
        Line(*card, "Last sync", 160.0f, wide + glm::vec2(0.0f, 30.0f), 20.0f, MenuArt::kMutedInk);
    panel->attentionText =
        Line(*card, "Attention", 198.0f, wide + glm::vec2(0.0f, 44.0f), 19.0f, MenuArt::kCoral);
    Localized(Line(*card, "Choose", 242.0f, wide + glm::vec2(0.0f, 34.0f), 20.0f, MenuArt::kMutedInk),
              "CloudChooseFolder");
    // Anchored to the card's top edge, so the offset down is negative, unlike the y values given
    // to Line.
    engine::GameObject* field =
        OverlayElement("Folder", *card, {0.5f, 1.0f}, {640.0f, 44.0f}, {0.0f, -284.0f});
    field->AddComponent<engine::UiImage>()->SetSprite(SpriteLibrary::Get("ui_field"));
    panel->folderText =
        OverlayText(*OverlayElement("Path", *field, {0.5f, 0.5f}, {610.0f, 40.0f}, {}), 19.0f, MenuArt::kInk);
    // A long path stays on one line, since the field is only 44 units high.
    panel->folderText->wrap = false;

    BuildRows(*card, *panel);

    constexpr float kNavigationY = 538.0f;
    KeyButton(*card, "CloudUp", {-252.0f, kNavigationY}, 120.0f, false, act(&CloudSavesPanel::Up));
    KeyButton(*card, "CloudHome", {-124.0f, kNavigationY}, 120.0f, false, act(&CloudSavesPanel::Home));
    panel->pageText = Line(*card, "Page", kNavigationY, {170.0f, 40.0f}, 19.0f, MenuArt::kMutedInk, 58.0f);
    SignButton(*card, "Previous page", "‹", {182.0f, kNavigationY}, 64.0f,
               act(&CloudSavesPanel::PreviousPage));
    SignButton(*card, "Next page", "›", {256.0f, kNavigationY}, 64.0f, act(&CloudSavesPanel::NextPage));

    constexpr float kActionsY = 604.0f;
    // Centres and widths leave 6 units between neighbours: this button ends at -206 + 110 = -96
    // and the next begins at 20 - 110 = -90.
    KeyButton(*card, "CloudUseFolder", {-206.0f, kActionsY}, 220.0f, true,
              act(&CloudSavesPanel::UseThisFolder));
    KeyButton(*card, "CloudThisComputerOnly", {20.0f, kActionsY}, 220.0f, false,
              act(&CloudSavesPanel::ThisComputerOnly));
    KeyButton(*card, "CloudSyncNow", {222.0f, kActionsY}, 172.0f, false, act(&CloudSavesPanel::SyncNow));
    SignButton(*card, "Close", "×", {300.0f, 44.0f}, 52.0f, act(&CloudSavesPanel::Close));

    auto* keys = root.AddComponent<PanelFocus>();
    keys->onBack = act(&CloudSavesPanel::Close);
    // Hidden only once everything is attached, and before construction ends, so the scene starts
    // with the panel closed.
    root.SetActive(false);
    world.EndConstruction();
    return panel;
}

} // namespace rivulet::game::CloudSavesOverlay
