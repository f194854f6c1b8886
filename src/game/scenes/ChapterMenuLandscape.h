#pragma once
// The piece of land each chapter of the menu stands on: a low-poly floating island with
// trees, rocks and a pond, and the spring the chapter's path starts from. Each chapter has
// its own look (meadow, autumn, dunes, frost, lagoon, blossom, and round again) with the sky
// it stands in, and its scenery is scattered from the chapter's number, so the same chapter
// always looks the same.
//
// The island is centred on its object, its top at y = 0; scenery keeps clear of the path
// area (kPathArea, in the view plane), where the level buttons stand. The meadow keeps a few
// sheep in a fenced pasture.

#include "game/scenery/GradientPalette.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace rivulet::engine {
class GameObject;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game::ChapterMenuLandscape {

struct Look {
    std::string name;
    glm::vec4 ground;
    glm::vec4 earth;
    glm::vec4 foliage;
    glm::vec4 foliageAccent;
    glm::vec4 trunk;
    glm::vec4 rock;
    glm::vec4 water;
    enum class Tree { Round, Pine, Cactus } tree;
    GradientPalette sky; // the menu's background behind this chapter, top to bottom
    int sheep = 0;       // grazing in a fenced pasture on the island
};

// The look of `chapter` (from 0); looks repeat after the last one.
const Look& LookOf(int chapter);
int LookCount();

// Half the island's extent on the ground (x) and in depth (z).
inline constexpr glm::vec2 kIslandRadius{6.6f, 5.7f};

// Builds the island under `parent`, with its scenery kept outside the ground rectangle
// |x| < keepClear.x, |z| < keepClear.y and a step away from each of the `reserved` ground
// points (x, z). Returns the island's object.
engine::GameObject* BuildIsland(engine::Transform* parent, int chapter, glm::vec2 keepClear,
                                const std::vector<glm::vec2>& reserved = {});
// The spring at `localPosition` (on the island's top) where the path begins.
engine::GameObject* BuildSpring(engine::Transform* parent, int chapter, glm::vec3 localPosition);

} // namespace rivulet::game::ChapterMenuLandscape
