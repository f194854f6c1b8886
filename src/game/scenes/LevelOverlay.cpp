/*
 * Assembles the level's overlay in code on three canvases: the round buttons with the level line,
 * the end-of-level dialog with the commercial break, and the veil behind the dialog. Build calls
 * the helpers in turn while the world is under construction, wires the controls to the buttons
 * they show and hide, and returns the pieces in Parts. Clicks in the dialog go through weak
 * references to GameOverDialog, which also receives hooks to the advertising manager. The
 * animation clips find their targets by object name, so a name given to an object here has to
 * change together with its clip.
 */
#include "game/scenes/LevelOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/audio/AudioClipEnum.h"
#include "game/camera/CameraMan.h"
#include "game/flow/GameOverDialog.h"
#include "game/flow/Star.h"
#include "game/hud/HintControl.h"
#include "game/hud/LevelLine.h"
#include "game/hud/ModePanel.h"
#include "game/hud/UndoControl.h"
#include "game/keyboard/PanelFocus.h"
#include "game/rules/GameManager.h"
#include "game/services/AdManager.h"
#include "game/services/CommercialBreak.h"
#include "game/services/rating/PleaseRateGameDialog.h"
#include "game/widgets/BackButton.h"
#include "game/widgets/ButtonUI.h"
#include "game/widgets/FitUiText.h"
#include "game/widgets/GameUI.h"
#include "game/widgets/LocalizedUiText.h"
#include "game/widgets/MenuArt.h"
#include "game/widgets/OverlayElement.h"
#include "game/widgets/SpriteLibrary.h"
#include "game/widgets/ViewAnchor.h"

#include <array>

