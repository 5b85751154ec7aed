#pragma once

class Game;

// The Restart button: the board emptied and the line count back to 0. The
// falling piece goes on from where it is, and the level and a level rise
// not yet taken by the clock stay as they are.
void restart(Game& game);
