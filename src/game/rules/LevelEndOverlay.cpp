/*
 * Builds the end-of-level card from UI objects and drives it. Create makes the canvas and a hidden
 * panel and keeps the parts that are needed later; Start ties the three buttons to their handlers.
 * A request for the dialog waits in pending_, and the caller's callback is then expected to call
 * the win or the loss view, which composes the texts and hands them to Show. Clicks go to
 * GameManager, looked up afresh each time, so without a session they do nothing.
 */
#include "game/rules/LevelEndOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/Style.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/services/localisation/LanguageManager.h"

#include <algorithm>
#include <string_view>

namespace rivulet::game {
namespace {

// A warm card on a dimmed board, in the game's pastel palette.
constexpr glm::vec4 kDimColor{0.05f, 0.08f, 0.12f, 0.45f};
constexpr glm::vec4 kCardColor{0.99f, 0.96f, 0.89f, 0.97f};
constexpr glm::vec4 kTitleColor{0.20f, 0.27f, 0.33f, 1.0f};
constexpr glm::vec4 kStarsColor{0.96f, 0.70f, 0.22f, 1.0f};
constexpr glm::vec4 kButtonColor{0.36f, 0.69f, 0.72f, 1.0f};
constexpr glm::vec4 kLabelColor{1.0f, 1.0f, 1.0f, 1.0f};

constexpr glm::vec2 kCardSize{560.0f, 330.0f};
constexpr glm::vec2 kButtonSize{160.0f, 64.0f};
constexpr float kButtonGap = 20.0f;

std::string Text(std::string_view key) {
    return LanguageManager::Instance().GetTextValue(std::string(key));
}

// Levels count from 0 in the code and from 1 on screen: level 2 is shown as 3.
std::string LevelHeading(int level) {
    return Text(Tags::LANG_LEVEL) + " " + std::to_string(level + 1);
}

// One cheer per grade, so the words rise with the stars ("GameWin0" .. "GameWin6").
std::string WinCheer(int starsCount) {
    // Indexed by the star count: 2 stars pick the key ending in 2, 3 stars the one ending in 6.
    // The clamp keeps a count outside 0 to 3 within the table.
    static constexpr int kCheerByStars[] = {0, 1, 2, 6};
    return Text(std::string(Tags::LANG_WIN) + std::to_string(kCheerByStars[std::clamp(starsCount, 0, 3)]));
}

engine::GameObject* Element(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
    engine::GameObject* element = engine::GameObject::Create(name, &parent->transform);
    element->AddComponent<engine::RectTransform>()->Anchor(anchor, size, offset);
    return element;
}

// The text stretches over its parent, so the parent's size sets the area it is centred in; this is
// why the heading and the stars row each get a sized object first.
engine::UiText* Label(engine::GameObject* parent, const std::string& name, float fontSize, glm::vec4 color) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent->transform);
    object->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = object->AddComponent<engine::UiText>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = engine::TextAlignment::Center;
    text->verticalAlignment = engine::VerticalAlignment::Middle;
    return text;
}

engine::UiButton* ChoiceButton(engine::GameObject* card, const std::string& name, const std::string& textKey,
                               float x) {
    engine::GameObject* object = Element(name, card, {0.5f, 0.0f}, kButtonSize, {x, 32.0f});
    object->AddComponent<engine::UiImage>()->color = kButtonColor;
    // Looked up once, when the card is built, whereas the title is looked up at each showing.
    Label(object, name + "Label", 26.0f, kLabelColor)->text = Text(textKey);
    return object->AddComponent<engine::UiButton>();
}

} // namespace

// ---- building ----

