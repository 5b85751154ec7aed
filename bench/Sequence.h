#pragma once

#include "bench/BenchClock.h"

#include <wx/timer.h>

#include <functional>
#include <vector>

// Runs actions one after another in the event loop, each once the time given
// has passed since the one before and its condition (if any) holds. Between
// steps nothing runs but one timer, so that it costs the watched window
// nothing it would not spend anyway.
class Sequence {
public:
    struct Step {
        double afterMs;
        std::function<bool()> ready;
        std::function<void()> action;
    };

    explicit Sequence(std::vector<Step> sequence);

    void start();

private:
    static constexpr int POLL_MS = 20;

    void advance();

    std::vector<Step> steps;
    size_t next = 0;
    Clock::time_point since;
    wxTimer timer;
};
