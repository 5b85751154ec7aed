/*
 * Walks through the steps with a single-shot timer that calls back into advance() whenever the
 * current step has to wait.
 */
#include "bench/Sequence.h"

#include <cmath>

Sequence::Sequence(std::vector<Step> sequence)
    : steps(std::move(sequence))
{
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { advance(); });
}

void Sequence::start()
{
    since = Clock::now();
    advance();
}

void Sequence::advance()
{
    while (next < steps.size()) {
        const Step& step = steps[next];
        const double left = step.afterMs - msBetween(since, Clock::now());
        if (left > 0) {
            // Rounded up: 0.3 ms left asks for 1 ms, not 0.
            timer.StartOnce(static_cast<int>(std::ceil(left)));
            return;
        }
        if (step.ready && !step.ready()) {
            timer.StartOnce(POLL_MS);
            return;
        }
        step.action();
        // Taken after the action, so its duration doesn't shorten the next wait.
        since = Clock::now();
        ++next;
    }
}