LevelEndOverlay* LevelEndOverlay::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("LevelEndOverlay", parent);
    root->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    auto* overlay = root->AddComponent<LevelEndOverlay>();

    engine::GameObject* panel = engine::GameObject::Create("Panel", &root->transform);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    // The dim layer catches every pointer, so nothing on the board is turned behind the card.
    panel->AddComponent<engine::UiImage>()->color = kDimColor;
    overlay->panel = panel;

    engine::GameObject* card = Element("Card", panel, {0.5f, 0.5f}, kCardSize);
    card->AddComponent<engine::UiImage>()->color = kCardColor;
    engine::GameObject* heading =
        Element("Heading", card, {0.5f, 1.0f}, {kCardSize.x - 40.0f, 110.0f}, {0, -24});
    overlay->title = Label(heading, "Title", 40.0f, kTitleColor);
    engine::GameObject* starsRow = Element("StarsRow", card, {0.5f, 0.5f}, {kCardSize.x, 60.0f}, {0, -5});
    overlay->stars = Label(starsRow, "Stars", 58.0f, kStarsColor);

    // 160 + 20 = 180 from one button to the next, giving offsets of -180, 0 and 180. The row spans
    // 3 * 160 + 2 * 20 = 520 of the card's 560, so wider buttons or gaps soon need a wider card.
    const float step = kButtonSize.x + kButtonGap;
    overlay->restartButton = ChoiceButton(card, "RestartButton", "Restart", -step);
    overlay->continueButton = ChoiceButton(card, "ContinueButton", "Continue", 0.0f);
    overlay->backButton = ChoiceButton(card, "BackButton", "Menu", step);

    // Only the panel goes inactive. The root, which carries this component, stays active while the
    // dialog delay runs.
    panel->SetActive(false);
    return overlay;
}

void LevelEndOverlay::Start() {
    if (restartButton) restartButton->onClick.Subscribe(this, &LevelEndOverlay::OnRestartClicked);
    if (continueButton) continueButton->onClick.Subscribe(this, &LevelEndOverlay::OnContinueClicked);
    if (backButton) backButton->onClick.Subscribe(this, &LevelEndOverlay::OnBackClicked);
}

void LevelEndOverlay::OnDestroy() {
    if (restartButton) restartButton->onClick.Unsubscribe(this, &LevelEndOverlay::OnRestartClicked);
    if (continueButton) continueButton->onClick.Unsubscribe(this, &LevelEndOverlay::OnContinueClicked);
    if (backButton) backButton->onClick.Unsubscribe(this, &LevelEndOverlay::OnBackClicked);
}

// ---- showing ----

void LevelEndOverlay::ShowAdThenDialog(std::function<void()> showDialog) {
    ReplaceRoutine(pending_, ShowAfterDelay(std::move(showDialog)));
}

// The callback is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle by the time the wait is over.
engine::Routine LevelEndOverlay::ShowAfterDelay(std::function<void()> showDialog) {
    co_await engine::Seconds{Style::Instance()->style.dialogDelay};
    if (showDialog) showDialog();
}

void LevelEndOverlay::ShowWinDialog(int /*chapter*/, int level, int starsCount) {
    Show(LevelHeading(level) + "\n" + WinCheer(starsCount), StarsText(starsCount));
}

void LevelEndOverlay::ShowLooseDialog(int /*chapter*/, int level) {
    // The empty row clears stars left over from an earlier win.
    Show(LevelHeading(level) + "\n" + Text(Tags::LANG_LOOSE), "");
}

void LevelEndOverlay::Show(const std::string& heading, const std::string& starsRow) {
    // The texts change before the panel is switched on, so the card does not appear with the
    // previous outcome.
    if (title) title->text = heading;
    if (stars) stars->text = starsRow;
    if (panel) panel->SetActive(true);
}

void LevelEndOverlay::Hide() {
    // Stopping the wait matters even when the panel is already hidden: otherwise the callback
    // could still bring the card up later.
    pending_.Stop();
    if (panel) panel->SetActive(false);
}

bool LevelEndOverlay::IsShown() const {
    return panel && panel->ActiveSelf();
}

std::string LevelEndOverlay::StarsText(int starsCount) {
    if (starsCount <= 0) return "";
    // Counts above 3 are capped: 2 gives two filled stars and one empty, 5 gives three filled.
    const int filled = std::min(starsCount, 3);
    std::string row;
    for (int i = 0; i < 3; ++i)
        row += i < filled ? "\u2605" : "\u2606";
    return row;
}

// ---- the choices ----

void LevelEndOverlay::OnRestartClicked() {
    GameManager* session = GameManager::Instance();
    // The session ignores a restart while play runs; the overlay stays up in that case.
    if (!session || session->gameRunning()) return;
    // Hidden before the restart, so that a dialog requested during it would not be dropped by
    // Hide.
    Hide();
    session->OnClickRestart();
}

void LevelEndOverlay::OnContinueClicked() {
    if (GameManager* session = GameManager::Instance()) session->OnClickContinue();
}

void LevelEndOverlay::OnBackClicked() {
    if (GameManager* session = GameManager::Instance()) session->OnClickBackButton();
}

} // namespace rivulet::game