namespace rivulet::game::LevelOverlay {
namespace {

// Sections: elements, buttons, the dialog's look, the dialog's animation, the commercial
// break, the mode panel.

// ---- elements ----

engine::UiImage* Image(engine::GameObject& object, const std::string& sprite) {
    auto* image = object.AddComponent<engine::UiImage>();
    image->SetSprite(SpriteLibrary::Get(sprite));
    return image;
}

engine::Canvas* MakeCanvas(const std::string& name, int sortOrder) {
    auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    return canvas;
}

// ---- buttons ----

// The warm light over a pressed round button.
constexpr glm::vec4 kPressedGlow{1.0f, 0.95f, 0.86f, 0.0f};

// A round overlay button that presses like the 3D ones; child 0 is its pressed overlay.
engine::UiButton* RoundButton(const std::string& name, engine::GameObject& parent, const std::string& sprite,
                              glm::vec2 anchor, float size, glm::vec2 offset) {
    engine::GameObject* object = OverlayElement(name, parent, anchor, {size, size}, offset);
    Image(*object, sprite);
    auto* button = object->AddComponent<engine::UiButton>();
    // The button's own transition is off because the pressed look comes from the overlay child and
    // ButtonUI.
    button->transition = engine::UiButton::Transition::None;
    engine::GameObject* pressed = OverlayElement("Pressed", *object, {0.5f, 0.5f}, {size, size}, {});
    // Stretched to the button, so the overlay follows its size if that is changed later.
    pressed->GetComponent<engine::RectTransform>()->Stretch();
    engine::UiImage* glow = Image(*pressed, "ui_pressed");
    // Clear until pressed: ButtonUI lights it to the tuning record's pressed alpha.
    glow->color = kPressedGlow;
    // The glow lies over the button's picture and must not catch the pointer in its place.
    glow->raycastTarget = false;
    glow->SetEnabled(false);
    object->AddComponent<ButtonUI>();
    return button;
}

void Label(engine::GameObject& parent, const std::string& key, glm::vec2 offset) {
    engine::GameObject* object =
        OverlayElement("Label " + key, parent, {0.5f, 1.0f}, {176.0f, 34.0f}, offset);
    // A long translation runs on past the box on one line and does not break into a second, for
    // which the 34 units of height leave no room.
    OverlayText(*object, 23.0f, MenuArt::kMutedInk)->wrap = false;
    object->AddComponent<LocalizedUiText>()->key = key;
}

BackButton* BuildBackButton(engine::GameObject& canvas) {
    // Offsets lead from the anchor to the element's centre, with y pointing up. A centre 84 in
    // from both edges and a half size of 52 leave 32 units free at the corner.
    engine::UiButton* button = RoundButton("Back", canvas, "ui_back", {0.0f, 1.0f}, 104.0f, {84.0f, -84.0f});
    auto* back = button->gameObject->AddComponent<BackButton>();
    auto* actions = button->gameObject->AddComponent<GameUI>();
    button->onClick.Subscribe(actions, &GameUI::OnClickBackToMesh);
    return back;
}

engine::UiButton* BuildUndoButton(engine::GameObject& canvas, UndoControl*& control) {
    engine::UiButton* button = RoundButton("Undo", canvas, "ui_undo", {1.0f, 1.0f}, 104.0f, {-84.0f, -84.0f});
    // The rules' control decides when a turn may be taken back and shows the button then.
    control = engine::GameObject::Create("Undo control", &canvas.transform)->AddComponent<UndoControl>();
    control->button = button;
    // The control sits on an object beside the button, not on it: otherwise it would become
    // inactive together with the button and could not bring it back.
    button->gameObject->SetActive(false);
    return button;
}

engine::UiButton* BuildHintButton(engine::GameObject& canvas, HintControl*& control) {
    // One place to the left of Undo: both buttons are 104 wide, so a shift of 124 leaves a gap of
    // 20 between them.
    engine::UiButton* button =
        RoundButton("Hint", canvas, "ui_hint", {1.0f, 1.0f}, 104.0f, {-84.0f - 124.0f, -84.0f});
    control = engine::GameObject::Create("Hint control", &canvas.transform)->AddComponent<HintControl>();
    control->button = button;
    // The count of hints taken in a level with a budget of turns.
    engine::GameObject* badge =
        OverlayElement("Hints taken", *button->gameObject, {1.0f, 1.0f}, {40.0f, 40.0f}, {-10.0f, -10.0f});
    // The badge's centre is 10 units inside the button's top right corner and its half size is 20,
    // so it juts out by 10 on both sides.
    engine::UiImage* disc = Image(*badge, "ui_pressed");
    disc->color = MenuArt::kCoral;
    disc->raycastTarget = false;
    engine::GameObject* number = OverlayElement("Count", *badge, {0.5f, 0.5f}, {40.0f, 40.0f}, {});
    control->badgeText = OverlayText(*number, 24.0f, MenuArt::kCream);
    control->badge = badge;
    // The badge is a child of the button, so it is seen only while both are active; the control
    // switches them separately.
    badge->SetActive(false);
    button->gameObject->SetActive(false);
    return button;
}

// Along the bottom edge, where no board reaches: the camera keeps the board clear of it.
engine::GameObject* BuildLevelLine(engine::GameObject& canvas) {
    // With its centre at 40 and a half height of 22, the line leaves 18 units free below it.
    engine::GameObject* object =
        OverlayElement("Level line", canvas, {0.5f, 0.0f}, {420.0f, 44.0f}, {0.0f, 40.0f});
    engine::UiText* text = OverlayText(*object, 28.0f, MenuArt::kMutedInk);
    text->wrap = false;
    object->AddComponent<LevelLine>()->text = text;
    return object;
}

// ---- the dialog's look ----

constexpr glm::vec2 kDialogSize{600.0f, 530.0f};
// The card takes the lower 410 of the dialog's 530 units and the stars the upper 150, so the two
// overlap by 30.
constexpr glm::vec2 kCardSize{600.0f, 410.0f};
constexpr glm::vec2 kStarsSize{420.0f, 150.0f};
// Both rows are measured from the card's top down to the centres. The largest button, 128, reaches
// down to 218 + 64 = 282 and the labels begin at 302 - 17 = 285, so it can grow by no more than 6
// before it meets its label.
constexpr float kButtonRowY = -218.0f;
constexpr float kLabelRowY = -302.0f;
constexpr float kButtonSpacing = 172.0f;
constexpr glm::vec2 kRatePromptSize{520.0f, 56.0f};
constexpr int kRateStars = 5;
constexpr float kRateStarSize = 44.0f;
constexpr float kRateStarStep = 52.0f;

void BuildStars(engine::GameObject& content, GameOverDialog& dialog) {
    engine::GameObject* row =
        OverlayElement("Stars", content, {0.5f, 1.0f}, kStarsSize, {0.0f, -kStarsSize.y * 0.5f});
    Image(*row, "ui_star_slots")->raycastTarget = false;
    // Where the slots picture has its three places, and the star drawn in each.
    struct Place {
        float x, y, size;
        AudioClipEnum sound;
    };
    // Left to right, which is also the order of the sounds. The outer places lie 420 * 0.31 =
    // 130.2 units from the middle, 18 lower than the central star and smaller. A new slots picture
    // needs these numbers changed with it.
    const std::array<Place, 3> places{{
        {-kStarsSize.x * 0.31f, -9.0f, 98.0f, AudioClipEnum::FirstStar},
        {0.0f, 9.0f, 123.0f, AudioClipEnum::SecondStar},
        {kStarsSize.x * 0.31f, -9.0f, 98.0f, AudioClipEnum::ThirdStar},
    }};
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& place = places[i];
        engine::GameObject* object = OverlayElement("Star " + std::to_string(i), *row, {0.5f, 0.5f},
                                                    {place.size, place.size}, {place.x, place.y});
        engine::UiImage* image = Image(*object, "ui_star");
        image->raycastTarget = false;
        // Stars start both clear and disabled, so until they are lit only the empty slots of the
        // row's picture are seen.
        image->color.w = 0.0f;
        image->SetEnabled(false);
        object->AddComponent<Star>()->StarNumber = place.sound;
    }
    // The dialog is given the row alone; the three stars are its children in the order made above.
    dialog.starsBackground = row;
}

engine::UiButton* DialogButton(engine::GameObject& card, const std::string& name, const std::string& sprite,
                               const std::string& labelKey, float x, float size) {
    // Button and label are separate children of the card with the same x. The label therefore does
    // not take part in the button's press, and labels line up whatever the size of the button
    // above them.
    engine::UiButton* button = RoundButton(name, card, sprite, {0.5f, 1.0f}, size, {x, kButtonRowY});
    Label(card, labelKey, {x, kLabelRowY});
    return button;
}

// The rating prompt, where the divider is: its line, then five stars that light up to the
// one under the pointer. Hidden until the dialog finds it due.
PleaseRateGameDialog* BuildRatePrompt(engine::GameObject& card) {
    engine::GameObject* root =
        OverlayElement("Rate prompt", card, {0.5f, 0.0f}, kRatePromptSize, {0.0f, 52.0f});
    auto* prompt = root->AddComponent<PleaseRateGameDialog>();
    engine::GameObject* line = OverlayElement("Line", *root, {0.0f, 0.5f}, {250.0f, 44.0f}, {125.0f, 0.0f});
    engine::UiText* text = OverlayText(*line, 26.0f, MenuArt::kMutedInk);
    text->alignment = engine::TextAlignment::Right;
    line->AddComponent<LocalizedUiText>()->key = "RateGamePrompt";
    // The size may go from 26 down to 18, so that translations of different lengths can fit the
    // 250 units before the stars.
    auto* fit = line->AddComponent<FitUiText>();
    fit->maxSize = 26.0f;
    fit->minSize = 18.0f;
    for (int i = 0; i < kRateStars; ++i) {
        // The centres run from 282 to 282 + 4 * 52 = 490. The first star begins at 260, just after
        // the line's end at 250, and the last ends at 512, within the prompt's width of 520.
        const float x = 282.0f + kRateStarStep * static_cast<float>(i);
        engine::GameObject* star = OverlayElement("Star " + std::to_string(i), *root, {0.0f, 0.5f},
                                                  {kRateStarSize, kRateStarSize}, {x, 0.0f});
        prompt->images.emplace_back(Image(*star, "ui_rate_star"));
        // A button too, so that the keyboard's focus reaches the stars; the prompt lights them.
        star->AddComponent<engine::UiButton>()->transition = engine::UiButton::Transition::None;
        auto* forward = star->AddComponent<RateStar>();
        forward->dialog = prompt;
        // Counted from zero and equal to the star's place in the prompt's images, which the same
        // loop fills; the two must stay in step.
        forward->index = i;
    }
    root->SetActive(false);
    return prompt;
}

void BuildCard(engine::GameObject& content, GameOverDialog& dialog) {
    engine::GameObject* card =
        OverlayElement("Card", content, {0.5f, 0.0f}, kCardSize, {0.0f, kCardSize.y * 0.5f});
    Image(*card, "ui_card");

    engine::GameObject* title = OverlayElement("Title", *card, {0.5f, 1.0f}, {540.0f, 64.0f}, {0.0f, -76.0f});
    dialog.title = OverlayText(*title, 46.0f, MenuArt::kInk);
    title->AddComponent<FitUiText>();
    engine::GameObject* line =
        OverlayElement("Chapter and level", *card, {0.5f, 1.0f}, {540.0f, 40.0f}, {0.0f, -124.0f});
    dialog.chapterAndLevel = OverlayText(*line, 28.0f, MenuArt::kMutedInk);

    // The handlers hold the dialog weakly and test it before use. The button is captured as a
    // plain pointer, because the handler belongs to that button's own event; it is passed on so
    // that the dialog knows which one was clicked.
    const engine::Ref<GameOverDialog> owner = &dialog;
    engine::UiButton* restart =
        DialogButton(*card, "Restart", "ui_restart", "Restart", -kButtonSpacing, 104.0f);
    restart->onClick.Subscribe([owner, restart] {
        if (owner) owner->OnClickRestart(restart);
    });
    engine::UiButton* onward = DialogButton(*card, "Continue", "ui_continue", "Continue", 0.0f, 128.0f);
    onward->onClick.Subscribe([owner, onward] {
        if (owner) owner->OnClickContinue(onward);
    });
    engine::UiButton* menu = DialogButton(*card, "Menu", "ui_menu", "Menu", kButtonSpacing, 104.0f);
    menu->onClick.Subscribe([owner, menu] {
        if (owner) owner->OnClickBackButton(menu);
    });
    // Keys choose as the buttons do; back is the level loader's, which leaves for the menu.
    auto* keys = dialog.gameObject->AddComponent<PanelFocus>();
    keys->preferred = onward;
    keys->shortcuts.push_back({'r', restart});

    engine::GameObject* divider =
        OverlayElement("Divider", *card, {0.5f, 0.0f}, {440.0f, 24.0f}, {0.0f, 50.0f});
    Image(*divider, "ui_divider")->raycastTarget = false;
    // The divider is centred 50 units above the card's bottom and the rating prompt 52, so they
    // would lie on each other if both were shown. The dialog gets both, and the prompt starts
    // hidden.
    dialog.bottomDivider = divider;
    dialog.pleaseRateGameDialog = BuildRatePrompt(*card);
}

// ---- the dialog's animation ----

std::shared_ptr<engine::AnimatorController> DialogAnimation() {
    // Content grows past its full size, to 1.07 at 0.22 seconds, and settles at 1 by 0.34. The
    // name is that of the child made in BuildDialog; if they differ, the dialog stays at zero
    // size.
    auto show = std::make_shared<engine::AnimationClip>("Dialog show");
    show->AddScaleKeys("Content",
                       {{0.0f, glm::vec3(0.0f)}, {0.22f, glm::vec3(1.07f)}, {0.34f, glm::vec3(1.0f)}});
    // Set at the time of the last scale key, so that the dialog hears of it when Content has
    // reached its full size.
    show->AddEvent(0.34f, GameOverDialog::kShowAnimEndEvent);
    auto hide = std::make_shared<engine::AnimationClip>("Dialog hide");
    // A slight swell, then down to zero, which is the scale Show starts from: the dialog can be
    // shown again without a jump.
    hide->AddScaleKeys("Content",
                       {{0.0f, glm::vec3(1.0f)}, {0.07f, glm::vec3(1.05f)}, {0.26f, glm::vec3(0.0f)}});

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter(GameOverDialog::kShowTrigger, engine::AnimatorParameterType::Trigger);
    controller->AddParameter(GameOverDialog::kHideTrigger, engine::AnimatorParameterType::Trigger);
    // This state has no clip, so nothing in it touches the zero scale BuildDialog gives Content.
    controller->AddState("Hidden");
    controller->AddState("Show", show);
    controller->AddState("Hide", hide);
    controller->AddTransition("", "Show", {engine::AnimatorCondition(GameOverDialog::kShowTrigger)});
    controller->AddTransition("", "Hide", {engine::AnimatorCondition(GameOverDialog::kHideTrigger)});
    return controller;
}

// The pale veil behind the dialog: the clouds' white over the whole picture.
constexpr glm::vec4 kBackdropColour{0.95f, 0.97f, 0.99f, 1.0f};

// The veil has its own canvas so that it is sorted apart from the dialog and does not grow with
// Content. Its colour is opaque; what hides it at first is the group's alpha of 0, and the dialog
// receives the group to fade it.
engine::CanvasGroup* BuildBackdrop() {
    engine::Canvas* canvas = MakeCanvas("Dialog backdrop", kBackdropSortOrder);
    engine::GameObject* object = engine::GameObject::Create("Backdrop", canvas->transform);
    object->AddComponent<engine::RectTransform>()->Stretch();
    auto* veil = object->AddComponent<engine::UiImage>();
    veil->color = kBackdropColour;
    veil->raycastTarget = false;
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    // Neither the picture nor the group takes the pointer, so the veil does not shut off what lies
    // under it, even when fully visible.
    group->blocksRaycasts = false;
    return group;
}

// Over the empty stars: why there are none.
engine::GameObject* BuildNoBudgetLine(engine::GameObject& content) {
    // The positive offset puts the centre 10 units above Content's top edge, so 27 of the line's
    // 34 units stand outside the dialog's box. As a child of Content it still grows and shrinks
    // with the dialog.
    engine::GameObject* object =
        OverlayElement("No budget", content, {0.5f, 1.0f}, {560.0f, 34.0f}, {0.0f, 10.0f});
    OverlayText(*object, 24.0f, MenuArt::kInk)->wrap = false;
    object->AddComponent<LocalizedUiText>()->key = "NoBudget";
    object->SetActive(false);
    return object;
}

GameOverDialog* BuildDialog(engine::Canvas& canvas, GameManager* session) {
    engine::CanvasGroup* backdrop = BuildBackdrop();
    engine::GameObject* root =
        OverlayElement("GameOverDialog", *canvas.gameObject, {0.5f, 0.5f}, kDialogSize, {});
    // Only this child is scaled. The root, which carries the dialog and its animator, keeps its
    // size and stays active while the dialog is hidden, so it can still receive the show trigger.
    engine::GameObject* content = engine::GameObject::Create("Content", &root->transform);
    content->AddComponent<engine::RectTransform>()->Stretch();
    // Hidden until the show animation grows it: an element of no size neither draws nor
    // catches the pointer.
    content->transform.SetLocalScale(glm::vec3(0.0f));

    auto* dialog = root->AddComponent<GameOverDialog>();
    dialog->gameManager = session;
    // The card comes before the stars, which overlap its upper edge and have to be drawn over it.
    BuildCard(*content, *dialog);
    BuildStars(*content, *dialog);
    dialog->noBudgetLine = BuildNoBudgetLine(*content);
    dialog->backdrop = backdrop;
    root->AddComponent<engine::Animator>()->SetController(DialogAnimation());
    return dialog;
}

// ---- the commercial break ----

constexpr glm::vec2 kBreakSize{380.0f, 150.0f};
// Counts both the tracks of the clip and the dots made for them, whose names, Dot 0 to Dot 2, have
// to agree.
constexpr int kBreakDots = 3;
constexpr float kDotSize = 18.0f;

// The dots take turns to swell, a beat apart, over and over.
std::shared_ptr<engine::AnimationClip> BreakAnimation() {
    auto clip = std::make_shared<engine::AnimationClip>("Commercial break", engine::WrapMode::Loop);
    constexpr float kBeat = 0.3f;
    for (int i = 0; i < kBreakDots; ++i) {
        // Dot 1, for example, rests until 0.3, is largest at 0.45, is back at 0.6 and waits for
        // the end at 0.9. The first dot has two keys at 0 and the last has two at 0.9, each pair
        // with equal scales. All tracks end together, which keeps the dots a beat apart from one
        // loop to the next.
        const float start = kBeat * static_cast<float>(i);
        clip->AddScaleKeys("Dot " + std::to_string(i), {{0.0f, glm::vec3(1.0f)},
                                                        {start, glm::vec3(1.0f)},
                                                        {start + kBeat * 0.5f, glm::vec3(1.5f)},
                                                        {start + kBeat, glm::vec3(1.0f)},
                                                        {kBeat * kBreakDots, glm::vec3(1.0f)}});
    }
    return clip;
}

CommercialBreak* BuildCommercialBreak(engine::Canvas& canvas) {
    engine::GameObject* root =
        OverlayElement("Commercial break", *canvas.gameObject, {0.5f, 0.5f}, kBreakSize, {});
    auto* overlay = root->AddComponent<CommercialBreak>();
    engine::GameObject* pill = OverlayElement("Pill", *root, {0.5f, 0.5f}, kBreakSize, {});
    // The pill and the dots are collected in one list and the text is kept beside it, so the break
    // has hold of everything it draws.
    overlay->images.emplace_back(Image(*pill, "ui_card"));
    engine::GameObject* line = OverlayElement("Text", *root, {0.5f, 0.5f}, {340.0f, 50.0f}, {0.0f, 22.0f});
    overlay->text = OverlayText(*line, 30.0f, MenuArt::kInk);
    line->AddComponent<LocalizedUiText>()->key = "CommercialBreak";
    for (int i = 0; i < kBreakDots; ++i) {
        // Subtracting 1 centres exactly three dots, at -40, 0 and 40; another count needs another
        // middle.
        const float x = (static_cast<float>(i) - 1.0f) * 40.0f;
        engine::GameObject* dot = OverlayElement("Dot " + std::to_string(i), *root, {0.5f, 0.5f},
                                                 {kDotSize, kDotSize}, {x, -32.0f});
        engine::UiImage* image = Image(*dot, "ui_pressed");
        image->color = MenuArt::kCoral;
        image->raycastTarget = false;
        overlay->images.emplace_back(image);
    }
    // The animation belongs on the root because the dots are its direct children and the clip
    // names them without a path.
    auto* animation = root->AddComponent<engine::Animation>();
    animation->AddClip(BreakAnimation());
    overlay->animation = animation;
    overlay->SetActive(false);
    return overlay;
}

// The dialog asks the advertising manager of the run, when there is one, and hears from
// it once when the advertisement it asked for has closed.
GameOverDialog::CommercialBreakHooks AdvertisingHooks() {
    GameOverDialog::CommercialBreakHooks hooks;
    // The manager is looked up at each call and not kept, so it may appear or go after the dialog
    // is built. With none, the answer is no.
    hooks.willShowAd = [] {
        const AdManager* ads = AdManager::Instance();
        return ads && ads->willShowAd();
    };
    hooks.showInterstitialWithDelay = [](float delay, std::function<void()> closed) {
        AdManager* ads = AdManager::Instance();
        // With no advertisement to wait for, the callback runs at once, before this call returns;
        // the caller must have its own state in order by then.
        if (!ads) return closed();
        // The handler has to know its subscription's number to end it, yet the number exists only
        // once Subscribe has returned. Both sides therefore share it on the heap, and it is filled
        // in after the handler is made.
        auto subscription = std::make_shared<uint64_t>(0);
        const engine::Ref<AdManager> manager = ads;
        *subscription = ads->AdClosedEvent.Subscribe([manager, subscription, closed] {
            // The subscription ends with the first close, so advertisements shown later do not
            // call this callback again.
            if (manager) manager->AdClosedEvent.Unsubscribe(*subscription);
            closed();
        });
        // Asked for only after subscribing, so that a close reported during this very call is
        // heard too.
        ads->ShowInterstitialWithDelay(delay);
    };
    return hooks;
}

// ---- the mode panel ----

void PinOnTallWindows(ModePanel& panel) {
    auto* anchor = panel.gameObject->AddComponent<ViewAnchor>();
    // On a wide window the panel keeps its place beside the board. The camera frame reads the same
    // switch to choose between fitting the panel into view and keeping its area clear.
    anchor->pinWide = false;
    anchor->tall = {{0.0f, 1.0f}, {0.0f, -1.25f}};
    anchor->distance = 8.0f;
    // Smaller than beside the board: above it the panel shares the top with two buttons.
    anchor->referenceSize = CameraMan::kLevelSize * 1.45f;
}

} // namespace

