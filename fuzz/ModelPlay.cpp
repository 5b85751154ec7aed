#include "fuzz/ModelPlay.h"

#include "fuzz/ShadowBoard.h"
#include "game/GameOverReport.h"
#include "game/LevelUp.h"
#include "game/Restart.h"
#include "game/SidewaysMove.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The rules reach the report through a plain function, so the play that is
// running has to be found from here.
ModelPlay* watching = nullptr;

constexpr int TOP_EMPTY_ROW = SPAWN_Y + 3;

const char* nameOf(ModelPlay::Action action)
{
    switch (action) {
    case ModelPlay::Action::Step:
        return "step";
    case ModelPlay::Action::Drop:
        return "drop";
    case ModelPlay::Action::Left:
        return "left";
    case ModelPlay::Action::Right:
        return "right";
    case ModelPlay::Action::Rotate:
        return "rotate";
    case ModelPlay::Action::Restart:
        return "restart";
    }
    return "?";
}

ModelPlay::Action actionOf(uint8_t byte)
{
    static constexpr ModelPlay::Action byLowBits[8] = {
        ModelPlay::Action::Step,  ModelPlay::Action::Drop,   ModelPlay::Action::Left,
        ModelPlay::Action::Right, ModelPlay::Action::Rotate, ModelPlay::Action::Restart,
        ModelPlay::Action::Step,  ModelPlay::Action::Drop};
    return byLowBits[byte & 7];
}

bool samePiece(const int16_t a[PIECE_CELLS], const int16_t b[PIECE_CELLS])
{
    return std::equal(a, a + PIECE_CELLS, b);
}

// A quarter turn counter-clockwise about the centre cell (2, 2).
void turn(const int16_t from[PIECE_CELLS], int16_t to[PIECE_CELLS])
{
    for (int i = 0; i < PIECE_SIZE; ++i)
        for (int j = 0; j < PIECE_SIZE; ++j)
            to[i * PIECE_SIZE + j] = from[j * PIECE_SIZE + (PIECE_SIZE - 1 - i)];
}

bool isCatalogueEntry(const int16_t grid[PIECE_CELLS])
{
    return std::any_of(
        std::begin(pieceShapes), std::end(pieceShapes),
        [grid](const int16_t(&shape)[PIECE_CELLS]) { return samePiece(shape, grid); });
}

bool boardEmpty(const Game& game)
{
    return std::all_of(std::begin(game.cells), std::end(game.cells),
                       [](int16_t c) { return c == 0; });
}

// Multiples of LINES_PER_LEVEL passed on the way from `from` up to `to`.
int levelsBetween(int from, int to)
{
    return to / LINES_PER_LEVEL - from / LINES_PER_LEVEL;
}

}  // namespace

ModelPlay::Summary ModelPlay::play(const uint8_t* data, size_t size)
{
    ModelPlay play(size > 0 ? 1u + data[0] : 1u);
    for (size_t n = 1; n < size; ++n) {
        const int times = (data[n] >> 3) + 1;
        for (int t = 0; t < times; ++t)
            play.apply(actionOf(data[n]));
    }
    return play.summary();
}

Game ModelPlay::seededGame(unsigned seed)
{
    std::srand(seed);
    return Game();
}

ModelPlay::ModelPlay(unsigned dealSeed)
    : seed(dealSeed),
      game(seededGame(dealSeed)),
      expectedLevel(1)
{
    watching = this;
    checkNewGame();
}

ModelPlay::~ModelPlay()
{
    watching = nullptr;
}

ModelPlay::Summary ModelPlay::summary() const
{
    Summary now = totals;
    now.level = game.level;
    return now;
}

void ModelPlay::apply(Action action)
{
    const Game before = game;
    current = action;
    reports = 0;
    ++totals.actions;
    switch (action) {
    case Action::Step:
        game.step();
        break;
    case Action::Drop:
        game.drop();
        break;
    case Action::Left:
        moveSideways(game, -1);
        break;
    case Action::Right:
        moveSideways(game, +1);
        break;
    case Action::Rotate:
        game.rotate();
        break;
    case Action::Restart:
        restart(game);
        break;
    }

    checkCells();
    checkCounters(before);
    switch (action) {
    case Action::Step:
    case Action::Drop:
        checkFall(before, action);
        break;
    case Action::Left:
        checkSideways(before, -1);
        break;
    case Action::Right:
        checkSideways(before, +1);
        break;
    case Action::Rotate:
        checkTurn(before);
        break;
    case Action::Restart:
        checkRestart(before);
        break;
    }
    checkRoom(before);
    if (action == Action::Step)
        period = takeLevelUp(game, period).value_or(period);
}

