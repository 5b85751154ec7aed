#pragma once

#include "fuzz/ShadowBoard.h"
#include "game/Game.h"

#include <cstddef>
#include <cstdint>

// Plays a recorded input on a fresh Game the way the window drives it, and
// ends the process with a message at the first rule the model breaks.
//
// Input layout. Byte 0 picks the deal: std::srand(1 + byte) runs before the
// Game is built, so 0 gives the program's own deal (an unseeded rand()
// starts as if seeded with 1). Every further byte is one action, chosen by
// byte & 7 (the higher bits mean nothing):
//   0, 6  a game tick: step, then the clock takes a level rise as the
//         window's tick does (takeLevelUp)
//   1, 7  the down arrow: drop
//   2     the left arrow: moveSideways by -1
//   3     the right arrow: moveSideways by +1
//   4     the up arrow: rotate
//   5     the Restart button: restart
// An empty input only builds the game and checks it.
//
// Beside the Game runs a model of what it ought to hold, for the whole
// input: a board of its own, the line count, the level, the level rise not
// yet taken and the game clock's period. After every action the Game must
// agree with it.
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
    enum class BoardChange { None, Locked, Any };

    // Where an action found the falling piece.
    struct Falling {
        int32_t x;
        int32_t y;
    };

    static Game seededGame(unsigned seed);

    Falling falling() const;
    void expectFall(const Falling& before);
    void expectSideways(const Falling& before, int dx);
    void expectTurn(const Falling& before);
    void expectRestart(const Falling& before);
    int expectRowsRemoved();
    void expectTick();
    void expectLockedCells(int x, int y);

    void checkNewGame();
    void checkPiece() const;
    void checkCounters() const;
    void checkBoard(BoardChange change, const char* unchangedRule);
    const char* boardFault() const;
    void checkRoom() const;
    [[noreturn]] void fail(const char* broken) const;

    const unsigned seed;
    Game game;

    // The model.
    ShadowBoard board;
    // The falling piece as its checks found it: its grid, and its cells.
    int16_t pieceGrid[PIECE_CELLS];
    ShadowBoard::Piece fallingCells;
    bool rowsMayBeFull = false;
    int lines = 0;
    int level = 1;
    bool levelUp = false;
    int32_t period;
    // The window's own account of the clock, kept as its tick keeps it.
    int32_t clockPeriod;

    // The Game's board as last found equal to the model's: an action that
    // ought to leave the board alone is held to it cell for cell.
    int16_t checkedCells[BOARD_CELLS];

    Action current = Action::Step;
    int reports = 0;
    int reportedLines = 0;
    bool mayBeCovered = false;
    Summary totals{0, 0, 0, 0, 0, 0};
};
