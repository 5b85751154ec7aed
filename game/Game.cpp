#include "game/Game.h"

#include "game/GameOverReport.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

int16_t pieceShapes[PIECE_COUNT][PIECE_CELLS];

namespace {

struct ShapeCell {
    int i;
    int j;
};

struct Shape {
    ShapeCell cells[4];
    int16_t colour;
};

// i runs to the right and j upwards, with (2, 2) as the centre: the bar stands upright, from two
// cells below the centre to one above.
constexpr Shape catalogue[PIECE_COUNT] = {
    {{{2, 0}, {2, 1}, {2, 2}, {2, 3}}, 1},  // bar
    {{{2, 2}, {2, 3}, {3, 1}, {3, 2}}, 2},  // S skew
    {{{2, 1}, {2, 2}, {3, 2}, {3, 3}}, 2},  // Z skew
    {{{1, 1}, {1, 2}, {1, 3}, {2, 2}}, 3},  // T
    {{{1, 1}, {1, 2}, {1, 3}, {2, 3}}, 4},  // mirrored L
    {{{1, 1}, {1, 2}, {1, 3}, {2, 1}}, 4},  // L
    {{{1, 2}, {1, 3}, {2, 2}, {2, 3}}, 5},  // square
};

void fillCatalogue()
{
    for (int n = 0; n < PIECE_COUNT; ++n) {
        std::fill(std::begin(pieceShapes[n]), std::end(pieceShapes[n]), int16_t{0});
        for (const ShapeCell& c : catalogue[n].cells)
            pieceShapes[n][c.i * PIECE_SIZE + c.j] = catalogue[n].colour;
    }
}

bool onBoard(int x, int y)
{
    return x >= 0 && x < BOARD_WIDTH && y >= 0 && y < BOARD_HEIGHT;
}

}  // namespace

Game::Game()
{
    lines = 0;
    level = 1;
    levelUp = false;
    // The catalogue must be filled before the deal, which would otherwise copy zeros.
    fillCatalogue();
    pieceX = SPAWN_X;
    pieceY = SPAWN_Y;
    dealPiece();
    clearBoard();
    // rotate reads the board, so it comes after clearBoard. The first piece alone is turned here;
    // settle deals later ones as the catalogue has them.
    rotate();
}

void Game::dealPiece()
{
    const int16_t* shape = pieceShapes[std::rand() % PIECE_COUNT];
    std::copy(shape, shape + PIECE_CELLS, piece);
}

void Game::clearBoard()
{
    std::fill(std::begin(cells), std::end(cells), int16_t{0});
}

int16_t Game::cellAt(int x, int y) const
{
    // -1 is not 0, so walls and floor stop a piece by the same test as settled cells.
    return onBoard(x, y) ? cells[x * BOARD_HEIGHT + y] : int16_t{-1};
}

void Game::setCell(int x, int y, int16_t value)
{
    if (onBoard(x, y))
        cells[x * BOARD_HEIGHT + y] = value;
}

int16_t Game::pieceCellAt(int x, int y) const
{
    const int i = x - pieceX + 2;
    const int j = y - pieceY + 2;
    if (i < 0 || i >= PIECE_SIZE || j < 0 || j >= PIECE_SIZE)
        return -1;
    return piece[i * PIECE_SIZE + j];
}

int16_t Game::viewCellAt(int x, int y) const
{
    if (!onBoard(x, y))
        return -1;
    const int16_t shown = pieceCellAt(x, y);
    return shown > 0 ? shown : cellAt(x, y);
}

int16_t Game::columnHint(int x) const
{
    const int i = x - pieceX + 2;
    if (i < 0 || i >= PIECE_SIZE)
        return 0;
    for (int j = 0; j < PIECE_SIZE; ++j) {
        if (piece[i * PIECE_SIZE + j] != 0)
            return piece[i * PIECE_SIZE + j];
    }
    return 0;
}

bool Game::gridFits(const int16_t grid[PIECE_CELLS]) const
{
    for (int i = 0; i < PIECE_SIZE; ++i) {
        for (int j = 0; j < PIECE_SIZE; ++j) {
            if (grid[i * PIECE_SIZE + j] > 0 && cellAt(pieceX + i - 2, pieceY + j - 2) != 0)
                return false;
        }
    }
    return true;
}

bool Game::fits() const
{
    return gridFits(piece);
}

void Game::rotate()
{
    int16_t turned[PIECE_CELLS];
    for (int i = 0; i < PIECE_SIZE; ++i) {
        for (int j = 0; j < PIECE_SIZE; ++j)
            turned[i * PIECE_SIZE + j] = piece[j * PIECE_SIZE + (PIECE_SIZE - 1 - i)];
    }
    if (gridFits(turned))
        std::copy(turned, turned + PIECE_CELLS, piece);
}

void Game::step()
{
    --pieceY;
    if (!fits()) {
        ++pieceY;
        settle();
    }
    clearLines();
}

void Game::drop()
{
    // The floor stops the piece before this bound is reached. Rows filled by the lock stay until a
    // later clearLines call, since the drop returns straight after settle.
    for (int move = 0; move < BOARD_HEIGHT; ++move) {
        --pieceY;
        if (!fits()) {
            ++pieceY;
            settle();
            return;
        }
        clearLines();
    }
}

void Game::settle()
{
    for (int i = 0; i < PIECE_SIZE; ++i) {
        for (int j = 0; j < PIECE_SIZE; ++j) {
            const int16_t value = piece[i * PIECE_SIZE + j];
            if (value > 0)
                setCell(pieceX + i - 2, pieceY + j - 2, value);
        }
    }
    dealPiece();
    pieceX = SPAWN_X;
    pieceY = SPAWN_Y;
    // Full rows are still on the board here, as clearLines runs only later, and they count against
    // the new piece's room.
    if (fits())
        return;

    // The count is reset before the report: the report is modal and the
    // clock keeps stepping the next game behind it, whose lines must count.
    const int finishedLines = lines;
    // The new piece and the level carry over into the next game.
    clearBoard();
    lines = 0;
    // Defined by the program that links the rules (GameOverReport.h).
    reportGameOver(finishedLines);
}

bool Game::rowFull(int y) const
{
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        if (cellAt(x, y) == 0)
            return false;
    }
    return true;
}

void Game::shiftRowsDownOnto(int y)
{
    for (int k = y; k < BOARD_HEIGHT - 1; ++k) {
        for (int x = 0; x < BOARD_WIDTH; ++x)
            setCell(x, k, cellAt(x, k + 1));
    }
}

void Game::clearLines()
{
    int y = 0;
    while (y < BOARD_HEIGHT) {
        if (!rowFull(y)) {
            ++y;
            continue;
        }
        shiftRowsDownOnto(y);
        ++lines;
        // Testing after each row catches a multiple passed midway: from 8 lines, four rows give 9,
        // 10, 11 and 12, and one rise.
        if (lines % LINES_PER_LEVEL == 0) {
            ++level;
            levelUp = true;
        }
    }
}
