/*
 * Leaves emptying the cells to clearBoard and zeroes the line count itself.
 */
#include "game/Restart.h"

#include "game/Game.h"

void restart(Game& game)
{
    game.clearBoard();
    game.lines = 0;
}
