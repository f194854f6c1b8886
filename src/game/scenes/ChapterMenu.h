#pragma once
// Builds the menu's content into the scene being built: one chapter landscape per entry of
// the chapter list, each with its level buttons joined by path lines and the spring the
// path starts from, all on the carousel; the carousel's arrows, its indicator row and its
// heading; and the menu's row of buttons.
//
// Everything that stands on the landscape faces the camera of the stock view; the arrows,
// indicators, heading and button row are pinned to the edges of the view (ViewAnchor),
// with their own places for wide and for tall windows.
//
// The menu brings no camera: it is seen through the start-up scene's camera. Light and
// sky are the menu scene's.

#include "game/core/ChaptersAsset.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace rivulet::engine {
class GameObject;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game {

class ChangeChapterButton;
class Chapter;
class ChapterIndicators;
class ChapterSelector;
class Chapters;
class MenuButtons;
class ViewAnchor;

namespace ChapterMenu {

// Where the menu is seen from.
struct View {
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f}; // the camera's rotation
    glm::vec3 focus{0.0f};                    // the ground point at the middle of the view
};
// The start-up scene's stock camera pose.
View StockView();
// The view of a camera at `position` turned by `rotation`, looking at the ground (y = 0).
View ViewFrom(glm::vec3 position, glm::quat rotation);

// The slots of the menu's button row, left to right, and the settings button in the other
// top corner. A feature that has a menu button (sound, rating, cloud saves, settings)
// registers a builder for its slot; a slot without one stays empty and inactive.
enum class ButtonSlot { Sound, Rate, CloudSaves, Settings };
using ButtonFactory = std::function<void(engine::GameObject& slot)>;
void RegisterButton(ButtonSlot slot, ButtonFactory factory);

struct Parts {
    engine::GameObject* root = nullptr;
    ChapterSelector* selector = nullptr;
    Chapters* chapters = nullptr;
    std::vector<Chapter*> chapterList;
    ChapterIndicators* indicators = nullptr;
    ChangeChapterButton* prevButton = nullptr;
    ChangeChapterButton* nextButton = nullptr;
    MenuButtons* buttons = nullptr;
    ViewAnchor* heading = nullptr;
    engine::GameObject* settings = nullptr; // the settings button's slot
};

// The menu for `chapters` (one landscape per entry). An empty list builds the carousel's
// frame without chapters.
Parts Build(const ChaptersAsset& chapters, const View& view = StockView());

// Layout, in the units the menu is authored in (a 16:9 screen, the camera's menu size).
inline constexpr float kStickingDist = 25.0f;
inline constexpr float kButtonHeight = 0.55f;
inline constexpr float kIndicatorSpacing = 1.25f;
// What the pinned controls take of their own planes around their anchors: the heading's
// line, a round button (arrows, the button row, indicators), and where a chapter's level
// button with its stars below reaches around its middle.
inline constexpr float kHeadingHalfHeight = 0.45f;
inline constexpr float kControlRadius = 0.62f;
inline constexpr glm::vec2 kLevelButtonMin{-0.62f, -1.05f};
inline constexpr glm::vec2 kLevelButtonMax{0.62f, 0.62f};

} // namespace ChapterMenu
} // namespace rivulet::game
