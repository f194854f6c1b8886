/*
 * Builds the start-up overlay in code as two separate canvases, the fader and the notice panel,
 * and returns pointers to the parts that others drive. The small helpers create a canvas or a
 * centred text, and the two builders assemble them and fill in the LoadingScreen. The notice has
 * the higher sort order, so a message stays readable while the fader covers the screen.
 */
#include "game/flow/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/PlayerNotice.h"

#include <string>

namespace rivulet::game {
namespace {

constexpr glm::vec4 kInk{0.22f, 0.27f, 0.38f, 1.0f};
constexpr glm::vec4 kNoticePlate{0.22f, 0.27f, 0.38f, 0.85f};
constexpr glm::vec4 kNoticeInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr const char* kTitle = "Rivulet";

engine::GameObject* Canvas(const std::string& name, int sortOrder) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return object;
}

// Creates the text under the given parent and leaves its string unset; the caller fills it in when
// it has something to show.
engine::UiText* Text(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 offset, float fontSize, glm::vec4 color) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent->transform);
    object->AddComponent<engine::RectTransform>()->Anchor(anchor, size, offset);
    auto* text = object->AddComponent<engine::UiText>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = engine::TextAlignment::Center;
    text->verticalAlignment = engine::VerticalAlignment::Middle;
    return text;
}

void BuildFader(LoadingScreen& screen) {
    engine::GameObject* canvas = Canvas("Fader canvas", LoadingScreen::kFaderSortOrder);
    engine::GameObject* fader = engine::GameObject::Create("Fader", &canvas->transform);
    fader->AddComponent<engine::RectTransform>()->Stretch();
    fader->AddComponent<engine::UiImage>()->color = LoadingScreen::kFaderColor;
    // The group sits on the fader object itself, and both texts are created below it, so one alpha
    // is meant to fade the image, title and progress together.
    screen.fader = fader->AddComponent<engine::CanvasGroup>();
    screen.fader->alpha = 0.0f;
    // The fader is stretched over the whole screen, so blocking pointers while clear would keep
    // taps from the scene below.
    screen.fader->blocksRaycasts = false;
    screen.loadingTitle = Text("Loading title", fader, {0.5f, 0.5f}, {900, 120}, {0, 40}, 72.0f, kInk);
    screen.loadingTitle->text = kTitle;
    // The two offsets are 90 apart, half of each height added (60 + 30), so boxes centred on them
    // touch without overlapping.
    screen.progressText = Text("Progress text", fader, {0.5f, 0.5f}, {600, 60}, {0, -50}, 30.0f, kInk);
}

void BuildNotice(LoadingScreen& screen) {
    engine::GameObject* canvas = Canvas("Notice canvas", LoadingScreen::kNoticeSortOrder);
    engine::GameObject* panel = engine::GameObject::Create("Notice", &canvas->transform);
    panel->AddComponent<engine::RectTransform>()->Anchor({0.5f, 0.0f}, {760, 84}, {0, 120});
    auto* plate = panel->AddComponent<engine::UiImage>();
    plate->color = kNoticePlate;
    // Neither the plate nor its group takes pointers, so the panel does not swallow taps meant for
    // what lies beneath, even while a message shows.
    plate->raycastTarget = false;
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    Text("Notice text", panel, {0.5f, 0.5f}, {720, 70}, {0, 0}, 30.0f, kNoticeInk);
    // Added last, so the canvas group and the child text that PlayerNotice::Awake looks up already
    // exist whenever it runs.
    screen.notice = panel->AddComponent<PlayerNotice>();
}

} // namespace

LoadingScreen LoadingScreen::Build() {
    LoadingScreen screen;
    BuildFader(screen);
    BuildNotice(screen);
    return screen;
}

} // namespace rivulet::game
