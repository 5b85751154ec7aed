#include "fuzz/ModelPlay.h"

#include "fuzz/ShadowBoard.h"
#include "game/GameOverReport.h"
#include "game/GamePeriod.h"
#include "game/LevelUp.h"
#include "game/Restart.h"
#include "game/SidewaysMove.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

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

// Two whole grids of a size known here compared, after every action: the
// sanitizers' check of each read, or of each memcmp call, would cost more
// than the comparison, and it cannot reach outside the two arrays.
__attribute__((no_sanitize("address", "undefined"))) bool sameCells(const int16_t* a,
                                                                    const int16_t* b, int count)
{
    bool same = true;
    for (int n = 0; n < count; ++n)
        same &= a[n] == b[n];
    return same;
}

bool samePiece(const int16_t a[PIECE_CELLS], const int16_t b[PIECE_CELLS])
{
    return sameCells(a, b, PIECE_CELLS);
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
    return std::any_of(std::begin(pieceShapes), std::end(pieceShapes),
                       [grid](const auto& shape) { return samePiece(shape, grid); });
}

bool boardEmpty(const Game& game)
{
    return std::all_of(std::begin(game.cells), std::end(game.cells),
                       [](int16_t c) { return c == 0; });
}

// Four fifths of a period, as the clock's speed-up gives it.
int32_t fourFifths(int32_t period)
{
    return static_cast<int32_t>(int64_t{period} * 4 / 5);
}

}  // namespace

