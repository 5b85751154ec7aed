// The rules as the clock, the keys and the view call them. Every benchmark
// starts each iteration from the same state; where the operation changes the
// board, the whole game is copied back, and Restore measures that copy alone
// so that it can be taken off.
#include "bench/Boards.h"
#include "bench/GameOverCount.h"

#include "game/Game.h"
#include "game/SidewaysMove.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int T_SHAPE = 3;
constexpr int BAR_SHAPE = 0;

// A game with the given board and the catalogue shape at the spawn position.
Game gameAtSpawn(void (*fill)(Game&), int shape)
{
    Game game;
    fill(game);
    std::copy(pieceShapes[shape], pieceShapes[shape] + PIECE_CELLS, game.piece);
    game.pieceX = SPAWN_X;
    game.pieceY = SPAWN_Y;
    return game;
}

void emptyBoard(Game& game)
{
    game.clearBoard();
}

// The lowest centre row at which the piece still fits in its column.
int restingRow(Game game)
{
    while (game.fits())
        --game.pieceY;
    return game.pieceY + 1;
}

void reportGameOvers(benchmark::State& state, long before)
{
    state.counters["game_overs"] = static_cast<double>(gameovercount::reported() - before);
}

// Runs OPERATION on one game again and again, each call from where the last
// left it.
template <typename Operation>
void onOneGame(benchmark::State& state, Game game, Operation operation)
{
    for (auto _ : state) {
        operation(game);
        benchmark::DoNotOptimize(game);
    }
}

// Runs OPERATION on a fresh copy of SAVED at every call (so the figure
// includes one Restore) and returns the game the last call left.
template <typename Operation>
Game fromSaved(benchmark::State& state, const Game& saved, Operation operation)
{
    Game game = saved;
    for (auto _ : state) {
        game = saved;
        operation(game);
        benchmark::DoNotOptimize(game);
    }
    return game;
}

void Restore(benchmark::State& state)
{
    const Game saved = gameAtSpawn(boards::fillMidGame, T_SHAPE);
    Game game = saved;
    for (auto _ : state) {
        game = saved;
        benchmark::DoNotOptimize(game);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Restore);

// A game tick while the piece is falling freely: one row down, then the
// row scan that every tick makes.
void StepFalling(benchmark::State& state)
{
    Game game = gameAtSpawn(boards::fillMidGame, T_SHAPE);
    for (auto _ : state) {
        game.pieceY = SPAWN_Y;
        game.step();
        benchmark::DoNotOptimize(game.pieceY);
    }
}
BENCHMARK(StepFalling);

// A game tick on a piece resting on the stack: it locks, the next piece is
// dealt and tested at the spawn. Includes one Restore.
void StepLocking(benchmark::State& state)
{
    Game saved = gameAtSpawn(boards::fillMidGame, T_SHAPE);
    saved.pieceY = restingRow(saved);
    const long before = gameovercount::reported();
    fromSaved(state, saved, [](Game& game) { game.step(); });
    reportGameOvers(state, before);
}
BENCHMARK(StepLocking);

// The down arrow: from the spawn to the stack (or the floor), a row scan
// after every accepted move, then the lock. Includes one Restore.
void DropFromSpawn(benchmark::State& state, void (*fill)(Game&), int shape)
{
    const Game saved = gameAtSpawn(fill, shape);
    const long before = gameovercount::reported();
    fromSaved(state, saved, [](Game& game) { game.drop(); });
    state.counters["rows_fallen"] = SPAWN_Y - restingRow(saved);
    reportGameOvers(state, before);
}
BENCHMARK_CAPTURE(DropFromSpawn, T_on_mid_game_board, boards::fillMidGame, T_SHAPE);
BENCHMARK_CAPTURE(DropFromSpawn, bar_on_empty_board, emptyBoard, BAR_SHAPE);

// Four full rows at the bottom under the mid-game stack: four shifts of the
// rows above. Includes one Restore.
void ClearLinesFourFull(benchmark::State& state)
{
    const Game saved = gameAtSpawn(boards::fillFourFullRows, T_SHAPE);
    const Game last = fromSaved(state, saved, [](Game& game) { game.clearLines(); });
    state.counters["lines_per_call"] = last.lines - saved.lines;
}
BENCHMARK(ClearLinesFourFull);

// The row scan of a tick where no row is full.
void ClearLinesNoneFull(benchmark::State& state)
{
    onOneGame(state, gameAtSpawn(boards::fillMidGame, T_SHAPE),
              [](Game& game) { game.clearLines(); });
}
BENCHMARK(ClearLinesNoneFull);

// The room test, at the spawn and right above the stack.
void Fits(benchmark::State& state, bool nearStack)
{
    Game game = gameAtSpawn(boards::fillMidGame, T_SHAPE);
    if (nearStack)
        game.pieceY = restingRow(game);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.fits());
}
BENCHMARK_CAPTURE(Fits, at_spawn, false);
BENCHMARK_CAPTURE(Fits, on_stack, true);

// The up arrow with room: four turns bring the piece back, so the state only
// cycles through the four forms.
void RotateWithRoom(benchmark::State& state)
{
    onOneGame(state, gameAtSpawn(boards::fillMidGame, T_SHAPE), [](Game& game) { game.rotate(); });
}
BENCHMARK(RotateWithRoom);

// The up arrow refused: the upright bar against the left wall.
void RotateBlocked(benchmark::State& state)
{
    Game againstWall = gameAtSpawn(emptyBoard, BAR_SHAPE);
    againstWall.pieceX = 0;
    onOneGame(state, againstWall, [](Game& game) { game.rotate(); });
}
BENCHMARK(RotateBlocked);

// A sideways arrow: move, test, and take back when blocked.
void MoveSideways(benchmark::State& state)
{
    Game game = gameAtSpawn(boards::fillMidGame, T_SHAPE);
    int direction = 1;
    for (auto _ : state) {
        moveSideways(game, direction);
        direction = -direction;
        benchmark::DoNotOptimize(game.pieceX);
    }
}
BENCHMARK(MoveSideways);

// What the view asks of the model for one frame: the hint of every column
// and the shown value of all 525 positions, in the order it draws them.
void ViewSweep(benchmark::State& state, void (*fill)(Game&))
{
    Game game = gameAtSpawn(fill, T_SHAPE);
    for (auto _ : state) {
        int blocks = 0;
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            const int16_t hint = game.columnHint(x);
            benchmark::DoNotOptimize(hint);
            for (int y = 0; y < BOARD_HEIGHT; ++y)
                blocks += game.viewCellAt(x, y) != 0;
        }
        benchmark::DoNotOptimize(blocks);
    }
}
BENCHMARK_CAPTURE(ViewSweep, empty_board, emptyBoard);
BENCHMARK_CAPTURE(ViewSweep, mid_game_board, boards::fillMidGame);
BENCHMARK_CAPTURE(ViewSweep, full_board, boards::fillFull);

}  // namespace

BENCHMARK_MAIN();
