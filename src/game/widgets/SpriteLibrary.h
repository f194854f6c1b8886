#pragma once
// Sprites by the names the tuning record and the scene builders use ("level_normal_3",
// "star_2", "ui_restart", …). A name someone registered gives that sprite; otherwise the
// game's own pictures (MenuArt) are drawn on first use and kept, so every lookup of a name
// shares one sprite. An unknown name gives null and is logged once.
//
// Generated names:
//   level_normal_N, level_passed_N, level_locked_N   the badge of level N (from 0)
//   level_line_locked, level_line_passed             path segments
//   star_1, star_2, star_3                           a level's stars
//   chapter_next, chapter_prev (+ "_pressed")        the carousel's arrows
//   chapter_dot                                      behind a chapter indicator
//   sound_on, sound_off (+ "_pressed")               the menu's sound switch
//   rate (+ "_pressed")                              the menu's rate button
//   settings (+ "_pressed")                          the menu's settings button
//   cloud_synced, cloud_local, cloud_attention (+ "_pressed")   the cloud-saves button
//   ui_back, ui_undo, ui_hint, ui_restart, ui_continue, ui_menu, ui_pressed   overlay buttons
//   ui_card, ui_star_slots, ui_star, ui_divider      the game-over dialog
//   ui_rate_star                                     the rating prompt's stars
//   ui_panel, ui_pill, ui_pill_primary, ui_field     the cloud-saves panel
//   hud_turns, hud_water                             the mode indicators' badges
//   focus_ring_round, focus_ring_square              the keyboard's focus in the scene, one unit wide
//   ui_focus_W_H                                     the keyboard's focus on the overlay, around
//                                                    a pill or disc W x H canvas units large

#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace rivulet::game::SpriteLibrary {

// Null for an unknown name.
std::shared_ptr<engine::Sprite> Get(const std::string& name);
void Register(const std::string& name, std::shared_ptr<engine::Sprite> sprite);
// "level_<face>_<level>", the badge of `level` (from 0) for face "normal", "passed" or "locked".
std::string LevelBadgeName(const std::string& face, int level);
// Whether Get would give a sprite.
bool Has(const std::string& name);
// Forgets every sprite (tests).
void Clear();

// World size of the 3D pictures, in units per picture pixel.
inline constexpr float kLevelBadgePixelsPerUnit = 192.0f / 1.45f;
inline constexpr float kArrowPixelsPerUnit = 160.0f / 1.25f;
inline constexpr float kLineLength = 2.0f; // world length of every path line picture
inline constexpr float kLinePixelsPerUnit = 256.0f / kLineLength;
inline constexpr float kHudPixelsPerUnit = 256.0f / 1.9f;
inline constexpr float kFocusRingPixelsPerUnit = 192.0f;
// The name of the overlay focus ring for a target `size` canvas units large.
std::string UiFocusRingName(glm::vec2 size);

} // namespace rivulet::game::SpriteLibrary
