#include "game/scenes/ChapterMenuPath.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace rivulet::game::ChapterMenuPath {
namespace {

int ColumnsFor(int levels) {
    if (levels <= 4) return levels;
    if (levels <= 6) return 3;
    return 4;
}

// The wobble never moves a button by more than this share of the spacing.
constexpr float kWobble = 0.08f;

// Moves the whole path, spring included, so that its extent is centred on the chapter.
void Centre(Plan& plan) {
    glm::vec2 min = plan.start;
    glm::vec2 max = plan.start;
    for (const glm::vec2 level : plan.levels) {
        min = glm::min(min, level);
        max = glm::max(max, level);
    }
    const glm::vec2 shift = -(min + max) * 0.5f;
    plan.start += shift;
    for (glm::vec2& level : plan.levels)
        level += shift;
}

} // namespace

Plan Layout(int levels, unsigned seed) {
    Plan plan;
    if (levels <= 0) return plan;
    const int columns = ColumnsFor(levels);
    const int rows = (levels + columns - 1) / columns;
    // Rows of four fill the width; more rows than fit shrink everything together.
    const glm::vec2 spacing{std::min(kSpacing.x, kArea.x / static_cast<float>(columns)),
                            std::min(kSpacing.y, kArea.y / static_cast<float>(std::max(rows, 1)))};
    plan.buttonScale = std::min({1.0f, spacing.x / kSpacing.x, spacing.y / kSpacing.y});

    engine::Random random(seed);
    for (int level = 0; level < levels; ++level) {
        const int row = level / columns;
        const int inRow = level % columns;
        const int column = row % 2 == 0 ? inRow : columns - 1 - inRow;
        // Odd rows sit half a step over, so the path zigzags instead of turning square.
        const float shift = row % 2 == 0 ? -0.25f : 0.25f;
        glm::vec2 at{(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f + shift) *
                         spacing.x,
                     (static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * spacing.y};
        at += glm::vec2(random.Range(-kWobble, kWobble), random.Range(-kWobble, kWobble)) * spacing;
        plan.levels.push_back(at);
    }
    // The spring lies a step before the first level, against the path's direction.
    const glm::vec2 first = plan.levels.front();
    const glm::vec2 onward =
        plan.levels.size() > 1 ? glm::normalize(plan.levels[1] - first) : glm::vec2(1.0f, 0.0f);
    plan.start = first - onward * spacing.x * 0.6f;
    Centre(plan);
    return plan;
}

} // namespace rivulet::game::ChapterMenuPath
