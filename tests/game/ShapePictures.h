#pragma once

#include "game/Game.h"

// The seven shapes drawn as the player sees them: five rows of five cells,
// the top row (offset 4) first, rows separated by '/'. A dot is an empty
// cell, a digit the colour index. Written out by hand so that the tests do
// not take the shapes from the code they check.
namespace shapes {

enum Index { Bar, SSkew, ZSkew, T, MirroredL, L, Square };

// The catalogue, in catalogue order.
extern const char* const catalogue[PIECE_COUNT];

// Each shape after one quarter turn counter-clockwise: the forms in which
// the first piece of a game enters.
extern const char* const turnedOnce[PIECE_COUNT];

}  // namespace shapes
