#include "game/scenes/ChapterMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/flow/ChangeChapterButton.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterIndicatorClick.h"
#include "game/flow/ChapterIndicators.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/Chapters.h"
#include "game/flow/MenuLevelButton.h"
#include "game/flow/Romanizer.h"
#include "game/scenes/ChapterMenuAppearance.h"
#include "game/scenes/ChapterMenuLandscape.h"
#include "game/scenes/ChapterMenuPath.h"
#include "game/scenes/ChapterMenuTitle.h"
#include "game/scenes/StartupScene.h"
#include "game/widgets/AnimatableObject.h"
#include "game/widgets/MenuArt.h"
#include "game/widgets/MenuButtons.h"
#include "game/widgets/SpriteLibrary.h"
#include "game/widgets/ViewAnchor.h"

#include <cmath>
#include <map>

namespace rivulet::game::ChapterMenu {
namespace {

// Sections: the view plane, the chapters, the carousel's controls, the button row.

// Draw order among the menu's sprites: lines under buttons, stars and pressed looks over.
constexpr int kLineOrder = 1;
constexpr int kButtonOrder = 2;
constexpr int kPressedOrder = 3;
constexpr int kStarsOrder = 4;
constexpr int kControlOrder = 6;

// How far in front of the camera the pinned controls float: nearer than any landscape.
constexpr float kPinnedDistance = 6.0f;
// The wide layout puts the heading between the cog and the button row along the top edge;
// below this shape (width over height) the longest heading would run into the row, and the
// controls take their tall places instead.
constexpr float kWideLayoutAspect = 1.5f;

std::map<ButtonSlot, ButtonFactory>& Factories() {
    static std::map<ButtonSlot, ButtonFactory> factories;
    return factories;
}

// ---- the view plane ----

// Turns view-plane positions (x right, y up, relative to the view's middle) into places
// at a height above the ground, as seen from `view`, relative to the focus.
class ViewPlane {
public:
    explicit ViewPlane(const View& view)
        : right_(view.facing * glm::vec3(1, 0, 0)), up_(view.facing * glm::vec3(0, 1, 0)),
          forward_(view.facing * glm::vec3(0, 0, 1)) {}

    glm::vec3 OnGround(glm::vec2 point, float height) const {
        const glm::vec3 onPlane = right_ * point.x + up_ * point.y;
        // Along the line of sight until the wanted height; a level view keeps the plane.
        const float t = std::abs(forward_.y) > 1e-4f ? (height - onPlane.y) / forward_.y : 0.0f;
        return onPlane + forward_ * t;
    }

