#pragma once
// The level design room, "demoscene": a level's playfield (board, water, rules) marked as the
// design room, with the room's tools (DesignRoom) and their panel. `rivulet --design-room`
// opens it in a window with the tool overlay; with --level C_L the room starts on that level.

namespace rivulet::engine {
class SceneManager;
}

namespace rivulet::game::DesignRoomScene {

// Registers the builder under Tags::SCENE_GENERATION_ROOM.
void Register(engine::SceneManager& scenes);

} // namespace rivulet::game::DesignRoomScene