void ModelPlay::gameOverReported(int finishedLines)
{
    ++reports;
    reportedLines = finishedLines;
    if (current != Action::Step && current != Action::Drop)
        fail("a game-over report came from an action that never locks a piece");
    if (reports > 1)
        fail("one action gave more than one game-over report");
    if (!boardEmpty(game))
        fail("the board was not empty when the game over was reported");
    if (game.lines != 0)
        fail("lines was not 0 yet when the game over was reported");
    if (game.pieceX != SPAWN_X || game.pieceY != SPAWN_Y)
        fail("the new piece was not at the spawn position at the game-over report");
}

void ModelPlay::checkNewGame() const
{
    checkCells();
    if (!game.fits())
        fail("a new game's piece does not fit");
    if (game.lines != 0 || game.level != 1 || game.levelUp)
        fail("a new game does not start at 0 lines, level 1, no level rise");
    if (!boardEmpty(game))
        fail("a new game's board is not empty");
    if (game.pieceX != SPAWN_X || game.pieceY != SPAWN_Y)
        fail("a new game's piece is not at the spawn position");
    int16_t back[PIECE_CELLS];
    int16_t turned[PIECE_CELLS];
    std::copy(std::begin(game.piece), std::end(game.piece), back);
    for (int quarter = 0; quarter < 3; ++quarter) {
        turn(back, turned);
        std::copy(turned, turned + PIECE_CELLS, back);
    }
    if (!isCatalogueEntry(back))
        fail("a new game's piece is not a catalogue shape turned once");
}

void ModelPlay::checkCells() const
{
    for (const int16_t c : game.cells)
        if (c < 0 || c > 5)
            fail("a board cell holds a value outside 0..5");
    int occupied = 0;
    int16_t colour = 0;
    for (const int16_t c : game.piece) {
        if (c < 0 || c > 5)
            fail("a piece cell holds a value outside 0..5");
        if (c == 0)
            continue;
        if (colour != 0 && c != colour)
            fail("the piece has cells of two colours");
        colour = c;
        ++occupied;
    }
    if (occupied != 4)
        fail("the piece does not have four cells");
    for (int y = TOP_EMPTY_ROW; y < BOARD_HEIGHT; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x)
            if (game.cells[x * BOARD_HEIGHT + y] != 0)
                fail("a cell in rows 30..34 is occupied");
    if (game.pieceY > SPAWN_Y)
        fail("pieceY is above the spawn row");
    if (game.lines < 0)
        fail("lines is negative");
}

void ModelPlay::checkRoom(const Game& before)
{
    const bool changed = game.pieceX != before.pieceX || game.pieceY != before.pieceY ||
                         !samePiece(game.piece, before.piece);
    switch (current) {
    case Action::Step:
        // Rows taken out move the board down under a piece that stays
        // where it is, and settled cells above it can come down onto it;
        // its lock later writes over them. A step that moves or locks
        // without taking rows out leaves the piece with room.
        mayBeCovered = game.lines > (reports > 0 ? 0 : before.lines);
        break;
    case Action::Drop:
    case Action::Restart:
        mayBeCovered = false;
        break;
    case Action::Left:
    case Action::Right:
    case Action::Rotate:
        mayBeCovered = mayBeCovered && !changed;
        break;
    }
    if (mayBeCovered && !game.fits() && current == Action::Step)
        ++totals.coveredPieces;
    if (!mayBeCovered && !game.fits())
        fail("the piece does not fit where it stands");
}

void ModelPlay::checkCounters(const Game& before)
{
    if (reports > 0 && reportedLines < before.lines)
        fail("the game-over report counts fewer lines than the game had");
    const int restartedFrom = reports > 0 || current == Action::Restart ? 0 : before.lines;
    if (game.lines < restartedFrom)
        fail("lines went down without a game over or Restart");

    int rises = levelsBetween(restartedFrom, game.lines);
    long gained = game.lines - restartedFrom;
    if (reports > 0) {
        rises += levelsBetween(before.lines, reportedLines);
        gained += reportedLines - before.lines;
    }
    totals.linesCleared += gained;
    totals.gameOvers += reports;

    expectedLevel += rises;
    if (game.level != expectedLevel)
        fail("level did not rise exactly once for each multiple of 10 lines reached");
    if (rises > 0 && !game.levelUp)
        fail("the level rose without levelUp being set");
    if (rises == 0 && game.levelUp != before.levelUp)
        fail("levelUp changed without a level rise");
}

