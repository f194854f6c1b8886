#include "game/widgets/SoundRequest.h"

#include <utility>

namespace rivulet::game::SoundRequest {
namespace {

Player& Installed() {
    static Player player;
    return player;
}

} // namespace

void SetPlayer(Player player) {
    Installed() = std::move(player);
}

void Play(int request) {
    // Copied first: a player may replace itself while it plays.
    const Player player = Installed();
    if (player) player(request);
}

} // namespace rivulet::game::SoundRequest
