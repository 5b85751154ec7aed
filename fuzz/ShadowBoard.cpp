/*
 * Works out what a board should hold after locks and row removals, on a grid indexed row first and
 * with pieces kept as lists of offsets. hasRoom tries a Piece at a position, lock writes it there
 * and removeFullRows closes the gaps. lock overwrites what it finds without a room test, so
 * hasRoom has to be asked first.
 */
#include "fuzz/ShadowBoard.h"

#include <algorithm>

ShadowBoard::ShadowBoard(const Game& game)
{
    for (int y = 0; y < BOARD_HEIGHT; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x)
            rows[y][x] = game.cells[x * BOARD_HEIGHT + y];
}

ShadowBoard::Piece::Piece(const int16_t grid[PIECE_CELLS])
{
    for (int i = 0; i < PIECE_SIZE; ++i)
        for (int j = 0; j < PIECE_SIZE; ++j)
            if (grid[i * PIECE_SIZE + j] > 0) {
                dx[count] = i - 2;
                dy[count] = j - 2;
                colour[count] = grid[i * PIECE_SIZE + j];
                ++count;
            }
}

ShadowBoard::Piece ShadowBoard::Piece::turned() const
{
    Piece to = *this;
    for (int n = 0; n < count; ++n) {
        // Up becomes left: offset (0, 1) turns into (-1, 0). Reading this piece while writing the
        // copy keeps dx intact until dy has taken it.
        to.dx[n] = -dy[n];
        to.dy[n] = dx[n];
    }
    return to;
}

bool ShadowBoard::hasRoom(const Piece& piece, int x, int y) const
{
    for (int n = 0; n < piece.count; ++n) {
        const int cellX = x + piece.dx[n];
        const int cellY = y + piece.dy[n];
        if (!inside(cellX, cellY) || rows[cellY][cellX] != 0)
            return false;
    }
    return true;
}

int ShadowBoard::lock(const Piece& piece, int x, int y)
{
    for (int n = 0; n < piece.count; ++n)
        if (inside(x + piece.dx[n], y + piece.dy[n]))
            rows[y + piece.dy[n]][x + piece.dx[n]] = piece.colour[n];
    int most = 0;
    for (int n = 0; n < piece.count; ++n)
        if (inside(x + piece.dx[n], y + piece.dy[n]))
            most = std::max(most, cellsInRow(y + piece.dy[n]));
    return most;
}

bool ShadowBoard::rowFull(int y) const
{
    return std::none_of(rows[y].begin(), rows[y].end(), [](int16_t c) { return c == 0; });
}

void ShadowBoard::removeRow(int y)
{
    // The top row keeps its contents, so it has to be empty for an empty row to come in.
    for (int k = y; k < BOARD_HEIGHT - 1; ++k)
        rows[k] = rows[k + 1];
}

int ShadowBoard::removeFullRows()
{
    int removed = 0;
    // y stays put after a removal, since the row above has come down into its place: with rows 0
    // and 1 full, both go at y = 0.
    for (int y = 0; y < BOARD_HEIGHT;) {
        if (rowFull(y)) {
            removeRow(y);
            ++removed;
        } else {
            ++y;
        }
    }
    return removed;
}

void ShadowBoard::clear()
{
    for (auto& row : rows)
        row.fill(0);
}

int ShadowBoard::cellsInRow(int y) const
{
    return static_cast<int>(
        std::count_if(rows[y].begin(), rows[y].end(), [](int16_t c) { return c != 0; }));
}

bool ShadowBoard::sameAs(const Game& game) const
{
    for (int y = 0; y < BOARD_HEIGHT; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x)
            if (rows[y][x] != game.cells[x * BOARD_HEIGHT + y])
                return false;
    return true;
}
