#pragma once
// The design room's panel: every tool of the room (DesignRoom) as a button or field in a
// Dear ImGui window over the board. It is a tool panel (engine/ui/ToolPanels.h), drawn only
// by a window opened with the tool overlay; it adds itself while enabled.
//
// Saving over an existing level asks first: the panel shows the question with Replace and
// Keep, and only Replace writes.

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string>

namespace rivulet::game {

class DesignRoom;

class DesignRoomPanel : public engine::Behaviour {
public:
    // The room whose tools the panel shows; DesignRoom::Instance() when not set.
    DesignRoom* room = nullptr;

    // What a pending confirmation would save.
    enum class Pending { None, Level, Solution };
    Pending pending() const { return pending_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw();
    void DrawBoardTools(DesignRoom& room);
    void DrawBrush(DesignRoom& room);
    void DrawLevel(DesignRoom& room);
    void DrawSaving(DesignRoom& room);
    void DrawConfirmation(DesignRoom& room);

    std::uint64_t panel_ = 0;
    Pending pending_ = Pending::None;
    char folder_[1024] = {};
    bool folderShown_ = false;
};

} // namespace rivulet::game
