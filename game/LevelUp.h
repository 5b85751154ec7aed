#pragma once

#include <cstdint>
#include <optional>

class Game;

// What the game clock makes of a level rise, at its tick after the step:
// one speed-up of the given period, however many rises came since the
// previous tick, and the rise taken (levelUp cleared). Answers the new
// period, or nothing when the level has not risen.
std::optional<int32_t> takeLevelUp(Game& game, int32_t period);
