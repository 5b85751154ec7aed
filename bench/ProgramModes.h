#pragma once

#include "bench/Figures.h"
#include "bench/Options.h"
#include "bench/StartClock.h"

#include <string>
#include <vector>

// The modes of program_bench, one file each (README: "Benchmarks"). Each
// answers the process's exit status.

// run: the window left alone; play: keys every 50 ms, game overs (RunModes.cpp).
int runAlone(const Options& options);
int runPlay(const Options& options);

// keys: key to picture (KeysMode.cpp).
int runKeys(const Options& options);

// by-hand: the drawing timed by hand in the window (ByHandMode.cpp).
int runByHand(const Options& options);

// pace: frames per second, then iconified and restored (PaceMode.cpp).
int runPace(const Options& options);

// startup: start-ups in fresh processes, each of which runs startup-once
// (StartupMode.cpp).
int startup(const Options& options, const char* self);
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
