#pragma once

class Game;

// The left and right arrow keys: the falling piece moves the given number
// of columns (-1 left, +1 right) and is taken back when it has no room there.
void moveSideways(Game& game, int columns);
