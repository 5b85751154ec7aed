#include "fuzz/ShadowBoard.h"

#include <algorithm>

namespace {

bool inside(int x, int y)
{
    return x >= 0 && x < BOARD_WIDTH && y >= 0 && y < BOARD_HEIGHT;
}

}  // namespace

ShadowBoard::ShadowBoard(const Game& game)
{
    for (int y = 0; y < BOARD_HEIGHT; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x)
            rows[y][x] = game.cells[x * BOARD_HEIGHT + y];
}

int16_t ShadowBoard::at(int x, int y) const
{
    return inside(x, y) ? rows[y][x] : int16_t{-1};
}

bool ShadowBoard::hasRoom(const int16_t grid[PIECE_CELLS], int x, int y) const
{
    for (int i = 0; i < PIECE_SIZE; ++i)
        for (int j = 0; j < PIECE_SIZE; ++j)
            if (grid[i * PIECE_SIZE + j] > 0 && at(x + i - 2, y + j - 2) != 0)
                return false;
    return true;
}

void ShadowBoard::lock(const int16_t grid[PIECE_CELLS], int x, int y)
{
    for (int i = 0; i < PIECE_SIZE; ++i)
        for (int j = 0; j < PIECE_SIZE; ++j)
            if (grid[i * PIECE_SIZE + j] > 0 && inside(x + i - 2, y + j - 2))
                rows[y + j - 2][x + i - 2] = grid[i * PIECE_SIZE + j];
}

bool ShadowBoard::rowFull(int y) const
{
    return std::none_of(rows[y].begin(), rows[y].end(), [](int16_t c) { return c == 0; });
}

void ShadowBoard::removeRow(int y)
{
    for (int k = y; k < BOARD_HEIGHT - 1; ++k)
        rows[k] = rows[k + 1];
}

int ShadowBoard::removeFullRows()
{
    int removed = 0;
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

int ShadowBoard::fullestRow() const
{
    long most = 0;
    for (const auto& row : rows)
        most =
            std::max(most, std::count_if(row.begin(), row.end(), [](int16_t c) { return c != 0; }));
    return static_cast<int>(most);
}

bool ShadowBoard::sameAs(const Game& game) const
{
    for (int y = 0; y < BOARD_HEIGHT; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x)
            if (rows[y][x] != game.cells[x * BOARD_HEIGHT + y])
                return false;
    return true;
}