    // A rotation that faces the camera with local x along `direction` of the view plane.
    glm::quat Facing(glm::vec2 direction) const {
        const glm::vec3 x = glm::normalize(right_ * direction.x + up_ * direction.y);
        const glm::vec3 z = forward_;
        const glm::vec3 y = glm::cross(z, x);
        return glm::quat_cast(glm::mat3(x, y, z));
    }

private:
    glm::vec3 right_;
    glm::vec3 up_;
    glm::vec3 forward_;
};

// A sprite renderer showing `name` (nothing for an empty name, until someone sets one).
engine::SpriteRenderer* AddSprite(engine::GameObject& object, const std::string& name, int order) {
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    if (!name.empty()) renderer->SetSprite(SpriteLibrary::Get(name));
    renderer->SetSortingOrder(order);
    renderer->SetCastShadows(false);
    return renderer;
}

engine::GameObject* Child(const std::string& name, engine::GameObject& parent, glm::vec3 localPosition = {}) {
    engine::GameObject* child = engine::GameObject::Create(name, &parent.transform);
    child->transform.SetLocalPosition(localPosition);
    return child;
}

// ---- the chapters ----

// Where a level button's stars hang below its middle, and half their height, in the
// button's units.
constexpr float kStarsDrop = 0.82f;
constexpr float kStarsHalfHeight = 0.22f;
// What the stars keep above the grass at the lowest point of their rise.
constexpr float kStarsClearance = 0.08f;

// How far towards the camera, along its line of sight, a button's stars stand. Below the
// badge they hang lower than the button, and they rise into place from AnimatableObject's
// kRise below: straight under the badge they would start inside the island and come out of
// the grass cut off. Along the line of sight of the menu's orthographic camera they keep
// their place and size in the picture while standing high enough to rise in full view.
float StarsLift(glm::quat facing, float scale) {
    const float upward = (facing * glm::vec3(0, 1, 0)).y;
    const float towardsEye = -(facing * glm::vec3(0, 0, 1)).y;
    const float lowestAtRest = kButtonHeight - (kStarsDrop + kStarsHalfHeight) * scale * upward;
    const float missing = kStarsClearance + AnimatableObject::kRise - lowestAtRest;
    if (missing <= 0.0f || towardsEye < 1e-3f || scale <= 0.0f) return 0.0f;
    return missing / (towardsEye * scale);
}

MenuLevelButton* BuildLevelButton(engine::GameObject& levels, int level, glm::vec3 at, glm::quat facing,
                                  float scale) {
    engine::GameObject* object = Child("Level " + std::to_string(level), levels, at);
    object->transform.SetLocalRotation(facing);
    object->transform.SetLocalScale(glm::vec3(scale));
    // The pictures come with the button's state when the chapter starts: the tuning record
    // that names them is not read while a scene is being built.
    AddSprite(*object, "", kButtonOrder);
    // Child 0: the pressed look, shown only while pressed.
    engine::GameObject* pressed = Child("Pressed", *object, {0.0f, 0.0f, -0.01f});
    AddSprite(*pressed, "", kPressedOrder)->SetEnabled(false);
    // Child 1: the stars, under the badge.
    engine::GameObject* stars =
        Child("Stars", *object, {0.0f, -kStarsDrop, -0.02f - StarsLift(facing, scale)});
    AddSprite(*stars, "", kStarsOrder);
    stars->AddComponent<AnimatableObject>();
    object->AddComponent<engine::BoxCollider>()->size = {1.25f, 1.25f, 0.2f};
    auto* button = object->AddComponent<MenuLevelButton>();
    button->levelNumber = level;
    return button;
}

engine::SpriteRenderer* BuildLine(engine::GameObject& path, int index, glm::vec2 from, glm::vec2 to,
                                  const ViewPlane& plane, float thickness) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    engine::GameObject* line = Child("Line " + std::to_string(index), path);
    line->transform.SetLocalPosition(plane.OnGround((from + to) * 0.5f, kButtonHeight));
    line->transform.SetLocalRotation(plane.Facing(length > 1e-4f ? along : glm::vec2(1.0f, 0.0f)));
    // The chapter gives the line its picture when it starts; every line picture has the
    // same length.
    engine::SpriteRenderer* renderer = AddSprite(*line, "", kLineOrder);
    line->transform.SetLocalScale({length / SpriteLibrary::kLineLength, thickness, 1.0f});
    line->AddComponent<AnimatableObject>();
    return renderer;
}

Chapter* BuildChapter(engine::Transform& carousel, int number, const ChapterStruct& record,
                      const ViewPlane& plane, const View& view) {
    engine::GameObject* object = engine::GameObject::Create("Chapter " + std::to_string(number), &carousel);
    object->transform.SetLocalPosition({kStickingDist * static_cast<float>(number), 0.0f, 0.0f});

    const ChapterMenuPath::Plan plan =
        ChapterMenuPath::Layout(record.levelsCount, 0x9a70u + static_cast<unsigned>(number));
    const glm::vec3 clear = plane.OnGround(ChapterMenuPath::kArea * 0.5f, 0.0f);
    const glm::vec3 spring = plane.OnGround(plan.start, 0.0f);
    ChapterMenuLandscape::BuildIsland(&object->transform, number, {std::abs(clear.x), std::abs(clear.z)},
                                      {{spring.x, spring.z}});
    ChapterMenuLandscape::BuildSpring(&object->transform, number, spring);

    engine::GameObject* path = Child("Path", *object);
    engine::GameObject* levels = Child("Levels", *object);
    auto* chapter = object->AddComponent<Chapter>();
    chapter->chapterNumber = number;
    glm::vec2 previous = plan.start;
    for (size_t i = 0; i < plan.levels.size(); ++i) {
        const glm::vec2 at = plan.levels[i];
        chapter->lineRenderers.emplace_back(
            BuildLine(*path, static_cast<int>(i), previous, at, plane, plan.buttonScale));
        BuildLevelButton(*levels, static_cast<int>(i), plane.OnGround(at, kButtonHeight), view.facing,
                         plan.buttonScale);
        previous = at;
    }
    return chapter;
}

// ---- the carousel's controls ----

ViewAnchor* Pin(const std::string& name, engine::GameObject& parent, ViewAnchor::Placement wide,
                ViewAnchor::Placement tall) {
    engine::GameObject* object = Child(name, parent);
    auto* anchor = object->AddComponent<ViewAnchor>();
    anchor->wide = wide;
    anchor->tall = tall;
    anchor->distance = kPinnedDistance;
    anchor->tallBelowAspect = kWideLayoutAspect;
    return anchor;
}

ChangeChapterButton* BuildArrow(engine::GameObject& root, ChangeChapterButtonType type) {
    const bool next = type == ChangeChapterButtonType::Next;
    const float side = next ? 1.0f : -1.0f;
    ViewAnchor* anchor = Pin(next ? "Next arrow" : "Prev arrow", root, {{side, 0.0f}, {-side * 1.35f, 0.0f}},
                             {{side, -1.0f}, {-side * 1.15f, 0.95f}});
    engine::GameObject* arrow = Child("Arrow", *anchor->gameObject);
    const std::string sprite = next ? "chapter_next" : "chapter_prev";
    AddSprite(*arrow, sprite, kControlOrder);
    engine::GameObject* pressed = Child("Pressed", *arrow, {0.0f, 0.0f, -0.01f});
    AddSprite(*pressed, sprite + "_pressed", kControlOrder + 1)->SetEnabled(false);
    arrow->AddComponent<engine::BoxCollider>()->size = {1.2f, 1.2f, 0.2f};
    auto* button = arrow->AddComponent<ChangeChapterButton>();
    button->buttonType = type;
    return button;
}

engine::GameObject* BuildIndicator(engine::GameObject& row, int chapter) {
    engine::GameObject* indicator = Child("Indicator " + std::to_string(chapter), row,
                                          {kIndicatorSpacing * static_cast<float>(chapter), 0, 0});
    const std::string numeral = Romanizer(chapter);
    for (const char* state : {"Normal", "Selected"}) {
        engine::GameObject* label = Child(state, *indicator, {0.0f, 0.0f, -0.02f});
        auto* text = label->AddComponent<engine::TextMesh>();
        text->SetText(numeral);
        text->SetCharacterSize(0.62f);
        text->SetSortingOrder(kControlOrder + 1);
        text->SetCastShadows(false);
    }
    AddSprite(*Child("Dot", *indicator), "chapter_dot", kControlOrder);
    indicator->AddComponent<engine::BoxCollider>()->size = {1.0f, 1.0f, 0.2f};
    indicator->AddComponent<ChapterIndicatorClick>()->chapterNumber = chapter;
    return indicator;
}

ChapterIndicators* BuildIndicators(engine::GameObject& root, int count) {
    ViewAnchor* anchor =
        Pin("Indicators", root, {{0.0f, -1.0f}, {0.0f, 0.78f}}, {{0.0f, -1.0f}, {0.0f, 2.05f}});
    engine::GameObject* row = Child("Row", *anchor->gameObject);
    auto* indicators = row->AddComponent<ChapterIndicators>();
    for (int chapter = 0; chapter < count; ++chapter)
        indicators->indicators.push_back(&BuildIndicator(*row, chapter)->transform);
    return indicators;
}

ViewAnchor* BuildTitle(engine::GameObject& root, ChapterSelector& selector) {
    ViewAnchor* anchor = Pin("Heading", root, {{0.0f, 1.0f}, {0.0f, -0.8f}}, {{0.0f, 1.0f}, {0.0f, -1.05f}});
    auto* text = anchor->gameObject->AddComponent<engine::TextMesh>();
    text->SetCharacterSize(0.78f);
    text->SetColor(MenuArt::kInk);
    text->SetSortingOrder(kControlOrder);
    text->SetCastShadows(false);
    auto* title = anchor->gameObject->AddComponent<ChapterMenuTitle>();
    title->selector = &selector;
    title->text = text;
    return anchor;
}

// ---- the button row ----

MenuButtons* BuildButtonRow(engine::GameObject& root) {
    // Laid out for three buttons with cloud saves on the left, so that the row's own rule
    // (0.9 along -x without it) centres the other two.
    ViewAnchor* anchor =
        Pin("Menu buttons", root, {{1.0f, 1.0f}, {-3.2f, -0.85f}}, {{0.0f, 1.0f}, {0.0f, -2.3f}});
    engine::GameObject* row = Child("Row", *anchor->gameObject);
    auto* buttons = row->AddComponent<MenuButtons>();
    const auto slot = [&](ButtonSlot which, const char* name, float x) {
        engine::GameObject* object = Child(name, *row, {x, 0.0f, 0.0f});
        const auto factory = Factories().find(which);
        if (factory != Factories().end() && factory->second)
            factory->second(*object);
        else
            object->SetActive(false);
        return object;
    };
    buttons->cloudSaves = slot(ButtonSlot::CloudSaves, "Cloud saves", -1.8f);
    buttons->sound = slot(ButtonSlot::Sound, "Sound", 0.0f);
    buttons->rate = slot(ButtonSlot::Rate, "Rate", 1.8f);
    return buttons;
}

// The cog in the top corner the row leaves free: the left one on a wide window, and on a
// tall one the left of the heading.
engine::GameObject* BuildSettingsSlot(engine::GameObject& root) {
    ViewAnchor* anchor =
        Pin("Settings", root, {{-1.0f, 1.0f}, {1.15f, -0.85f}}, {{-1.0f, 1.0f}, {0.8f, -0.8f}});
    engine::GameObject* slot = Child("Settings button", *anchor->gameObject);
    const auto factory = Factories().find(ButtonSlot::Settings);
    if (factory != Factories().end() && factory->second)
        factory->second(*slot);
    else
        slot->SetActive(false);
    return slot;
}

Parts BuildParts(const ChaptersAsset& chapters, const View& view);

} // namespace

