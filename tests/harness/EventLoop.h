#pragma once

#include <chrono>
#include <functional>

// Runs the toolkit's event loop, timers and all, for the given time.
void runEventLoopFor(std::chrono::milliseconds duration);

// Runs the toolkit's event loop until done() holds, looked at every 2 ms,
// or until the limit has passed; answers whether done() held.
bool runEventLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Deletes windows that were destroyed, as the toolkit does when idle.
void processIdle();
