/*
 * Reads and clears the flag together, so a second call answers nothing.
 */
#include "game/LevelUp.h"

#include "game/Game.h"
#include "game/GamePeriod.h"

std::optional<int32_t> takeLevelUp(Game& game, int32_t period)
{
    if (!game.levelUp)
        return std::nullopt;
    game.levelUp = false;
    return gameperiod::faster(period);
}
