// Keys to moves, and where a move takes the focus among targets on screen.

#include "game/keyboard/Navigation.h"

#include "engine/input/Keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rivulet::engine::InputSystem;
using namespace rivulet::game::Navigation;
namespace Keys = rivulet::engine::Keys;

TEST(Navigation, KeysAskForMoves) {
    struct Case {
        InputSystem::KeyPress press;
        std::optional<Move> move;
    };
    const Case cases[] = {
        {{Keys::Up}, Move::Up},       {{'w'}, Move::Up},
        {{Keys::Down}, Move::Down},   {{'s'}, Move::Down},
        {{Keys::Left}, Move::Left},   {{'a'}, Move::Left},
        {{Keys::Right}, Move::Right}, {{'d'}, Move::Right},
        {{Keys::Tab}, Move::Next},    {{Keys::Tab, false, true}, Move::Previous},
        {{'s', true}, std::nullopt}, // Ctrl+S is no move
        {{'x'}, std::nullopt},        {{Keys::Enter}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveOf(c.press), c.move) << "key " << c.press.key;
    EXPECT_TRUE(Activates({Keys::Enter}));
    EXPECT_TRUE(Activates({Keys::Space}));
    EXPECT_FALSE(Activates({Keys::Enter, true}));
    EXPECT_FALSE(Activates({'e'}));
}

// A board of three columns and two rows with the middle of the top row missing, as pieces
// stand on screen (y down):
//   0 . 1
//   2 3 4
TEST(Navigation, AMoveGoesToTheNearestTargetThatWay) {
    const std::vector<glm::vec2> board{{0, 0}, {200, 0}, {0, 100}, {100, 100}, {200, 100}};
    struct Case {
        int from;
        Move move;
        int to;
    };
    const Case cases[] = {
        {0, Move::Right, 1}, // the gap is stepped over: straight ahead beats down and across
        {1, Move::Left, 0},     {0, Move::Down, 2},
        {3, Move::Up, 0}, // nothing right above: the nearest up, left before right
        {3, Move::Right, 4},    {4, Move::Up, 1},
        {0, Move::Up, 0},                            // nothing that way: the focus stays
        {2, Move::Left, 2},     {4, Move::Next, 0},  // round the end
        {0, Move::Previous, 4}, {7, Move::Right, 0}, // no focus yet: the first target
    };
    for (const Case& c : cases)
        EXPECT_EQ(Step(board, c.from, c.move), c.to)
            << "from " << c.from << " moving " << static_cast<int>(c.move);
    EXPECT_EQ(Step({}, 0, Move::Right), -1);
}

} // namespace
