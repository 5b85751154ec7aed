#include "bench/ProgramModes.h"

#include "bench/ChildRun.h"
#include "bench/WatchedRun.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

// The order must match figures[] in startupOnce, which is paired with this table by index.
const char* const STARTUP_FIGURES[6] = {"launch_to_box",     "process_start_to_box",
                                        "main_to_box",       "ok_to_show_returned",
                                        "ok_to_first_frame", "ok_to_first_frame_on_screen"};

// One start-up, in this process: prints one line of figures.
int startupOnce(const Options& options, const StartClock& start)
{
    WatchedRun run(benchApp(), options);
    // run(0) sets no limit of its own, so this one ends the run. It counts from before the window
    // is opened.
    run.stopSoon(1000);
    run.run(0);
    const auto& boxes = run.boxes().boxes();
    if (boxes.empty() || boxes.front().caption != "OpenGl Info") {
        std::fprintf(stderr, "program_bench: no \"OpenGl Info\" box at start-up\n");
        return 1;
    }
    const Clock::time_point box = boxes.front().shown;
    const double mainToBox = msBetween(start.atMain, box);
    double toFirstFrame = -1;
    double toFirstMappedFrame = -1;
    for (const auto& tick : run.ticks().ticks()) {
        // Ticks that drew nothing, or began before opening the window had returned, don't count as
        // first frames.
        if (!tick.swapped || tick.start < run.shownAt())
            continue;
        if (toFirstFrame < 0)
            toFirstFrame = msBetween(box, tick.end);
        // A frame can be swapped before the canvas is on the screen. If swapped ticks end 40 ms
        // (not mapped) and 56 ms (mapped) after the box, the two figures are 40 and 56; one that
        // is not found stays -1.
        if (tick.mapped) {
            toFirstMappedFrame = msBetween(box, tick.end);
            break;
        }
    }
    // The time from launch to main and from main to the box add up: 120 ms and 80 ms give 200.
    // Without a launcher's stamp the figure stays -1.
    const double figures[] = {start.sinceLaunchMs < 0 ? -1 : start.sinceLaunchMs + mainToBox,
                              start.sinceProcessStartMs + mainToBox,
                              mainToBox,
                              msBetween(box, run.shownAt()),
                              toFirstFrame,
                              toFirstMappedFrame};
    Figures json;
    for (size_t f = 0; f < std::size(STARTUP_FIGURES); ++f) {
        json[STARTUP_FIGURES[f]] = figures[f];
        std::printf("%s %.3f\n", STARTUP_FIGURES[f], figures[f]);
    }
    return finish(json, options);
}

// One start-up of the given window in a fresh process: its six figures.
bool startupInChild(const char* self, const std::string& window, std::vector<double>& figures)
{
    const Figures json = figuresOfChild(self, {"startup-once", "--window", window});
    figures.clear();
    for (const char* name : STARTUP_FIGURES) {
        // One missing name fails the run, so a true result means a full set in the table's order.
        if (!json.contains(name))
            return false;
        figures.push_back(json[name].get<double>());
    }
    return true;
}
