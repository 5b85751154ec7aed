#pragma once

#include "bench/Figures.h"

#include <string>
#include <utility>
#include <vector>

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs this program afresh with the given arguments and environment, its
// output thrown away, and answers the figures it wrote (--out, to a file of
// its own); an empty document when it wrote none. BENCH_LAUNCH_MS tells the
// child when it was launched.
Figures figuresOfChild(const char* self, std::vector<std::string> arguments,
                       const Environment& environment = {});
