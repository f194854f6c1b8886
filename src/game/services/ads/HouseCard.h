#pragma once
// The house cards: the game's own full-screen cards shown in an interstitial's place (a tip
// about a piece, the next chapter's island, the design room), and the slim banner strip.
// Both are built in code on overlay canvases of their own, in the dialog's style. A card's
// close button works from its first frame: the card takes the pointer over the whole screen
// and nothing in it waits for an animation.
//
// Sections: the deck, the card, the banner.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/ads/HouseArt.h"

#include <functional>
#include <string>
#include <vector>

namespace rivulet::engine {
class GameObject;
class UiButton;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

// ---- the deck ----

struct HouseCardContent {
    std::string name; // in the log: "House card shown: tee-tip"
    HouseArt::Illustration illustration;
    std::string titleKey;
    std::string bodyKey;
    // Shown after the title's text ("Next chapter: Riverside"); empty for none.
    std::string titleSuffix;
};

namespace HouseDeck {
// The card of `turn`, the cards taking turns in a fixed order. The island card is only
// dealt while there is a next chapter to show (`nextChapter` non-empty), and then names it.
HouseCardContent Card(int turn, const std::string& nextChapter);
inline constexpr int kCards = 5;
} // namespace HouseDeck

// ---- the card ----

class HouseCard : public engine::Behaviour {
public:
    static constexpr int kSortOrder = 900; // over the level and its dialog, under the fader
    static constexpr const char* kCloseButtonName = "Close";

    // Builds a card on a canvas of its own that survives scene changes; `closed` runs once,
    // when the player closes it, after which the card is gone.
    static HouseCard* Show(const HouseCardContent& content, std::function<void()> closed);

    std::string name;
    engine::Ref<engine::UiButton> closeButton;
    engine::Ref<engine::UiText> title;
    // Takes the card away and reports it closed; only the first call counts.
    void Close();

private:
    std::function<void()> closed_;
};

// ---- the banner ----

namespace HouseBanner {
inline constexpr int kSortOrder = 44; // just under the game-over dialog's canvas
inline constexpr float kHeight = 76.0f;
// A strip along the bottom of the screen, inactive until shown, surviving scene changes.
engine::GameObject* Build();
} // namespace HouseBanner

} // namespace rivulet::game
