/*
 * Translates key presses into moves and picks the target a move leads to. MoveOf and Activates
 * sort the presses, and Step turns a move into an index, by list order for Next and Previous and
 * by position on screen for the arrows. Toward and KeyOf go the other way, from two points to a
 * move and from a move to its key. The functions keep no state, so the caller holds the focus and
 * passes it in as an index.
 */
#include "game/keyboard/Navigation.h"

#include "engine/input/Keys.h"

#include <glm/geometric.hpp>
#include <limits>

namespace rivulet::game::Navigation {
namespace {

constexpr float kAcrossWeight = 2.0f;
constexpr float kAheadAtLeast = 1.0f; // pixels: a target level with the focus is not ahead

// Unit vectors with y pointing down, as in screen pixels, so Up is negative. Next and Previous
// follow list order and have no direction.
std::optional<glm::vec2> DirectionOf(Move move) {
    switch (move) {
    case Move::Up:
        return glm::vec2(0.0f, -1.0f);
    case Move::Down:
        return glm::vec2(0.0f, 1.0f);
    case Move::Left:
        return glm::vec2(-1.0f, 0.0f);
    case Move::Right:
        return glm::vec2(1.0f, 0.0f);
    case Move::Next:
    case Move::Previous:
        break;
    }
    return std::nullopt;
}

int Nearest(std::span<const glm::vec2> targets, int from, glm::vec2 direction) {
    const glm::vec2 origin = targets[static_cast<size_t>(from)];
    // Starting from the focus itself makes it the answer when nothing lies ahead. Its own offset
    // is zero, so the loop skips it.
    int best = from;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < targets.size(); ++i) {
        const glm::vec2 offset = targets[i] - origin;
        const float along = glm::dot(offset, direction);
        if (along <= kAheadAtLeast) continue;
        // The cross product with a unit direction gives the distance from the line of the move.
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Moving right from (0, 0), a target at (100, 0) scores 100 and one at (60, 40) scores 60
        // + 2 * 40 = 140, so the farther but straight one wins. Equal scores keep the earlier
        // index.
        const float score = along + kAcrossWeight * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace

std::optional<Move> MoveOf(const engine::InputSystem::KeyPress& press) {
    if (press.key == engine::Keys::Tab && !press.ctrl) return press.shift ? Move::Previous : Move::Next;
    switch (press.key) {
    case engine::Keys::Up:
        return Move::Up;
    case engine::Keys::Down:
        return Move::Down;
    case engine::Keys::Left:
        return Move::Left;
    case engine::Keys::Right:
        return Move::Right;
    default:
        break;
    }
    // The arrows are matched above this line and so work with Ctrl held too; letters with Ctrl are
    // no moves and can reach the scope's OnKey.
    if (press.ctrl) return std::nullopt;
    switch (press.key) {
    case 'w':
        return Move::Up;
    case 's':
        return Move::Down;
    case 'a':
        return Move::Left;
    case 'd':
        return Move::Right;
    default:
        return std::nullopt;
    }
}

bool Activates(const engine::InputSystem::KeyPress& press) {
    return !press.ctrl && (press.key == engine::Keys::Enter || press.key == engine::Keys::Space);
}

int Step(std::span<const glm::vec2> targets, int from, Move move) {
    if (targets.empty()) return -1;
    const int count = static_cast<int>(targets.size());
    if (from < 0 || from >= count) return 0;
    if (move == Move::Next) return (from + 1) % count;
    // Adding count keeps the remainder from going negative: from 0 of 5 it gives 4, where -1 % 5
    // would be -1.
    if (move == Move::Previous) return (from + count - 1) % count;
    // Next and Previous have returned by now, so DirectionOf has a value here.
    return Nearest(targets, from, *DirectionOf(move));
}

std::optional<Move> Toward(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 offset = to - from;
    if (std::abs(offset.x) <= kAheadAtLeast && std::abs(offset.y) <= kAheadAtLeast) return std::nullopt;
    // A tie goes sideways: an offset of (30, 30) gives Right, while (30, -40) gives Up.
    if (std::abs(offset.x) >= std::abs(offset.y)) return offset.x > 0.0f ? Move::Right : Move::Left;
    return offset.y > 0.0f ? Move::Down : Move::Up;
}

engine::InputSystem::KeyPress KeyOf(Move move) {
    switch (move) {
    case Move::Up:
        return {engine::Keys::Up};
    case Move::Down:
        return {engine::Keys::Down};
    case Move::Left:
        return {engine::Keys::Left};
    case Move::Right:
        return {engine::Keys::Right};
    case Move::Next:
        return {engine::Keys::Tab};
    case Move::Previous:
        break;
    }
    // Previous is the one move that needs a modifier; MoveOf reads the shift and steps back.
    return {engine::Keys::Tab, false, true};
}

} // namespace rivulet::game::Navigation