void ModelPlay::checkFall(const Game& before, Action action)
{
    ShadowBoard board(before);
    int lines = before.lines;
    int y = before.pieceY;
    bool settled = false;
    const int moves = action == Action::Step ? 1 : BOARD_HEIGHT;
    for (int move = 0; move < moves && !settled; ++move) {
        if (board.hasRoom(before.piece, before.pieceX, y - 1)) {
            --y;
            // Taking rows out makes no row full, so only the first move
            // of a drop can find any.
            if (action == Action::Drop && move == 0)
                lines += board.removeFullRows();
        } else {
            board.lock(before.piece, before.pieceX, y);
            settled = true;
            totals.fullestRow = std::max(totals.fullestRow, board.fullestRow());
        }
    }

    const bool blocked = settled && !board.hasRoom(game.piece, SPAWN_X, SPAWN_Y);
    if (blocked && reports == 0)
        fail("the new piece had no room and no game over was reported");
    if (!blocked && reports > 0)
        fail("a game over was reported while the new piece had room");
    if (blocked && reportedLines != lines)
        fail("the game-over report does not carry the finished game's lines");
    if (blocked) {
        board.clear();
        lines = 0;
    }
    if (action == Action::Step)
        lines += board.removeFullRows();

    if (settled) {
        if (game.pieceX != SPAWN_X || game.pieceY != SPAWN_Y)
            fail("the next piece is not at the spawn position");
        if (!isCatalogueEntry(game.piece))
            fail("the next piece is not a catalogue shape as it stands");
    } else if (game.pieceX != before.pieceX || game.pieceY != y ||
               !samePiece(game.piece, before.piece)) {
        fail("the piece did not fall as far as it had room");
    }
    if (!board.sameAs(game))
        fail("the board is not what locking and clearing rows give");
    if (game.lines != lines)
        fail("lines is not the number of rows cleared since the last reset");
}

void ModelPlay::checkSideways(const Game& before, int dx) const
{
    const ShadowBoard board(before);
    const bool room = board.hasRoom(before.piece, before.pieceX + dx, before.pieceY);
    if (game.pieceX != (room ? before.pieceX + dx : before.pieceX))
        fail(room ? "a sideways move with room was refused"
                  : "a sideways move without room was made");
    if (game.pieceY != before.pieceY || !samePiece(game.piece, before.piece))
        fail("a sideways move changed more than pieceX");
    if (!board.sameAs(game) || game.lines != before.lines)
        fail("a sideways move changed the board or the lines");
}

void ModelPlay::checkTurn(const Game& before) const
{
    const ShadowBoard board(before);
    int16_t turned[PIECE_CELLS];
    turn(before.piece, turned);
    const bool room = board.hasRoom(turned, before.pieceX, before.pieceY);
    if (!samePiece(game.piece, room ? turned : before.piece))
        fail(room ? "a turn with room was not a quarter turn counter-clockwise"
                  : "a turn without room changed the piece");
    if (game.pieceX != before.pieceX || game.pieceY != before.pieceY)
        fail("a turn moved the piece");
    if (!board.sameAs(game) || game.lines != before.lines)
        fail("a turn changed the board or the lines");
}

void ModelPlay::checkRestart(const Game& before) const
{
    if (game.pieceX != before.pieceX || game.pieceY != before.pieceY ||
        !samePiece(game.piece, before.piece))
        fail("Restart changed the falling piece");
}

void ModelPlay::fail(const char* broken) const
{
    std::fprintf(stderr,
                 "\nBROKEN RULE: %s\n  deal seed %u, action %ld (%s)\n"
                 "  lines %d, level %d (expected %d), levelUp %d, piece centre (%d, %d)\n",
                 broken, seed, totals.actions, nameOf(current), game.lines, game.level,
                 expectedLevel, game.levelUp ? 1 : 0, game.pieceX, game.pieceY);
    std::fprintf(stderr,
                 "  rows 29..0 (digits: board; a-e: the piece; A-E: the piece on a taken cell):\n");
    for (int y = TOP_EMPTY_ROW - 1; y >= 0; --y) {
        std::fprintf(stderr, "  %2d ", y);
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            const int16_t own = game.pieceCellAt(x, y);
            const int16_t cell = game.cellAt(x, y);
            char shown = '.';
            if (own > 0)
                shown = static_cast<char>((cell != 0 ? 'A' : 'a') + own - 1);
            else if (cell > 0)
                shown = static_cast<char>('0' + cell);
            std::fputc(shown, stderr);
        }
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
    std::abort();
}

void reportGameOver(int lines)
{
    if (watching == nullptr) {
        std::fprintf(stderr, "BROKEN RULE: a game-over report with no game being played\n");
        std::abort();
    }
    watching->gameOverReported(lines);
}
