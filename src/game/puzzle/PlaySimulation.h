#pragma once
// A player who knows the way, playing a board at a human pace: the pieces to turn are taken
// in the order the water reaches them (nearest the source first, then in board order), each
// tapped until its channels match the answer, with a pause to think before every tap. The
// record says how long that takes and at how many ticks of the water timer water was
// spilling: what a water budget has to allow.
//
// The water here stands wherever its pieces join at once, so it spills from the first
// moment and at every open end as soon as the end is open. The game's water takes a while
// to run through each piece, so it spills a little later and a little less: the ticks here
// are an upper bound on what the same play costs in the game.

#include "game/puzzle/Board.h"

#include <vector>

namespace rivulet::puzzle {

struct PlayPace {
    double lookSeconds = 0.0;  // before the first tap, on top of its thinking: a first look
    double thinkSeconds = 2.0; // before every tap
    double tapSeconds = 0.05;  // pressing and letting go, before the piece starts to turn
    double turnSeconds = 0.15; // one quarter turn (the tuning record's rotation duration)
    double tickSeconds = 0.5;  // the water timer's interval
};

struct PlayRecord {
    int taps = 0;
    double seconds = 0.0; // from the start of play to the end of the last turn
    int spillTicks = 0;   // ticks (one every tickSeconds from the start) at which water spilled
};

// Plays `board` to `answer` (every cell's quarter, as Solve gives it).
PlayRecord SimulatePlay(const Board& board, const std::vector<int>& answer, const PlayPace& pace = {});

} // namespace rivulet::puzzle
