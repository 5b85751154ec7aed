/*
 * Turns pieces and boards into text, sets up positions and controls which shape is dealt next.
 * pictureOf() and setPiece() are inverses over one layout: the grid is stored column by column
 * from the bottom up, while a picture is written row by row from the top, with a slash between
 * rows.
 */
#include "tests/game/GameSetup.h"

#include "tests/game/ShapePictures.h"

#include <cstdlib>
#include <stdexcept>

namespace {

// Gives one digit per cell for values up to 9, which keeps the columns of a picture or row
// aligned.
char cellChar(int16_t value)
{
    return value == 0 ? '.' : static_cast<char>('0' + value);
}

std::string positionsWhere(const Game& game, bool (*occupied)(const Game&, int, int))
{
    std::string text;
    // Two positions beyond each edge are searched too, so that piece cells past a wall are listed.
    // The predicates must therefore accept positions outside the board.
    for (int x = -2; x < BOARD_WIDTH + 2; ++x) {
        for (int y = -2; y < BOARD_HEIGHT + 2; ++y) {
            if (!occupied(game, x, y))
                continue;
            if (!text.empty())
                text += ' ';
            text += std::to_string(x) + ',' + std::to_string(y);
        }
    }
    return text;
}

}  // namespace

std::string pictureOf(const int16_t grid[PIECE_CELLS])
{
    std::string picture;
    for (int j = PIECE_SIZE - 1; j >= 0; --j) {
        for (int i = 0; i < PIECE_SIZE; ++i)
            picture += cellChar(grid[i * PIECE_SIZE + j]);
        if (j > 0)
            picture += '/';
    }
    return picture;
}

void setPiece(Game& game, const std::string& picture, int x, int y)
{
    if (picture.size() != PIECE_SIZE * (PIECE_SIZE + 1) - 1)
        throw std::invalid_argument("not a piece picture: " + picture);
    for (int j = 0; j < PIECE_SIZE; ++j) {
        for (int i = 0; i < PIECE_SIZE; ++i) {
            // With a size of 5 a picture row takes 6 characters: the top left cell, i = 0 and j =
            // 4, is at index 0, and the bottom right, i = 4 and j = 0, at 28.
            const char c = picture[(PIECE_SIZE - 1 - j) * (PIECE_SIZE + 1) + i];
            game.piece[i * PIECE_SIZE + j] = static_cast<int16_t>(c == '.' ? 0 : c - '0');
        }
    }
    game.pieceX = x;
    game.pieceY = y;
}

void placeShape(Game& game, int shape, int x, int y)
{
    setPiece(game, shapes::catalogue[shape], x, y);
}

void fillCells(Game& game, const std::vector<Position>& positions, int16_t colour)
{
    for (const Position p : positions)
        game.setCell(p.x, p.y, colour);
}

void fillRowExcept(Game& game, int y, int gapX, int16_t colour)
{
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        if (x != gapX)
            game.setCell(x, y, colour);
    }
}

std::string rowText(const Game& game, int y)
{
    std::string text;
    for (int x = 0; x < BOARD_WIDTH; ++x)
        text += cellChar(game.cellAt(x, y));
    return text;
}

std::string occupiedCells(const Game& game)
{
    return positionsWhere(game, [](const Game& g, int x, int y) { return g.cellAt(x, y) > 0; });
}

std::string pieceCells(const Game& game)
{
    return positionsWhere(game,
                          [](const Game& g, int x, int y) { return g.pieceCellAt(x, y) > 0; });
}

bool boardEmpty(const Game& game)
{
    return occupiedCells(game).empty();
}

void seedNextDeal(int shape)
{
    // Tries seeds until the first number fits, then seeds again so that the next rand() repeats
    // it. shape must lie in 0 to PIECE_COUNT - 1, or the search does not end.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % PIECE_COUNT == shape) {
            std::srand(seed);
            return;
        }
    }
}

int catalogueIndexOf(const Game& game)
{
    const std::string shown = pictureOf(game.piece);
    for (int n = 0; n < PIECE_COUNT; ++n) {
        if (shown == shapes::catalogue[n])
            return n;
    }
    return -1;
}
