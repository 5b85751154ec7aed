#pragma once

// The one way the rules talk to the player: called when a new piece finds
// no room, after the board has been emptied. It returns once the player has
// acknowledged the report. The program shows a message box; the model's own
// tests link a definition that records the calls.
void reportGameOver(int lines);
