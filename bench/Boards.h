#pragma once

class Game;

// Boards the benchmarks play on. Each filler starts from an empty board and
// leaves the falling piece alone unless it says otherwise.
namespace boards {

// A stack of about nine rows with ragged tops and holes, no row full: what
// the board looks like some minutes into a game. 90 blocks.
void fillMidGame(Game& game);

// The mid-game stack lifted by four rows, with rows 0 to 3 full under it.
void fillFourFullRows(Game& game);

// Every one of the 525 positions a block.
void fillFull(Game& game);

// The first `blocks` positions, row by row from the bottom, as a stack grows.
void fillFromBottom(Game& game, int blocks);

// Moves the falling piece off the board, so that only board cells are shown.
void hidePiece(Game& game);

}  // namespace boards