Parts Build(GameManager* session, ModePanel* modePanel) {
    engine::World& world = engine::World::Current();
    // Many components above get their fields only after they are added, so everything is made
    // inside this bracket. A return put in before EndConstruction would leave the world under
    // construction.
    world.BeginConstruction();
    Parts parts;
    parts.controls = MakeCanvas("Level controls", kControlsSortOrder);
    parts.backButton = BuildBackButton(*parts.controls->gameObject);
    parts.undoButton = BuildUndoButton(*parts.controls->gameObject, parts.undoControl);
    parts.hintButton = BuildHintButton(*parts.controls->gameObject, parts.hintControl);
    parts.levelLine = BuildLevelLine(*parts.controls->gameObject);
    parts.dialogCanvas = MakeCanvas("Game over dialog", kDialogSortOrder);
    parts.dialog = BuildDialog(*parts.dialogCanvas, session);
    // Made after the dialog on the same canvas, so that it lies over it.
    parts.dialog->commercialBreak = BuildCommercialBreak(*parts.dialogCanvas);
    parts.dialog->commercialBreakHooks = AdvertisingHooks();
    // A session that already has a dialog keeps it; the new one is then reached only through the
    // returned parts. A null session is allowed.
    if (session && !session->gameOverDialog) session->gameOverDialog = parts.dialog;
    // The panel is optional: if none is passed in, one is looked for in the world, and if that
    // fails too, nothing is pinned.
    if (!modePanel) modePanel = world.FindObjectOfType<ModePanel>(true);
    if (modePanel) PinOnTallWindows(*modePanel);
    world.EndConstruction();
    return parts;
}

} // namespace rivulet::game::LevelOverlay
