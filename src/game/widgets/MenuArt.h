#pragma once
// The pictures the game draws for itself: level badges with their numbers, star badges,
// path lines, arrow and overlay buttons, the dialog's card and stars, the play overlay's
// badges. One warm pastel palette; every number and letter is drawn with the game's font.
//
// The 3D pictures are mostly light: the renderers tint them with the tuning record's
// button colours (a locked level in button3DDisabled), so the hue comes from the tint.

#include "game/widgets/Picture.h"

namespace rivulet::game::MenuArt {

// ---- palette ----
inline constexpr glm::vec4 kCream{1.0f, 0.98f, 0.94f, 1.0f};
inline constexpr glm::vec4 kInk{0.24f, 0.29f, 0.40f, 1.0f};
inline constexpr glm::vec4 kMutedInk{0.45f, 0.47f, 0.54f, 1.0f};
inline constexpr glm::vec4 kCoral{0.95f, 0.52f, 0.38f, 1.0f};
inline constexpr glm::vec4 kWater{0.31f, 0.64f, 0.90f, 1.0f};
inline constexpr glm::vec4 kStone{0.78f, 0.75f, 0.70f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.79f, 0.25f, 1.0f};
inline constexpr glm::vec4 kGoldEdge{0.86f, 0.52f, 0.13f, 1.0f};
inline constexpr glm::vec4 kShadow{0.16f, 0.20f, 0.30f, 0.30f};

// ---- sizes in pixels, for what is painted only when first drawn ----
inline constexpr glm::ivec2 kLevelBadgeSize{192, 192};
inline constexpr glm::ivec2 kStarsBadgeSize{192, 72};
inline constexpr glm::ivec2 kPathLineSize{256, 40};
// The chapter arrows and the menu's discs (sound, rate, settings, cloud saves).
inline constexpr glm::ivec2 kMenuDiscSize{160, 160};
// The overlay's round buttons, their pressed disc and the indicator dot.
inline constexpr glm::ivec2 kRoundButtonSize{128, 128};
inline constexpr glm::ivec2 kDialogStarSize{160, 160};
inline constexpr glm::ivec2 kRateStarSize{96, 96};
inline constexpr glm::ivec2 kIndicatorBadgeSize{256, 112};

// ---- level buttons ----
enum class LevelFace { Open, Passed, Locked };
// A round badge with the level's number (from 1); a locked one carries a padlock.
Picture LevelBadge(LevelFace face, int number);
// Three stars, `earned` of them filled, the middle one raised.
Picture StarsBadge(int earned);
// A dashed path segment, drawn along x; a passed one in water blue.
Picture PathLine(bool passed);
// The chapter arrow: a chevron pointing right (next) or left, on a disc.
Picture ChapterArrow(bool next, bool pressed);
// The menu's sound switch: a speaker with sound waves (on) or struck out (off), on a disc
// like the arrows'.
Picture SoundButton(bool on, bool pressed);
// The menu's rate button: a star on the same disc.
Picture RateButton(bool pressed);
// The menu's settings button: a cog on the same disc.
Picture SettingsButton(bool pressed);
// The menu's cloud-saves button: a cloud on the same disc, with a badge for the sign-in
// state: a tick while synced to a chosen folder, a dash while kept on this computer only,
// an exclamation mark after a conflict or a failure.
enum class CloudFace { Synced, LocalOnly, Attention };
Picture CloudButton(CloudFace face, bool pressed);
// The soft dark disc behind a chapter indicator's numeral, so light text reads on any
// ground.
Picture IndicatorDot();

// ---- overlay buttons ----
enum class Icon { Back, Undo, Restart, Continue, Menu, Hint };
// A round button face with its icon; the primary one (Continue) is coral with a light icon.
Picture RoundButton(Icon icon);
// The light disc that brightens a pressed round button.
Picture PressedDisc();

// ---- the dialog ----
Picture DialogCard(glm::ivec2 size);
// The three empty star slots the dialog's stars land in.
Picture StarSlots(glm::ivec2 size);
Picture DialogStar();
// A gentle wave line across the card's foot.
Picture Divider(glm::ivec2 size);
// A text button of the panels: a pill, coral for the primary choice; a field for a line of
// text is the same shape, sunk.
enum class PillLook { Plain, Primary, Field };
Picture Pill(glm::ivec2 size, PillLook look);
// A light star of the rating prompt, tinted by its state (lit or not).
Picture RateStar();

// ---- keyboard focus ----
// The ring around what the keyboard's focus rests on: a line of `color` on a light halo, so
// it reads on grass, sand and the panels' cream alike (coral on the board, ink on the menu
// and the panels, whose buttons are coral themselves when chosen or next to play). `size` pixels; the ring
// runs `inset` pixels inside the edge, with corners of `radius` (half the smaller side makes a pill or a
// circle), its line `line` pixels wide.
Picture FocusRing(glm::ivec2 size, float inset, float radius, float line, glm::vec4 color);

// ---- the play overlay ----
// A pill for a mode indicator: an icon on the left (a turn arrow or a drop) and room for
// its value.
Picture IndicatorBadge(bool water);

} // namespace rivulet::game::MenuArt