ModelPlay::Summary ModelPlay::play(const uint8_t* data, size_t size)
{
    ModelPlay play(size > 0 ? 1u + data[0] : 1u);
    for (size_t n = 1; n < size; ++n)
        play.apply(actionOf(data[n]));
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
      board(game),
      pieceGrid{},
      fallingCells(game.piece),
      period(gameperiod::START),
      clockPeriod(gameperiod::START),
      checkedCells{}
{
    watching = this;
    std::copy(std::begin(game.piece), std::end(game.piece), pieceGrid);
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

ModelPlay::Falling ModelPlay::falling() const
{
    return Falling{game.pieceX, game.pieceY};
}

void ModelPlay::apply(Action action)
{
    const Falling before = falling();
    current = action;
    reports = 0;
    ++totals.actions;
    switch (action) {
    case Action::Step:
        game.step();
        expectFall(before);
        expectTick();
        break;
    case Action::Drop:
        game.drop();
        expectFall(before);
        break;
    case Action::Left:
        moveSideways(game, -1);
        expectSideways(before, -1);
        break;
    case Action::Right:
        moveSideways(game, +1);
        expectSideways(before, +1);
        break;
    case Action::Rotate:
        game.rotate();
        expectTurn(before);
        break;
    case Action::Restart:
        restart(game);
        expectRestart(before);
        break;
    }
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

// Full rows go, bottom first, each one a line, and every tenth line since
// the last reset raises the level. Only a lock can fill a row, and only
// one it wrote into: taking full rows out leaves none.
int ModelPlay::expectRowsRemoved()
{
    if (!rowsMayBeFull)
        return 0;
    rowsMayBeFull = false;
    const int removed = board.removeFullRows();
    for (int row = 0; row < removed; ++row) {
        ++lines;
        if (lines % LINES_PER_LEVEL == 0) {
            ++level;
            levelUp = true;
        }
    }
    totals.linesCleared += removed;
    return removed;
}

// A tick moves the piece one row down, a drop as far as it has room; a
// piece that cannot go further locks and the next one comes in, ending the
// game when it has no room. The tick then takes out full rows; the drop
// takes them out only on its first move, since taking rows out makes no
// row full.
void ModelPlay::expectFall(const Falling& before)
{
    const bool tick = current == Action::Step;
    const int moves = tick ? 1 : BOARD_HEIGHT;
    int y = before.y;
    int removed = 0;
    bool settled = false;
    for (int move = 0; move < moves && !settled; ++move) {
        if (board.hasRoom(fallingCells, before.x, y - 1)) {
            --y;
            if (!tick && move == 0)
                removed += expectRowsRemoved();
        } else {
            const int fullest = board.lock(fallingCells, before.x, y);
            totals.fullestRow = std::max(totals.fullestRow, fullest);
            rowsMayBeFull = rowsMayBeFull || fullest == BOARD_WIDTH;
            expectLockedCells(before.x, y);
            settled = true;
        }
    }

    bool blocked = false;
    if (settled) {
        std::copy(std::begin(game.piece), std::end(game.piece), pieceGrid);
        fallingCells = ShadowBoard::Piece(game.piece);
        blocked = !board.hasRoom(fallingCells, SPAWN_X, SPAWN_Y);
    }
    if (blocked && reports == 0)
        fail("the new piece had no room and no game over was reported");
    if (!blocked && reports > 0)
        fail("a game over was reported while the new piece had room");
    if (blocked && reportedLines != lines)
        fail("the game-over report does not carry the finished game's lines");
    if (blocked) {
        board.clear();
        lines = 0;
        ++totals.gameOvers;
    }
    const int removedByTick = tick ? expectRowsRemoved() : 0;
    removed += removedByTick;

    if (settled) {
        if (game.pieceX != SPAWN_X || game.pieceY != SPAWN_Y)
            fail("the next piece is not at the spawn position");
        if (!isCatalogueEntry(game.piece))
            fail("the next piece is not a catalogue shape as it stands");
        checkPiece();
    } else if (game.pieceX != before.x || game.pieceY != y || !samePiece(game.piece, pieceGrid)) {
        fail("the piece did not fall as far as it had room");
    }
    checkCounters();
    if (blocked || removed > 0)
        checkBoard(BoardChange::Any, nullptr);
    else if (settled)
        checkBoard(BoardChange::Locked, nullptr);
    else
        checkBoard(BoardChange::None, "a fall without lock or full rows changed the board");
    mayBeCovered = removedByTick > 0;
    checkRoom();
    if (mayBeCovered && !board.hasRoom(fallingCells, game.pieceX, game.pieceY))
        ++totals.coveredPieces;
}

// The falling piece's cells written into the board as last checked, where
// the lock at (x, y) puts them.
void ModelPlay::expectLockedCells(int x, int y)
{
    for (int n = 0; n < fallingCells.count; ++n) {
        const int cellX = x + fallingCells.dx[n];
        const int cellY = y + fallingCells.dy[n];
        if (cellX >= 0 && cellX < BOARD_WIDTH && cellY >= 0 && cellY < BOARD_HEIGHT)
            checkedCells[cellX * BOARD_HEIGHT + cellY] = fallingCells.colour[n];
    }
}

void ModelPlay::expectSideways(const Falling& before, int dx)
{
    const bool room = board.hasRoom(fallingCells, before.x + dx, before.y);
    if (game.pieceX != (room ? before.x + dx : before.x))
        fail(room ? "a sideways move with room was refused"
                  : "a sideways move without room was made");
    if (game.pieceY != before.y || !samePiece(game.piece, pieceGrid))
        fail("a sideways move changed more than pieceX");
    checkCounters();
    checkBoard(BoardChange::None, "a sideways move changed the board");
    mayBeCovered = mayBeCovered && !room;
    checkRoom();
}

void ModelPlay::expectTurn(const Falling& before)
{
    int16_t turned[PIECE_CELLS];
    turn(pieceGrid, turned);
    const ShadowBoard::Piece piece = fallingCells.turned();
    const bool room = board.hasRoom(piece, before.x, before.y);
    if (!samePiece(game.piece, room ? turned : pieceGrid))
        fail(room ? "a turn with room was not a quarter turn counter-clockwise"
                  : "a turn without room changed the piece");
    if (game.pieceX != before.x || game.pieceY != before.y)
        fail("a turn moved the piece");
    checkPiece();
    checkCounters();
    checkBoard(BoardChange::None, "a turn changed the board");
    mayBeCovered = mayBeCovered && !room;
    if (room) {
        std::copy(turned, turned + PIECE_CELLS, pieceGrid);
        fallingCells = piece;
    }
    checkRoom();
}

// Restart empties the board and the count and leaves the piece, the level
// and a rise not yet taken as they are.
void ModelPlay::expectRestart(const Falling& before)
{
    if (game.pieceX != before.x || game.pieceY != before.y || !samePiece(game.piece, pieceGrid))
        fail("Restart changed the falling piece");
    board.clear();
    lines = 0;
    checkCounters();
    checkBoard(BoardChange::Any, nullptr);
    mayBeCovered = false;
    checkRoom();
}

// The window's tick, after the step: a level rise since the previous tick
// makes the clock a fifth faster, once however many rises there were.
void ModelPlay::expectTick()
{
    const bool rose = levelUp;
    if (const std::optional<int32_t> faster = takeLevelUp(game, clockPeriod))
        clockPeriod = *faster;
    else if (rose)
        fail("the tick after a level rise left the clock as it was");
    if (rose)
        period = fourFifths(period);
    levelUp = false;
    if (clockPeriod != period)
        fail("the clock's period is not four fifths of the last one for each tick after a rise");
    if (game.levelUp)
        fail("levelUp is still set after the tick");
}

void ModelPlay::checkNewGame()
{
    checkPiece();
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
    std::copy(std::begin(game.cells), std::end(game.cells), checkedCells);
}

void ModelPlay::checkPiece() const
{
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
    if (game.pieceY > SPAWN_Y)
        fail("pieceY is above the spawn row");
}

void ModelPlay::checkCounters() const
{
    if (game.lines < 0)
        fail("lines is negative");
    if (game.lines != lines)
        fail("lines is not the number of rows cleared since the last reset");
    if (game.level != level)
        fail("level did not rise exactly once for each multiple of 10 lines reached");
    if (levelUp && !game.levelUp)
        fail("the level rose without levelUp being set");
    if (game.levelUp != levelUp)
        fail("levelUp changed without a level rise");
}

// A board the action may have changed anywhere is compared with the
// model's cell for cell. One it ought to have left alone, or changed only
// where a piece locked, is held to the board as last checked, with the
// locked cells written in.
void ModelPlay::checkBoard(BoardChange change, const char* unchangedRule)
{
    if (change != BoardChange::Any) {
        if (!sameCells(game.cells, checkedCells, BOARD_CELLS))
            fail(change == BoardChange::None ? unchangedRule : boardFault());
        return;
    }
    if (!board.sameAs(game))
        fail(boardFault());
    std::copy(std::begin(game.cells), std::end(game.cells), checkedCells);
}

// The model's board only ever holds the colours of pieces found whole and
// below row 30, so a board that differs from it says best what went wrong.
const char* ModelPlay::boardFault() const
{
    for (const int16_t c : game.cells)
        if (c < 0 || c > 5)
            return "a board cell holds a value outside 0..5";
    for (int y = TOP_EMPTY_ROW; y < BOARD_HEIGHT; ++y)
        for (int x = 0; x < BOARD_WIDTH; ++x)
            if (game.cells[x * BOARD_HEIGHT + y] != 0)
                return "a cell in rows 30..34 is occupied";
    return current == Action::Restart ? "Restart did not empty the board"
                                      : "the board is not what locking and clearing rows give";
}

// Rows taken out by a tick move the board down under a piece that stays
// where it is, and settled cells above it can come down onto it; its lock
// later writes over them. Until the piece moves or turns it may stand so;
// otherwise it always has room where it stands.
void ModelPlay::checkRoom() const
{
    if (!mayBeCovered && !board.hasRoom(fallingCells, game.pieceX, game.pieceY))
        fail("the piece does not fit where it stands");
}

void ModelPlay::fail(const char* broken) const
{
    std::fprintf(stderr,
                 "\nBROKEN RULE: %s\n  deal seed %u, action %ld (%s)\n"
                 "  lines %d (expected %d), level %d (expected %d), levelUp %d (expected %d),"
                 " piece centre (%d, %d), clock %d ms (expected %d)\n",
                 broken, seed, totals.actions, nameOf(current), game.lines, lines, game.level,
                 level, game.levelUp ? 1 : 0, levelUp ? 1 : 0, game.pieceX, game.pieceY,
                 clockPeriod, period);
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
