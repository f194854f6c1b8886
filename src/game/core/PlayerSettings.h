#pragma once
// The player's choices of how the game shows itself, kept as persistent keys (1 on, 0 off;
// a missing key is off) and read where they act, so a change takes effect at the next read.
// Changed is raised after each change, for looks that are made once (the water's material)
// to follow at once.
//
//   ReducedMotion    pieces turn without lifting, fades take a third of their time, and no
//                    particles burst (a turn's dust, the win's confetti, the hint's sparkles)
//   ColourBlindSafe  water is dark and striped, so the channels that hold it stand out from
//                    the dry ones by brightness and pattern, not by hue alone
//   Fullscreen       the window fills the screen (F11 switches it too, and is remembered)
//
// Sound and music are the sound manager's, the language the localisation's; analytics and
// reminders keep their own opt-ins.

#include "engine/core/Event.h"

namespace rivulet::game::PlayerSettings {

inline constexpr const char* kReducedMotionKey = "ReducedMotion";
inline constexpr const char* kColourBlindSafeKey = "ColourBlindSafe";
inline constexpr const char* kFullscreenKey = "Fullscreen";

// The share of its time a fade takes with reduced motion.
inline constexpr float kReducedFadeShare = 0.35f;

bool ReducedMotion();
void SetReducedMotion(bool on);
// What fades and camera moves multiply their durations by: 1, or kReducedFadeShare.
float FadeScale();

bool ColourBlindSafe();
void SetColourBlindSafe(bool on);

bool Fullscreen();
// Stores the choice and asks the window for it.
void SetFullscreen(bool on);
// From now on the window's own switches (F11) are remembered too; the window loop's caller
// calls it once.
void RememberWindowSwitches();

engine::Event<>& Changed();

} // namespace rivulet::game::PlayerSettings
