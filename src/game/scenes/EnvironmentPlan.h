#pragma once
// Where everything of a level's surroundings goes, worked out from the level record before
// anything is built: the ground around the board, the channel pieces that carry the water
// in and out, the chapter's features (a pasture with sheep, a windmill, a stream with a
// bridge, a lagoon shore), the scattered trees, bushes, rocks and flowers, the birds that
// fly up at a win, and the seasons' decorations.
//
// Each chapter has a theme matching its island on the menu (meadow, autumn, dunes, frost,
// lagoon, blossom); the levels of a chapter share it and differ in their layout, drawn from
// the level's number. The same level always gets the same surroundings.
//
// Everything stays clear of the board and of the on-screen controls as the player sees the
// level, in a wide (1280 x 720) and a tall (720 x 1280) window (LevelViewGuard), and the
// ground and scenery reach well past the edges of the widest screens.
//
// Sections: the site, the view guard, themes, the plan.

#include "game/core/LevelAsset.h"
#include "game/scenes/ChapterMenuLandscape.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace rivulet::game {

// ---- the site: the board as the surroundings see it ----

struct EnvironmentSite {
    // A source or an outlet: the middle of its border cell and the way out of the board.
    struct End {
        glm::vec3 cell{0.0f};
        glm::vec3 outward{0.0f, 0.0f, -1.0f};
    };

    int chapter = 0;
    int level = 0;
    int columns = 0;
    int rows = 0;
    // The plinth the board stands on, on the ground (x, z).
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    std::optional<End> source;
    std::vector<End> outlets;

    static EnvironmentSite Of(const LevelAsset& level);
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    // How far a ground point lies from the plinth (0 on or inside it).
    float DistanceFromBoard(glm::vec2 point) const;
};

// The height of the ground the surroundings stand on: the foot of the plinth.
float EnvironmentGroundY();

// ---- the view guard ----

// The level as the player sees it from the camera's stock pose, in the window shapes the game
// is made for, at the size the camera fits to the board there (the play size, widened for a
// board that would not fit it with the mode panel beside, clear of the overlay). A thing
// passes when its picture keeps off the board (plinth, pieces and the outlet's flag, with a
// margin), off the mode panel and off the overlay's buttons and level line in every view.
class LevelViewGuard {
public:
    struct PixelBox {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        bool Overlaps(const PixelBox& other) const;
    };
    struct View {
        glm::ivec2 size{0};
        // Half the view's height in world units.
        float halfHeight = 1.0f;
        // The controls: the buttons in the top corners, the level line along the bottom, the
        // mode panel when it is pinned above the board.
        std::vector<PixelBox> controls;
        // The board, and beside it on a wide window the mode panel.
        std::vector<PixelBox> board;
    };

    explicit LevelViewGuard(const EnvironmentSite& site);

    // Whether a thing on the ground at `at` (y its foot), `radius` across and `height` tall
    // keeps clear in every view.
    bool KeepsClear(glm::vec3 at, float radius, float height) const;
    // Where `world` shows in `view`, in pixels from the top left.
    static glm::vec2 ToScreen(const View& view, glm::vec3 world);
    // The screen box of an upright thing.
    static PixelBox BoxOf(const View& view, glm::vec3 at, float radius, float height);
    const std::vector<View>& Views() const { return views_; }

    // The views every level is checked in.
    static std::vector<glm::ivec2> CheckedSizes();

private:
    std::vector<View> views_;
};

// ---- themes ----

struct EnvironmentTheme {
    ChapterMenuLandscape::Look look;
    // A second tone of the ground, in patches.
    glm::vec4 groundPatch;
    glm::vec4 bush;
    glm::vec4 grass;
    std::vector<glm::vec4> flowers;
    glm::vec4 bird;
    glm::vec4 birdWing;
    // Scattered per square unit of ground.
    float trees = 0.0f;
    float palms = 0.0f;
    float bushes = 0.0f;
    float rocks = 0.0f;
    float flowerPatches = 0.0f;
    float grassTufts = 0.0f;
    float haystacks = 0.0f;
    // The chapter's features.
    bool pasture = false;
    bool windmill = false;
    bool stream = false;
    bool lagoon = false;
    int snowmen = 0;
    int lanterns = 0;
};

// The theme of `chapter` (from 0); themes repeat after the last, like the island looks.
const EnvironmentTheme& ThemeOf(int chapter);

// ---- the plan ----

enum class PropKind {
    Tree,
    Palm,
    Bush,
    Rock,
    Flowers,
    Grass,
    Reeds,
    Haystack,
    Snowman,
    Lantern,
    Fence, // from `at` to `to`
    // The seasons' decorations.
    Fir,
    Gift,
    LightPost,
    Lights, // a string of lights from `at` to `to`
    Pumpkin,
};

struct PlacedProp {
    PropKind kind = PropKind::Rock;
    glm::vec3 at{0.0f};
    glm::vec3 to{0.0f};
    float size = 1.0f;
    float turn = 0.0f; // radians about the upright
    glm::vec4 color{1.0f};
    // The footprint and height the guard checked.
    float radius = 0.0f;
    float height = 0.0f;
};

// A decorative channel piece: the inflow before the source, an outflow past each outlet.
struct Waterway {
    EnvironmentSite::End end;
    glm::vec3 piece{0.0f};
    float yaw = 0.0f; // degrees: the piece's R0 exit faces the board
    glm::vec3 pool{0.0f};
    float poolRadius = 0.0f;
    bool in = false;
};

struct PastureArea {
    glm::vec3 centre{0.0f};
    glm::vec2 half{0.0f}; // the fence's half sides
    std::vector<glm::vec3> sheep;
};

struct StreamCourse {
    std::vector<glm::vec3> points; // along the middle, on the ground
    float halfWidth = 0.0f;
    std::optional<glm::vec3> bridge;
    float bridgeTurn = 0.0f;
};

struct EnvironmentPlan {
    EnvironmentSite site;
    const EnvironmentTheme* theme = nullptr;
    // The ground's extent (x, z).
    glm::vec2 groundMin{0.0f};
    glm::vec2 groundMax{0.0f};
    std::vector<Waterway> waterways;
    std::optional<PastureArea> pasture;
    std::optional<glm::vec3> windmill;
    std::optional<StreamCourse> stream;
    // The lagoon's shore line along x = shoreX, the water on the far side from the board.
    std::optional<float> shoreX;
    std::vector<PlacedProp> props;
    std::vector<PlacedProp> christmas;
    std::vector<PlacedProp> halloween;
    // Where the birds sit before a win.
    std::vector<glm::vec3> birds;

    // Every placed thing the guard checked, for the checks of tests: the props, both seasons'
    // decorations, the windmill, points over the whole pasture and the birds.
    std::vector<PlacedProp> Checked() const;
};

EnvironmentPlan PlanEnvironment(const LevelAsset& level);

} // namespace rivulet::game
