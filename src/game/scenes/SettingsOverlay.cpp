/*
 * Lays out a card of settings rows and wires its buttons to a SettingsPanel component. Build makes
 * the frame first, then a label and a value button for each key, an optional further row for
 * progress files or cloud saves, the status line, the close button and the keyboard focus. The
 * rows enter the panel in the order of the keys, and the finished panel is handed back hidden.
 */
#include "game/scenes/SettingsOverlay.h"

#include "engine/core/FileExchange.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/keyboard/PanelFocus.h"
#include "game/progress/CloudSavesPanel.h"
#include "game/scenes/PanelParts.h"
#include "game/settings/SettingsPanel.h"
#include "game/widgets/FitUiText.h"
#include "game/widgets/MenuArt.h"

#include <array>

namespace rivulet::game::SettingsOverlay {
namespace {

constexpr glm::vec2 kPanelSize{700.0f, 660.0f};
constexpr float kFirstRowY = 130.0f;
constexpr float kRowStep = 54.0f;
constexpr float kLabelX = -122.0f;
constexpr glm::vec2 kLabelSize{352.0f, 44.0f};
constexpr float kValueX = 190.0f;
constexpr glm::vec2 kValueSize{240.0f, PanelParts::kButtonHeight};

// The label keys of the rows, in SettingsPanel::Choice order.
constexpr std::array<const char*, 8> kRowKeys{
    "SettingSound",         "SettingMusic",      "SettingLanguage",  "SettingFullscreen",
    "SettingReducedMotion", "SettingColourSafe", "SettingAnalytics", "SettingReminders"};

// Rows count from 0: the first sits at 130, the last choice at 130 + 7 * 54 = 508 and the optional
// row 8 at 562.
float RowY(size_t row) {
    return kFirstRowY + kRowStep * static_cast<float>(row);
}

engine::UiText* RowLabel(engine::GameObject& card, const char* key, float y) {
    engine::UiText* label =
        PanelParts::Line(card, std::string("Label ") + key, y, kLabelSize, 23.0f, MenuArt::kInk, kLabelX);
    label->alignment = engine::TextAlignment::Left;
    // Kept on one line; the fitter gets 15 to 23 as its range of sizes for longer translations.
    label->wrap = false;
    auto* fit = label->gameObject->AddComponent<FitUiText>();
    fit->maxSize = 23.0f;
    fit->minSize = 15.0f;
    PanelParts::Localized(label, key);
    return label;
}

} // namespace

SettingsPanel* Build(CloudSavesPanel* cloudSaves) {
    engine::World& world = engine::World::Current();
    world.BeginConstruction();
    const PanelParts::Frame frame = PanelParts::Build("Settings panel", kSortOrder, kPanelSize);
    engine::GameObject& card = *frame.card;
    auto* panel = frame.root->AddComponent<SettingsPanel>();
    // The handlers below run long after Build returns, so they hold this Ref and test it before
    // each call.
    const engine::Ref<SettingsPanel> self = panel;

    PanelParts::Localized(PanelParts::Line(card, "Title", 62.0f, {620.0f, 52.0f}, 38.0f, MenuArt::kInk),
                          "Settings");
    for (size_t i = 0; i < kRowKeys.size(); ++i) {
        const float y = RowY(i);
        RowLabel(card, kRowKeys[i], y);
        // The index becomes the choice, so a key put in out of order would make its button change
        // another setting.
        const auto choice = static_cast<SettingsPanel::Choice>(i);
        engine::UiText* value = nullptr;
        engine::UiButton* button = PanelParts::PillButton(
            card, kRowKeys[i], {kValueX, y}, kValueSize, false,
            [self, choice] {
                if (self) self->Change(choice);
            },
            &value);
        panel->rows.push_back({button, button->gameObject->GetComponent<engine::UiImage>(), value});
    }
    // File exchange takes precedence: where it exists, a given cloudSaves gets no row and is not
    // stored in the panel. Both variants use row 8.
    if (engine::FileExchange::Current()) {
        // A platform that hands files to the player keeps no folder for a sync client: the
        // progress moves by file instead.
        const float y = RowY(kRowKeys.size());
        RowLabel(card, "SettingProgressFile", y);
        // Two buttons with a gap of 8 share the width of one: (240 - 8) / 2 = 116 each, centred at
        // 128 and 252.
        constexpr float kHalf = (kValueSize.x - 8.0f) / 2.0f;
        PanelParts::KeyButton(card, "SettingExport", {kValueX - kHalf / 2.0f - 4.0f, y}, kHalf, false,
                              [self] {
                                  if (self) self->ExportProgress();
                              });
        PanelParts::KeyButton(card, "SettingImport", {kValueX + kHalf / 2.0f + 4.0f, y}, kHalf, false,
                              [self] {
                                  if (self) self->ImportProgress();
                              });
    } else if (cloudSaves) {
        const float y = RowY(kRowKeys.size());
        RowLabel(card, "SettingCloudSaves", y);
        PanelParts::KeyButton(card, "SettingOpen", {kValueX, y}, kValueSize.x, false, [self] {
            if (self) self->OpenCloudSaves();
        });
        panel->cloudSaves = cloudSaves;
    }
    // Row 9, at 616 - 4 = 612, whether or not row 8 was filled.
    panel->statusText = PanelParts::Line(card, "Status", RowY(kRowKeys.size() + 1) - 4.0f, {620.0f, 40.0f},
                                         19.0f, MenuArt::kCoral);
    PanelParts::SignButton(card, "Close", "×", {300.0f, 44.0f}, 52.0f, [self] {
        if (self) self->Close();
    });

    auto* keys = frame.root->AddComponent<PanelFocus>();
    keys->preferred = panel->rows.front().button;
    keys->onBack = [self] {
        if (self) self->Close();
    };
    frame.root->SetActive(false);
    world.EndConstruction();
    return panel;
}

} // namespace rivulet::game::SettingsOverlay
