/*
 * Chooses the card for a turn and builds the card and the banner strip as UI objects in the
 * current world. Card returns plain content, and Show turns it into a canvas with a veil, a face,
 * texts and a close button. The button and the keyboard's back both end in Close, which destroys
 * the canvas and then reports. Pictures are drawn on first use and shared by name through
 * SpriteLibrary. Offsets here grow upwards from the anchor, unlike those inside the pictures.
 */
#include "game/services/ads/HouseCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/keyboard/PanelFocus.h"
#include "game/services/StringExtensions.h"
#include "game/widgets/FitUiText.h"
#include "game/widgets/LocalizedUiText.h"
#include "game/widgets/MenuArt.h"
#include "game/widgets/OverlayElement.h"
#include "game/widgets/SpriteLibrary.h"

#include <array>

namespace rivulet::game {
namespace {

// Sections: building blocks, the deck's cards, the card's look, the banner's look.

// ---- building blocks ----

std::shared_ptr<engine::Sprite> Sprite(const std::string& name, const std::function<Picture()>& draw) {
    // Draws only when the name is not registered yet, so a name must stand for one picture at one
    // size. A second caller with another draw function would get the first picture.
    if (!SpriteLibrary::Has(name))
        SpriteLibrary::Register(name,
                                engine::Sprite::Create(draw().ToTexture(), 100.0f, glm::vec2(0.5f), name));
    return SpriteLibrary::Get(name);
}

engine::UiImage* Image(engine::GameObject& object, const std::shared_ptr<engine::Sprite>& sprite,
                       glm::vec4 color = glm::vec4(1.0f)) {
    auto* image = object.AddComponent<engine::UiImage>();
    if (sprite) image->SetSprite(sprite);
    image->color = color;
    return image;
}

// Only a non-empty key attaches LocalizedUiText; otherwise the caller fills in the text itself.
engine::UiText* Text(engine::GameObject& object, float size, glm::vec4 color, const std::string& key) {
    auto* text = object.AddComponent<engine::UiText>();
    text->fontSize = size;
    text->color = color;
    text->alignment = engine::TextAlignment::Center;
    text->verticalAlignment = engine::VerticalAlignment::Middle;
    if (!key.empty()) object.AddComponent<LocalizedUiText>()->key = key;
    return text;
}

// The canvas outlives scene changes, so it stays until something destroys it: Close does so for a
// card, and the banner's is left to whoever called Build.
engine::GameObject* LongLivedCanvas(const std::string& name, int sortOrder) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->GetWorld().DontDestroyOnLoad(object);
    object->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return object;
}

// ---- the deck's cards ----

const char* IllustrationName(HouseArt::Illustration illustration) {
    // Each illustration needs a name of its own, because Sprite would hand two that share one the
    // same picture.
    switch (illustration) {
    case HouseArt::Illustration::TeePiece:
        return "house_tee";
    case HouseArt::Illustration::Undo:
        return "house_undo";
    case HouseArt::Illustration::Budget:
        return "house_budget";
    case HouseArt::Illustration::Island:
        return "house_island";
    case HouseArt::Illustration::DesignRoom:
        break;
    }
    return "house_design";
}

// ---- the card's look ----

constexpr glm::vec4 kVeil{0.80f, 0.89f, 0.96f, 0.94f};
constexpr glm::vec2 kCardSize{640.0f, 530.0f};
constexpr float kIllustrationSize = 260.0f;
constexpr float kCloseSize = 80.0f;
constexpr float kBannerWidth = 680.0f;

} // namespace

HouseCardContent HouseDeck::Card(int turn, const std::string& nextChapter) {
    using HouseArt::Illustration;
    // The array's size is fixed by kCards, so a new card needs that raised too. Raising it without
    // adding a row would deal a blank card.
    static const std::array<HouseCardContent, kCards> cards{{
        {"tee-tip", Illustration::TeePiece, "HouseTeeTitle", "HouseTeeBody", ""},
        {"next-island", Illustration::Island, "HouseIslandTitle", "HouseIslandBody", ""},
        {"undo-tip", Illustration::Undo, "HouseUndoTitle", "HouseUndoBody", ""},
        {"design-room", Illustration::DesignRoom, "HouseDesignTitle", "HouseDesignBody", ""},
        {"budget-tip", Illustration::Budget, "HouseBudgetTitle", "HouseBudgetBody", ""},
    }};
    // Without a next chapter the island card sits out and the others take its turns.
    std::vector<const HouseCardContent*> dealt;
    for (const HouseCardContent& card : cards)
        if (card.illustration != Illustration::Island || !nextChapter.empty()) dealt.push_back(&card);
    const int count = static_cast<int>(dealt.size());
    // The double remainder keeps negative turns in range. Without a next chapter count is 4: turn
    // 6 gives index 2, design-room, and turn -1 gives 3, budget-tip. With one, turn 6 gives index
    // 1, next-island. The entry is copied, so the suffix set below never reaches the shared table.
    HouseCardContent card = *dealt[static_cast<size_t>(((turn % count) + count) % count)];
    if (card.illustration == Illustration::Island) card.titleSuffix = nextChapter;
    return card;
}

