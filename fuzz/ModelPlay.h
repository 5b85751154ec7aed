#pragma once

#include "game/Game.h"
#include "game/GamePeriod.h"

#include <cstddef>
#include <cstdint>

// Plays a recorded input on a fresh Game the way the window drives it, and
// ends the process with a message at the first rule the model breaks.
//
// Input layout. Byte 0 picks the deal: std::srand(1 + byte) runs before the
// Game is built, so 0 gives the program's own deal (an unseeded rand()
// starts as if seeded with 1). Every further byte is one action, done
// (byte >> 3) + 1 times, chosen by byte & 7:
//   0, 6  a game tick: step, then the level rise taken as the tick takes it
//   1, 7  the down arrow: drop
//   2     the left arrow: pieceX - 1, undone when the piece does not fit
//   3     the right arrow: pieceX + 1, undone likewise
//   4     the up arrow: rotate
//   5     the Restart button: restart
// An empty input only builds the game and checks it.
class ModelPlay {
public:
    enum class Action { Step, Drop, Left, Right, Rotate, Restart };

    struct Summary {
        long actions;
        long linesCleared;
        long gameOvers;
        int level;
        int fullestRow;      // most cells seen in one row when a piece locked
        long coveredPieces;  // steps whose row removal brought cells onto the piece
    };

    static Summary play(const uint8_t* data, size_t size);

    explicit ModelPlay(unsigned dealSeed);
    ~ModelPlay();
    ModelPlay(const ModelPlay&) = delete;
    ModelPlay& operator=(const ModelPlay&) = delete;

    void apply(Action action);
    // The game-over report, taken while the model is still inside settle.
    void gameOverReported(int finishedLines);

    Summary summary() const;

private:
    static Game seededGame(unsigned seed);

    void checkNewGame() const;
    void checkCells() const;
    void checkCounters(const Game& before);
    void checkFall(const Game& before, Action action);
    void checkSideways(const Game& before, int dx) const;
    void checkTurn(const Game& before) const;
    void checkRestart(const Game& before) const;
    void checkRoom(const Game& before);
    [[noreturn]] void fail(const char* broken) const;

    const unsigned seed;
    Game game;
    int expectedLevel;
    int32_t period = gameperiod::START;
    Action current = Action::Step;
    int reports = 0;
    int reportedLines = 0;
    bool mayBeCovered = false;
    Summary totals{0, 0, 0, 0, 0, 0};
};
