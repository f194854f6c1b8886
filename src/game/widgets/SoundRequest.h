#pragma once
// How widgets ask for a sound: by the sound manager's request number. The sound manager
// installs its player when it exists; until then requests are dropped, so every widget
// works silently in a scene without one (tests, the design room).

#include <functional>

namespace rivulet::game::SoundRequest {

// The sound manager's request numbers that widgets use.
inline constexpr int kFirstStar = 11;
inline constexpr int kSecondStar = 12;
inline constexpr int kThirdStar = 13;

using Player = std::function<void(int request)>;

// Replaces the player; an empty one makes requests silent again.
void SetPlayer(Player player);
void Play(int request);

} // namespace rivulet::game::SoundRequest
