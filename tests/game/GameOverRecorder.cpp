/*
 * Supplies reportGameOver() for the tests and passes each report to the recorder built last, or
 * fails the test when there is none.
 */
#include "tests/game/GameOverRecorder.h"

#include "game/Game.h"
#include "game/GameOverReport.h"

#include <gtest/gtest.h>

namespace {
GameOverRecorder* current = nullptr;
}

GameOverRecorder::GameOverRecorder(const Game& watched)
    : game(watched)
{
    current = this;
}

GameOverRecorder::~GameOverRecorder()
{
    // Clears the pointer whichever recorder it names, so the lifetimes of two recorders must not
    // overlap.
    current = nullptr;
}

void GameOverRecorder::take(int lines)
{
    bool empty = true;
    for (int x = 0; x < BOARD_WIDTH; ++x)
        for (int y = 0; y < BOARD_HEIGHT; ++y)
            empty = empty && game.cellAt(x, y) == 0;
    taken.push_back({lines, empty, game.lines});
    if (duringReport)
        duringReport();
}

void reportGameOver(int lines)
{
    if (current)
        current->take(lines);
    else
        ADD_FAILURE() << "game over with no recorder watching";
}
