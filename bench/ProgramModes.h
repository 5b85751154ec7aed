#pragma once

#include "bench/Figures.h"
#include "bench/Options.h"
#include "bench/StartClock.h"

#include <string>
#include <vector>

// The modes of program_bench, one file each (README: "Benchmarks"). Each
// answers the process's exit status.

// play: keys every 50 ms, game overs (PlayMode.cpp).
int runPlay(const Options& options);

// keys: key to picture (KeysMode.cpp).
int runKeys(const Options& options);

// pace: frames per second, then iconified and restored (PaceMode.cpp).
int runPace(const Options& options);

// startup-once: one start-up, in this process; compare runs it in fresh
// processes (StartupMode.cpp).
int startupOnce(const Options& options, const StartClock& start);
// The figures startup-once writes, in the order it writes them.
extern const char* const STARTUP_FIGURES[6];
// One start-up of the window ("program" or "bare") in a fresh process: its
// figures in that order.
bool startupInChild(const char* self, const std::string& window, std::vector<double>& figures);

// compare: the program beside the bare loop, in fresh processes (CompareMode.cpp).
int compare(const Options& options, const char* self);

// Writes the figures where --out asks, if it does; answers the exit status.
int finish(const Figures& figures, const Options& options);
