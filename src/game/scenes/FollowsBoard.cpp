/*
 * A follower holds its subscription to the board's finished event only while enabled, and Start
 * looks once at whatever board is already there.
 */
#include "game/scenes/FollowsBoard.h"

#include "game/board/BoardManager.h"

namespace rivulet::game {

void FollowsBoard::OnEnable() {
    if (BoardManager* target = board.get()) {
        listening_ = target;
        target->BoardLoadingFinishedEvent.Subscribe(this, &FollowsBoard::HeardBoardBuilt);
    }
}

void FollowsBoard::OnDisable() {
    // Unsubscribes from the remembered manager, not from `board`, which may have changed since
    // OnEnable.
    if (BoardManager* target = listening_.get())
        target->BoardLoadingFinishedEvent.Unsubscribe(this, &FollowsBoard::HeardBoardBuilt);
    listening_.Reset();
}

void FollowsBoard::Start() {
    OnBoardBuilt();
}

void FollowsBoard::HeardBoardBuilt() {
    OnBoardBuilt();
}

} // namespace rivulet::game
