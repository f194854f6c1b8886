/*
 * Finds sprites by name in one shared store and, on a miss, reads the name itself to work out
 * which picture to generate. A lookup goes through Find, which tries the store, then the level
 * names, then the control names, and keeps what it made. The builders only pair a size with a
 * painting closure; Make wraps the two in a sprite, so no pixels are computed during the lookup.
 * Registered sprites sit in the same map as generated ones and therefore win over them. Get adds a
 * warning for a name that finds nothing.
 */
#include "game/widgets/SpriteLibrary.h"

#include "engine/core/Log.h"
#include "game/widgets/MenuArt.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace rivulet::game::SpriteLibrary {
namespace {

// `sprites` is keyed by the full name, suffixes included. `reported` holds the names already
// warned about, so a lookup repeated each frame does not flood the log.
struct Store {
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites;
    std::set<std::string, std::less<>> reported;
};

// The store is built on the first call, so a sprite can be registered even while other static
// objects are still being set up.
Store& Held() {
    static Store store;
    return store;
}

// Painted when first drawn: many faces never show in a run (pressed looks, the panels and
// dialogs not opened, badges of other chapters).
std::shared_ptr<engine::Sprite> Make(glm::ivec2 size, std::function<Picture()> paint, float pixelsPerUnit,
                                     const std::string& name) {
    // The closure may run long after this call, so the builders capture by value. `size` must
    // equal the size of the picture that `paint` returns, because the texture is created from it
    // beforehand.
    return engine::Sprite::Create(Picture::TextureLater(size, std::move(paint)), pixelsPerUnit,
                                  glm::vec2(0.5f), name);
}

// Sizes in picture pixels. Those of the dialog pieces are drawn at 100 pixels per unit, so the
// card measures 6 by 4.1 units. The same constant goes to Make and to the painter, which keeps the
// announced and the painted size equal.
constexpr glm::ivec2 kCardSize{600, 410};
constexpr glm::ivec2 kStarSlotsSize{420, 150};
constexpr glm::ivec2 kPanelSize{700, 660};
constexpr glm::ivec2 kPillSize{320, 56};
constexpr glm::ivec2 kFieldSize{640, 48};
constexpr glm::ivec2 kDividerSize{440, 24};
constexpr glm::ivec2 kFocusRingSize{192, 192};

// The N of "prefixN", for N a whole number from 0.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
    // A name that is only the prefix has no number, so "star_" fails here.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    int value = 0;
    const std::string_view digits = name.substr(prefix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The parse must use up the whole rest: "3x" stops early and fails, and a number too large for
    // int gives an error. A minus sign is accepted by from_chars, hence the separate test for
    // negative values.
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
    return value;
}

// The W and H of "ui_focus_W_H".
std::optional<glm::ivec2> UiFocusRingSize(std::string_view name) {
    constexpr std::string_view prefix = "ui_focus_";
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    const size_t split = rest.find('_');
    if (split == std::string_view::npos) return std::nullopt;
    // With an empty prefix NumberAfter reads the whole piece and still refuses an empty one.
    // "ui_focus_120_48" gives 120 and 48, while "ui_focus_120_48_2" fails because its second piece
    // is "48_2".
    const auto width = NumberAfter(rest.substr(0, split), "");
    const auto height = NumberAfter(rest.substr(split + 1), "");
    // Beyond a screen's worth the ring would only cost memory.
    if (!width || !height || *width < 8 || *height < 8 || *width > 2048 || *height > 2048)
        return std::nullopt;
    return glm::ivec2(*width, *height);
}

std::shared_ptr<engine::Sprite> LevelSprite(const std::string& name) {
    struct Family {
        std::string_view prefix;
        MenuArt::LevelFace face;
    };
    // The name counts from 0 and the picture from 1: "level_passed_4" paints a 5. The last index
    // accepted is 998, painted as 999; from 999 on the name falls through to null.
    for (const Family family : {Family{"level_normal_", MenuArt::LevelFace::Open},
                                Family{"level_passed_", MenuArt::LevelFace::Passed},
                                Family{"level_locked_", MenuArt::LevelFace::Locked}}) {
        // Badges show the level's number from 1; beyond three digits nobody will scroll.
        if (const auto index = NumberAfter(name, family.prefix); index && *index < 999)
            return Make(
                MenuArt::kLevelBadgeSize,
                [face = family.face, number = *index + 1] { return MenuArt::LevelBadge(face, number); },
                kLevelBadgePixelsPerUnit, name);
    }
    // "star_0" is unknown: a level without stars has no badge here.
    if (const auto stars = NumberAfter(name, "star_"); stars && *stars >= 1 && *stars <= 3)
        return Make(
            MenuArt::kStarsBadgeSize, [earned = *stars] { return MenuArt::StarsBadge(earned); },
            kLevelBadgePixelsPerUnit, name);
    if (name == "level_line_locked" || name == "level_line_passed")
        return Make(
            MenuArt::kPathLineSize,
            [passed = name == "level_line_passed"] { return MenuArt::PathLine(passed); }, kLinePixelsPerUnit,
            name);
    return nullptr;
}

std::shared_ptr<engine::Sprite> ControlSprite(const std::string& name) {
    if (name.starts_with("chapter_next") || name.starts_with("chapter_prev")) {
        const bool next = name.starts_with("chapter_next");
        // Both prefixes are 12 characters long. What follows must be nothing or exactly
        // "_pressed", so a longer name that merely begins alike gets no sprite.
        const std::string_view rest = std::string_view(name).substr(12);
        if (rest.empty() || rest == "_pressed")
            return Make(
                MenuArt::kMenuDiscSize,
                [next, pressed = !rest.empty()] { return MenuArt::ChapterArrow(next, pressed); },
                kArrowPixelsPerUnit, name);
        return nullptr;
    }
    if (name.starts_with("sound_on") || name.starts_with("sound_off")) {
        const bool on = name.starts_with("sound_on");
        // The two prefixes differ in length, 8 and 9 characters, so the cut depends on which one
        // matched.
        const std::string_view rest = std::string_view(name).substr(on ? 8 : 9);
        if (rest.empty() || rest == "_pressed")
            return Make(
                MenuArt::kMenuDiscSize,
                [on, pressed = !rest.empty()] { return MenuArt::SoundButton(on, pressed); },
                kArrowPixelsPerUnit, name);
        return nullptr;
    }
    if (name == "settings" || name == "settings_pressed")
        return Make(
            MenuArt::kMenuDiscSize,
            [pressed = name == "settings_pressed"] { return MenuArt::SettingsButton(pressed); },
            kArrowPixelsPerUnit, name);
    if (name == "rate" || name == "rate_pressed")
        return Make(
            MenuArt::kMenuDiscSize,
            [pressed = name == "rate_pressed"] { return MenuArt::RateButton(pressed); }, kArrowPixelsPerUnit,
            name);
    if (name.starts_with("cloud_")) {
        // The keys view string literals, which live as long as the program, so the static map
        // never holds a dangling view.
        static const std::map<std::string_view, MenuArt::CloudFace> faces{
            {"synced", MenuArt::CloudFace::Synced},
            {"local", MenuArt::CloudFace::LocalOnly},
            {"attention", MenuArt::CloudFace::Attention}};
        std::string_view rest = std::string_view(name).substr(6);
        const bool pressed = rest.ends_with("_pressed");
        // Drops the 8 characters of "_pressed" so that both looks share one table entry:
        // "cloud_local_pressed" looks up "local" with `pressed` true.
        if (pressed) rest.remove_suffix(8);
        if (const auto face = faces.find(rest); face != faces.end())
            return Make(
                MenuArt::kMenuDiscSize,
                [face = face->second, pressed] { return MenuArt::CloudButton(face, pressed); },
                kArrowPixelsPerUnit, name);
        return nullptr;
    }
    if (name == "chapter_dot")
        return Make(MenuArt::kRoundButtonSize, MenuArt::IndicatorDot, kArrowPixelsPerUnit, name);
    static const std::map<std::string_view, MenuArt::Icon> icons{
        {"ui_back", MenuArt::Icon::Back},       {"ui_undo", MenuArt::Icon::Undo},
        {"ui_restart", MenuArt::Icon::Restart}, {"ui_continue", MenuArt::Icon::Continue},
        {"ui_menu", MenuArt::Icon::Menu},       {"ui_hint", MenuArt::Icon::Hint},
    };
    if (const auto icon = icons.find(name); icon != icons.end())
        return Make(
            MenuArt::kRoundButtonSize, [icon = icon->second] { return MenuArt::RoundButton(icon); }, 100.0f,
            name);
    if (name == "ui_pressed") return Make(MenuArt::kRoundButtonSize, MenuArt::PressedDisc, 100.0f, name);
    if (name == "ui_card")
        return Make(
            kCardSize, [] { return MenuArt::DialogCard(kCardSize); }, 100.0f, name);
    if (name == "ui_star_slots")
        return Make(
            kStarSlotsSize, [] { return MenuArt::StarSlots(kStarSlotsSize); }, 100.0f, name);
    if (name == "ui_star") return Make(MenuArt::kDialogStarSize, MenuArt::DialogStar, 100.0f, name);
    if (name == "ui_panel")
        return Make(
            kPanelSize, [] { return MenuArt::DialogCard(kPanelSize); }, 100.0f, name);
    if (name == "ui_pill" || name == "ui_pill_primary") {
        const MenuArt::PillLook look =
            name == "ui_pill" ? MenuArt::PillLook::Plain : MenuArt::PillLook::Primary;
        return Make(
            kPillSize, [look] { return MenuArt::Pill(kPillSize, look); }, 100.0f, name);
    }
    if (name == "ui_field")
        return Make(
            kFieldSize, [] { return MenuArt::Pill(kFieldSize, MenuArt::PillLook::Field); }, 100.0f, name);
    if (name == "ui_rate_star") return Make(MenuArt::kRateStarSize, MenuArt::RateStar, 100.0f, name);
    if (name == "ui_divider")
        return Make(
            kDividerSize, [] { return MenuArt::Divider(kDividerSize); }, 100.0f, name);
    if (name == "focus_ring_round")
        return Make(
            kFocusRingSize,
            [] { return MenuArt::FocusRing(kFocusRingSize, 8.0f, 88.0f, 8.5f, MenuArt::kInk); },
            kFocusRingPixelsPerUnit, name);
    if (name == "focus_ring_square")
        return Make(
            kFocusRingSize,
            [] { return MenuArt::FocusRing(kFocusRingSize, 8.0f, 30.0f, 8.5f, MenuArt::kCoral); },
            kFocusRingPixelsPerUnit, name);
    // Painted at twice the canvas size but shown at 200 pixels per unit, so the ring is finer
    // without being larger. For "ui_focus_120_48" the picture is 240 by 96 pixels and the sprite
    // 1.2 by 0.48 units, the scale of the other overlay pictures.
    if (const auto size = UiFocusRingSize(name))
        return Make(
            *size * 2,
            [size = *size] {
                // The shorter canvas side is half the shorter side of the doubled picture; less 5
                // it gives 43 for 120 by 48. The minimum of 8 in UiFocusRingSize keeps this value
                // at 3 or more.
                return MenuArt::FocusRing(size * 2, 5.0f, static_cast<float>(std::min(size.x, size.y)) - 5.0f,
                                          7.0f, MenuArt::kInk);
            },
            200.0f, name);
    if (name == "hud_turns" || name == "hud_water")
        return Make(
            MenuArt::kIndicatorBadgeSize,
            [water = name == "hud_water"] { return MenuArt::IndicatorBadge(water); }, kHudPixelsPerUnit,
            name);
    return nullptr;
}

// The held sprite, or a generated one kept from now on; null for an unknown name.
std::shared_ptr<engine::Sprite> Find(const std::string& name) {
    Store& store = Held();
    // A null sprite that was registered is returned as it is, so it also hides the generated
    // picture of that name.
    if (const auto held = store.sprites.find(name); held != store.sprites.end()) return held->second;
    std::shared_ptr<engine::Sprite> sprite = LevelSprite(name);
    if (!sprite) sprite = ControlSprite(name);
    // Misses are not stored, so a name that failed once is found as soon as someone registers it.
    if (sprite) store.sprites.emplace(name, sprite);
    return sprite;
}

} // namespace

