#pragma once
// Places the sign of the level's budget mode (turns or water) under this object, once per
// scene start; a Simple level gets the sign that says it has no budget.

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"
#include "game/rules/GameModeManager.h"

namespace rivulet::game {

class GameModeSigns : public engine::Behaviour {
public:
    // After the rules, whose mode it reads when it starts.
    static constexpr int kExecutionOrder = GameModeManager::kExecutionOrder + 10;

    engine::ObjectTemplate stepsSignTemplate;
    engine::ObjectTemplate waterSignTemplate;
    engine::ObjectTemplate unlimitedSignTemplate;

    // Places the current mode's sign at this object's position, keeping the sign template's
    // own rotation, as a child of this object. Needs the session controller and the board
    // builder; without either nothing is placed. Returns the sign, or null.
    engine::GameObject* InstantiateTemplate();

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Start() override { InstantiateTemplate(); }

private:
    const engine::ObjectTemplate* TemplateFor(GameModesEnum mode) const;
};

} // namespace rivulet::game
