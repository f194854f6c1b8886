#pragma once
// The developer's status line: the cloud save's status messages, as they come, in one text
// along the bottom of the window. Built only when asked for (rivulet --status-line), since
// the messages are for whoever develops the game.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>

namespace rivulet::engine {
class UiText;
}

namespace rivulet::game {

class PlayGamesScript;

class UIScript : public engine::Behaviour {
public:
    static UIScript* Instance();
    // Whether the start-up scene builds the line (--status-line); off unless asked for.
    static bool IsWanted();
    static void SetWanted(bool wanted);
    // Builds the line on a canvas of its own in the scene being built.
    static UIScript* Build();

    engine::Ref<engine::UiText> statusTxt;

    void OnDebugMessage(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<PlayGamesScript> cloud_;
};

} // namespace rivulet::game
