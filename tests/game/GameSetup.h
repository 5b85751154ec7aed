#pragma once

#include "game/Game.h"

#include <string>
#include <vector>

// Small helpers that put a Game into the position a test needs and read
// back what it shows, in forms that make a failure readable.

// A board position: column x, row y.
struct Position {
    int x;
    int y;
};

// A piece grid as a picture (see ShapePictures.h).
std::string pictureOf(const int16_t grid[PIECE_CELLS]);

// Makes the given picture the falling piece, its centre at (x, y).
void setPiece(Game& game, const std::string& picture, int x, int y);

// Makes catalogue shape `shape`, as drawn in the catalogue, the falling piece.
void placeShape(Game& game, int shape, int x, int y);

// Gives each of the board positions `colour`.
void fillCells(Game& game, const std::vector<Position>& positions, int16_t colour = 3);

// Fills board row y with `colour`, leaving column gapX empty (gapX outside
// the board fills the whole row).
void fillRowExcept(Game& game, int y, int gapX, int16_t colour = 3);

// Board row y from left to right: a dot for an empty cell, else its digit.
std::string rowText(const Game& game, int y);

// The occupied board positions, "x,y" sorted by column then row.
std::string occupiedCells(const Game& game);

// The board positions of the piece's occupied grid cells, in the same form.
std::string pieceCells(const Game& game);

bool boardEmpty(const Game& game);

// The program never seeds the generator, and each new piece is the
// catalogue entry rand() % PIECE_COUNT. Choosing the generator's state
// makes the next piece dealt (by the constructor or by settle) `shape`.
void seedNextDeal(int shape);

// The catalogue index whose picture the piece shows, -1 for none.
int catalogueIndexOf(const Game& game);