View StockView() {
    return ViewFrom(StartupScene::kStartCameraPos,
                    engine::Transform::FromEuler({StartupScene::kCameraPitch, 0.0f, 0.0f}));
}

View ViewFrom(glm::vec3 position, glm::quat rotation) {
    View view;
    view.facing = rotation;
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // A camera that does not look down sees the carousel ten units ahead.
    const float distance = forward.y < -1e-3f ? position.y / -forward.y : 10.0f;
    view.focus = position + forward * distance;
    return view;
}

void RegisterButton(ButtonSlot slot, ButtonFactory factory) {
    Factories()[slot] = std::move(factory);
}

Parts Build(const ChaptersAsset& chapters, const View& view) {
    // The parts find each other when they wake, so nothing wakes before all are built.
    engine::World& world = engine::World::Current();
    world.BeginConstruction();
    Parts parts = BuildParts(chapters, view);
    world.EndConstruction();
    return parts;
}

namespace {

Parts BuildParts(const ChaptersAsset& chapters, const View& view) {
    Parts parts;
    const ViewPlane plane(view);
    parts.root = engine::GameObject::Create("Chapters");
    parts.root->transform.SetPosition(view.focus);
    engine::GameObject* carousel = Child("Carousel", *parts.root);

    for (size_t i = 0; i < chapters.Chapters.size(); ++i)
        parts.chapterList.push_back(
            BuildChapter(carousel->transform, static_cast<int>(i), chapters.Chapters[i], plane, view));

    parts.prevButton = BuildArrow(*parts.root, ChangeChapterButtonType::Prev);
    parts.nextButton = BuildArrow(*parts.root, ChangeChapterButtonType::Next);
    parts.indicators = BuildIndicators(*parts.root, static_cast<int>(chapters.Chapters.size()));

    // Added after the parts it finds below itself, so that they are there when it wakes.
    parts.chapters = parts.root->AddComponent<Chapters>();
    parts.selector = parts.root->AddComponent<ChapterSelector>();
    parts.selector->scrollable = &carousel->transform;
    parts.selector->stickingDist = kStickingDist;
    parts.prevButton->chapterSelector = parts.selector;
    parts.nextButton->chapterSelector = parts.selector;
    parts.heading = BuildTitle(*parts.root, *parts.selector);
    parts.root->AddComponent<ChapterMenuAppearance>()->selector = parts.selector;
    parts.buttons = BuildButtonRow(*parts.root);
    parts.settings = BuildSettingsSlot(*parts.root);
    return parts;
}

} // namespace
} // namespace rivulet::game::ChapterMenu
