#pragma once
// What the keys of keyboard play ask for, and where a move takes the focus.
//
// Moves: the arrows and W A S D go up, down, left and right on screen; Tab steps to the next
// target in its scope's order and Shift+Tab back, round the ends. Enter and Space press the
// focused target.
//
// A move on screen goes to the nearest target that lies that way: among the targets ahead of
// the focus (more than a pixel along the move), the one with the least distance along the
// move plus twice its distance across it, so a target straight ahead beats a nearer one off
// to the side and a gap in a row is stepped over. Nothing lies that way: the focus stays.

#include "engine/input/InputSystem.h"

#include <glm/vec2.hpp>
#include <optional>
#include <span>

namespace rivulet::game::Navigation {

enum class Move { Up, Down, Left, Right, Next, Previous };

// The move `press` asks for; none for any other key (and for a letter with Ctrl held).
std::optional<Move> MoveOf(const engine::InputSystem::KeyPress& press);
// Enter or Space, without Ctrl.
bool Activates(const engine::InputSystem::KeyPress& press);

// Where the focus goes from target `from` among `targets` (screen pixels, y down): the
// index of the new target, `from` itself when nothing lies that way. With `from` outside
// the list the first target is focused (-1 for an empty list).
int Step(std::span<const glm::vec2> targets, int from, Move move);

// The arrow that heads from `from` towards `to` on screen, along the longer way of the two;
// none when the two are within a pixel.
std::optional<Move> Toward(glm::vec2 from, glm::vec2 to);
// The key that asks for `move` (an arrow, Tab, Shift+Tab).
engine::InputSystem::KeyPress KeyOf(Move move);

} // namespace rivulet::game::Navigation
