#pragma once
// The base of what a level scene fits to its board (the camera, the plinth): it hears every
// board the BoardManager builds, and looks at the board once when it starts, in case one was
// built before it was listening.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::game {

class BoardManager;

class FollowsBoard : public engine::Behaviour {
public:
    // The board to follow; set when the scene is built, before the component is enabled.
    engine::Ref<BoardManager> board;

protected:
    // A board has been built (or the component has started); `board` may still be null.
    virtual void OnBoardBuilt() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void HeardBoardBuilt();

    engine::Ref<BoardManager> listening_;
};

} // namespace rivulet::game
