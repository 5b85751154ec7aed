#pragma once

#include <cstdint>

constexpr int BOARD_WIDTH = 15;
constexpr int BOARD_HEIGHT = 35;
constexpr int PIECE_SIZE = 5;
constexpr int PIECE_COUNT = 7;
constexpr int SPAWN_X = 7;
constexpr int SPAWN_Y = 27;
constexpr int LINES_PER_LEVEL = 10;

constexpr int BOARD_CELLS = BOARD_WIDTH * BOARD_HEIGHT;
constexpr int PIECE_CELLS = PIECE_SIZE * PIECE_SIZE;

// The seven shapes, each laid out like Game::piece. Filled by the Game
// constructor and only read afterwards.
extern int16_t pieceShapes[PIECE_COUNT][PIECE_CELLS];

// One game of Blokka: the board, the falling piece and the counters.
// Board position (x, y): column 0..14 from the left, row 0..34 from the bottom.
// Piece grid cell (i, j) lies on board position (pieceX + i - 2, pieceY + j - 2).
// Cells hold 0 (empty) or a colour index 1..5; reads outside answer -1.
class Game {
public:
    Game();

    int32_t lines;
    int32_t level;
    bool levelUp;
    int16_t cells[BOARD_CELLS];  // column-major: (x, y) is x * BOARD_HEIGHT + y
    int16_t piece[PIECE_CELLS];  // (i, j) is i * PIECE_SIZE + j
    int32_t pieceX;
    int32_t pieceY;

    void clearBoard();
    int16_t cellAt(int x, int y) const;
    void setCell(int x, int y, int16_t value);
    int16_t pieceCellAt(int x, int y) const;
    int16_t viewCellAt(int x, int y) const;
    int16_t columnHint(int x) const;
    bool fits() const;
    void rotate();

    void step();
    void drop();
    void settle();
    void clearLines();

    // Drawing lives with the OpenGL code, in the view library.
    void setProjection(float aspect) const;
    void draw(int frameCount) const;

private:
    bool gridFits(const int16_t grid[PIECE_CELLS]) const;
    void dealPiece();
    void shiftRowsDownOnto(int y);
    bool rowFull(int y) const;
};

static_assert(sizeof(bool) == 1, "levelUp is an 8-bit flag");
