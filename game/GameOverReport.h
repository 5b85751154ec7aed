#pragma once

// The one way the rules talk to the player: called when a new piece finds
// no room, after the board has been emptied. It returns once the player has
// acknowledged the report.
//
// The rules declare it and never define it: each program that links the
// rules links exactly one definition, chosen by the sources its target is
// built from (the top CMakeLists.txt and the folders' own):
// - app/GameOverBox.cpp, the program's message box: every target that links
//   blokka_app gets it compiled in, an INTERFACE source of blokka_app (the
//   top CMakeLists.txt says why), so the program, the window tests and the
//   windowed benchmarks show the box;
// - tests/game/GameOverRecorder.cpp, in game_tests: records each call for
//   the rules' own tests;
// - fuzz/ModelPlay.cpp, in model_fuzzer and model_replay: checks that the
//   board was emptied before the report;
// - bench/GameOverCount.cpp, in model_bench: only counts the calls.
void reportGameOver(int lines);
