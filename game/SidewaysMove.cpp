/*
 * Shifts the piece first because fits() takes no candidate position, then undoes.
 */
#include "game/SidewaysMove.h"

#include "game/Game.h"

void moveSideways(Game& game, int columns)
{
    game.pieceX += columns;
    if (!game.fits())
        game.pieceX -= columns;
}
