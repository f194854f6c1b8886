/*
 * Draws the design room's tools as a Dear ImGui window and passes each click or edit straight to
 * the DesignRoom. The panel registers a draw callback while enabled; Draw then picks the room and
 * runs the section methods in order, each reading the room's fields and writing them back in the
 * same call. What the panel keeps for itself is the text of the folder field and pending_, the
 * save that waits for an answer. DrawSaving sets pending_, and DrawConfirmation, called after it,
 * asks the question and clears it.
 */
#include "game/design/DesignRoomPanel.h"

#include "engine/ui/ToolPanels.h"
#include "game/design/DesignRoom.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <imgui.h>

namespace rivulet::game {
namespace {

// The position in this list is the number cast to ShapeTypeEnum in DrawBrush, so the order must
// follow the enum's values.
constexpr std::array<const char*, 10> kPieceNames{"Empty",          "Straight",     "Corner",    "Tee",
                                                  "Straight fixed", "Corner fixed", "Tee fixed", "Watermill",
                                                  "Screw",          "Geyser"};
// Indexed by the value of GameModesEnum in the same way; DrawLevel casts the chosen position back.
constexpr std::array<const char*, 3> kModeNames{"Unlimited", "A budget of turns", "A budget of spilt water"};

// The clamp runs on every draw, not only after an edit, so a value set elsewhere is also brought
// into range: 250 columns become 100 as soon as the section is drawn.
void ClampedInt(const char* label, int& value, int min, int max) {
    ImGui::InputInt(label, &value);
    value = std::clamp(value, min, max);
}

} // namespace

// The callback holds `this`, so it must be removed before the panel goes away; OnDisable does that
// with the number kept in panel_.
void DesignRoomPanel::OnEnable() {
    panel_ = engine::ToolPanels::Add([this] { Draw(); });
}

void DesignRoomPanel::OnDisable() {
    engine::ToolPanels::Remove(panel_);
    panel_ = 0;
}

void DesignRoomPanel::Draw() {
    DesignRoom* shown = room ? room : DesignRoom::Instance();
    if (!shown) return;
    ImGui::SetNextWindowPos(ImVec2(12.0f, 12.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(400.0f, 0.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Design room")) {
        DrawBoardTools(*shown);
        DrawBrush(*shown);
        DrawLevel(*shown);
        DrawSaving(*shown);
        ImGui::Separator();
        ImGui::TextWrapped("%s", shown->status.c_str());
    }
    // Dear ImGui wants End after every Begin, even when Begin returns false for a collapsed
    // window, so it stands outside the if.
    ImGui::End();
    // Drawn outside the window, so a waiting question stays up when the window or its Save section
    // is folded.
    DrawConfirmation(*shown);
}

void DesignRoomPanel::DrawBoardTools(DesignRoom& room) {
    if (!ImGui::CollapsingHeader("Board", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ClampedInt("Columns", room.columns, 1, 100);
    ClampedInt("Rows", room.rows, 1, 100);
    if (ImGui::Button("Generate")) room.Generate();
    ImGui::SameLine();
    if (ImGui::Button("Clear all")) room.ClearAll();
    if (ImGui::Button("Randomize")) room.Randomize();
    ImGui::SameLine();
    if (ImGui::Button("Normalize")) room.Normalize();
    if (ImGui::Button("Let the water run")) room.RunWater();
    ClampedInt("Scenery at least", room.scatterMin, 0, 50);
    // The lower bound is the minimum just clamped to 50 or less, so the bounds cannot cross.
    // Raising the minimum to 8 while the maximum is 6 lifts the maximum to 8 in the same draw.
    ClampedInt("Scenery at most", room.scatterMax, room.scatterMin, 50);
    if (ImGui::Button("Scatter scenery")) room.Scatter();
}

void DesignRoomPanel::DrawBrush(DesignRoom& room) {
    if (!ImGui::CollapsingHeader("Clicks", ImGuiTreeNodeFlags_DefaultOpen)) return;
    int tool = room.tool() == DesignRoom::Tool::Paint ? 1 : 0;
    ImGui::RadioButton("Turn pieces", &tool, 0);
    ImGui::SameLine();
    ImGui::RadioButton("Paint cells", &tool, 1);
    const DesignRoom::Tool chosen = tool == 1 ? DesignRoom::Tool::Paint : DesignRoom::Tool::Turn;
    // SetTool is called only on a real change, since this code runs on every draw.
    if (chosen != room.tool()) room.SetTool(chosen);
    int brush = ToInt(room.brush);
    if (ImGui::Combo("Piece", &brush, kPieceNames.data(), static_cast<int>(kPieceNames.size())))
        room.brush = static_cast<ShapeTypeEnum>(brush);
    int role = room.borderRole == LinkTypeEnum::Out ? 1 : 0;
    ImGui::RadioButton("Ring: source", &role, 0);
    ImGui::SameLine();
    ImGui::RadioButton("Ring: outlet", &role, 1);
    room.borderRole = role == 1 ? LinkTypeEnum::Out : LinkTypeEnum::In;
}

void DesignRoomPanel::DrawLevel(DesignRoom& room) {
    if (!ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ClampedInt("Chapter number", room.id.ChapterNum, 0, 999);
    ClampedInt("Level number", room.id.LevelNum, 0, 999);
    int mode = ToInt(room.features.GameMode);
    if (ImGui::Combo("Mode", &mode, kModeNames.data(), static_cast<int>(kModeNames.size())))
        room.features.GameMode = static_cast<GameModesEnum>(mode);
    // Read after the combo, so a newly chosen mode shows its budget at once. The budget of another
    // mode is hidden but keeps its number.
    if (room.features.GameMode == GameModesEnum::LimitedSteps)
        ClampedInt("Turns", room.features.StepsNum, 0, 9999);
    if (room.features.GameMode == GameModesEnum::LimitedWater)
        ClampedInt("Seconds of spill", room.features.WaterNum, 0, 9999);
}

void DesignRoomPanel::DrawSaving(DesignRoom& room) {
    if (!ImGui::CollapsingHeader("Save", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // Copied once, when the section is first drawn open; copying on each draw would overwrite the
    // designer's typing. The limit of one byte less than the buffer keeps its final zero, so a
    // path over 1023 bytes is cut in the field, while room.folder stays whole until the field is
    // edited.
    if (!folderShown_) {
        std::strncpy(folder_, room.folder.string().c_str(), sizeof folder_ - 1);
        folderShown_ = true;
    }
    if (ImGui::InputText("Content folder", folder_, sizeof folder_)) room.folder = folder_;
    if (ImGui::Button("Save solution")) {
        // The first attempt never overwrites. Only NeedsConfirmation raises the question; a
        // finished or refused save leaves pending_ as it was.
        if (room.SaveSolution().status == DesignRoom::SaveStatus::NeedsConfirmation)
            pending_ = Pending::Solution;
    }
    ImGui::SameLine();
    if (ImGui::Button("Save level")) {
        if (room.SaveLevel().status == DesignRoom::SaveStatus::NeedsConfirmation) pending_ = Pending::Level;
    }
    ImGui::SameLine();
    if (ImGui::Button("Load")) room.Load();
}

void DesignRoomPanel::DrawConfirmation(DesignRoom& room) {
    if (pending_ == Pending::None) return;
    const char* title = "Replace?";
    // Called on each draw while a save is pending, so the question cannot be dismissed without an
    // answer: only the two buttons below reset pending_.
    ImGui::OpenPopup(title);
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(room.status.c_str());
    if (ImGui::Button("Replace")) {
        if (pending_ == Pending::Level) room.SaveLevel(true);
        if (pending_ == Pending::Solution) room.SaveSolution(true);
        pending_ = Pending::None;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Keep")) {
        room.status = "nothing was replaced";
        pending_ = Pending::None;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

} // namespace rivulet::game