std::string UiFocusRingName(glm::vec2 size) {
    // The floor of 8 matches the smallest size UiFocusRingSize accepts, so a tiny target still
    // gets a ring. A target of 120.4 by 47.6 becomes "ui_focus_120_48", and targets that round
    // alike share one sprite.
    const glm::ivec2 rounded = glm::max(glm::ivec2(glm::round(size)), glm::ivec2(8));
    return "ui_focus_" + std::to_string(rounded.x) + "_" + std::to_string(rounded.y);
}

std::string LevelBadgeName(const std::string& face, int level) {
    return "level_" + face + "_" + std::to_string(level);
}

std::shared_ptr<engine::Sprite> Get(const std::string& name) {
    std::shared_ptr<engine::Sprite> sprite = Find(name);
    // insert reports true only for a name not yet in the set, which limits the warning to the
    // first miss.
    if (!sprite && Held().reported.insert(name).second)
        engine::Log::Warning("No sprite is named \"" + name + "\"");
    return sprite;
}

void Register(const std::string& name, std::shared_ptr<engine::Sprite> sprite) {
    // Replaces what the name held for later lookups; whoever already took the old sprite keeps it.
    Held().sprites[name] = std::move(sprite);
}

bool Has(const std::string& name) {
    // Creates and keeps a generated sprite as Get would, but logs nothing for an unknown name.
    return Find(name) != nullptr;
}

// Registered sprites must be registered again afterwards, while generated ones come back on
// demand. Unknown names are warned about anew.
void Clear() {
    Held().sprites.clear();
    Held().reported.clear();
}

} // namespace rivulet::game::SpriteLibrary