// The closed callback must not be empty, since Close takes an empty one to mean the card is
// already closed. The returned pointer belongs to the canvas and must not be used once the card is
// closed.
HouseCard* HouseCard::Show(const HouseCardContent& content, std::function<void()> closed) {
    engine::World& world = engine::World::Current();
    world.BeginConstruction();
    engine::GameObject* canvas = LongLivedCanvas("House card", kSortOrder);
    auto* card = canvas->AddComponent<HouseCard>();
    card->name = content.name;
    card->closed_ = std::move(closed);

    // The veil takes every pointer, so nothing behind the card reacts while it is up.
    engine::GameObject* veil = OverlayElement("Veil", *canvas, {0.5f, 0.5f}, {1.0f, 1.0f}, {});
    veil->GetComponent<engine::RectTransform>()->Stretch();
    Image(*veil, nullptr, kVeil);

    engine::GameObject* face = OverlayElement("Card", *canvas, {0.5f, 0.5f}, kCardSize, {});
    Image(*face, Sprite("house_card", [] { return MenuArt::DialogCard(glm::ivec2(kCardSize)); }));
    // Hangs from the face's top edge: the centre is 40 + 130 = 170 below it, so the picture fills
    // 40 to 300 and the title starts at 320.
    engine::GameObject* picture =
        OverlayElement("Illustration", *face, {0.5f, 1.0f}, glm::vec2(kIllustrationSize),
                       {0.0f, -40.0f - kIllustrationSize * 0.5f});
    // Capturing by reference works because Sprite runs the lambda, if at all, before it returns.
    Image(*picture, Sprite(IllustrationName(content.illustration), [&] {
        return HouseArt::Draw(content.illustration, 384);
    }))->raycastTarget = false;

    engine::GameObject* titleLine =
        OverlayElement("Title", *face, {0.5f, 1.0f}, {560.0f, 60.0f}, {0.0f, -350.0f});
    // A title with a suffix gets no key, so no LocalizedUiText competes with the text assembled
    // below.
    card->title = Text(*titleLine, 42.0f, MenuArt::kInk, content.titleSuffix.empty() ? content.titleKey : "");
    titleLine->AddComponent<FitUiText>()->maxSize = 42.0f;
    // A card is up for moments: its named title is filled in once.
    if (!content.titleSuffix.empty())
        card->title->text = StringExtensions::Localize(content.titleKey) + " " + content.titleSuffix;
    engine::GameObject* body = OverlayElement("Body", *face, {0.5f, 1.0f}, {540.0f, 110.0f}, {0.0f, -430.0f});
    Text(*body, 27.0f, MenuArt::kMutedInk, content.bodyKey);

    engine::GameObject* close = OverlayElement(kCloseButtonName, *face, {1.0f, 1.0f}, glm::vec2(kCloseSize),
                                               {-kCloseSize * 0.5f - 14.0f, -kCloseSize * 0.5f - 14.0f});
    Image(*close, Sprite("house_close", [] { return HouseArt::CloseButton(160); }));
    auto* button = close->AddComponent<engine::UiButton>();
    card->closeButton = button;
    // The handlers hold a Ref and test it, so a late click or key does nothing once the card is
    // gone.
    const engine::Ref<HouseCard> owner = card;
    button->onClick.Subscribe([owner] {
        if (owner) owner->Close();
    });
    // Enter on the close button or back closes it from the keyboard.
    auto* keys = canvas->AddComponent<PanelFocus>();
    keys->onBack = [owner] {
        if (owner) owner->Close();
    };
    world.EndConstruction();
    return card;
}

void HouseCard::Close() {
    if (!closed_) return;
    // Emptying the member first makes a repeated or nested Close return early. The callback then
    // runs from a local copy, so it does not depend on the card, whose destruction has already
    // been requested.
    const std::function<void()> closed = std::exchange(closed_, {});
    engine::Destroy(gameObject);
    closed();
}

// Each call builds another canvas, and the caller shows it by making it active.
engine::GameObject* HouseBanner::Build() {
    engine::World& world = engine::World::Current();
    world.BeginConstruction();
    engine::GameObject* canvas = LongLivedCanvas("House banner", kSortOrder);
    engine::GameObject* strip =
        OverlayElement("Strip", *canvas, {0.5f, 0.0f}, {0.0f, kHeight}, {0.0f, kHeight * 0.5f});
    auto* rect = strip->GetComponent<engine::RectTransform>();
    // Anchoring to both bottom corners stretches the strip across the screen, so its width of 0
    // adds nothing. The offset of half its height rests it on the bottom edge.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    Image(*strip, nullptr, MenuArt::kCream)->raycastTarget = false;
    engine::GameObject* edge = OverlayElement("Edge", *strip, {0.5f, 1.0f}, {0.0f, 4.0f}, {0.0f, -2.0f});
    auto* edgeRect = edge->GetComponent<engine::RectTransform>();
    edgeRect->anchorMin = {0.0f, 1.0f};
    edgeRect->anchorMax = {1.0f, 1.0f};
    Image(*edge, nullptr, MenuArt::kWater)->raycastTarget = false;
    // The drop and the line sit together in the middle, narrow enough for a tall window.
    engine::GameObject* content =
        OverlayElement("Content", *strip, {0.5f, 0.5f}, {kBannerWidth, kHeight}, {});
    engine::GameObject* drop = OverlayElement("Drop", *content, {0.0f, 0.5f}, {56.0f, 56.0f}, {28.0f, 0.0f});
    Image(*drop, Sprite("house_banner_drop", [] { return HouseArt::BannerDrop(112); }))->raycastTarget =
        false;
    constexpr float kLineWidth = kBannerWidth - 80.0f;
    engine::GameObject* line = OverlayElement("Text", *content, {0.0f, 0.5f}, {kLineWidth, kHeight},
                                              {80.0f + kLineWidth * 0.5f, 0.0f});
    engine::UiText* text = Text(*line, 26.0f, MenuArt::kInk, "HouseBanner");
    // Kept to one line, with FitUiText given sizes from 26 down to 16 to fit longer translations.
    text->wrap = false;
    text->alignment = engine::TextAlignment::Left;
    auto* fit = line->AddComponent<FitUiText>();
    fit->maxSize = 26.0f;
    fit->minSize = 16.0f;
    canvas->SetActive(false);
    world.EndConstruction();
    return canvas;
}

} // namespace rivulet::game
