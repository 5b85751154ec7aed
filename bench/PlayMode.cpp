#include "bench/ProgramModes.h"

#include "bench/KeySender.h"
#include "bench/WatchedRun.h"

#include <wx/timer.h>

#include <X11/keysym.h>

#include <cstdio>
#include <iterator>

namespace {

constexpr int PLAY_KEY_PERIOD_MS = 50;

}  // namespace

// Keys every 50 ms in a fixed round: turns, moves and a drop every other
// key, near the middle, so that the stack grows fast and games end.
int runPlay(const Options& options)
{
    KeySender keyboard;
    if (!keyboard.ready()) {
        std::fprintf(stderr, "program_bench: the display has no test extension\n");
        return 1;
    }
    const KeySym round[] = {XK_Up,    XK_Down, XK_Left, XK_Down, XK_Right,
                            XK_Right, XK_Down, XK_Left, XK_Up,   XK_Down};
    size_t next = 0;
    wxTimer keyTimer;
    keyTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        keyboard.tap(round[next % std::size(round)]);
        ++next;
    });
    keyTimer.Start(PLAY_KEY_PERIOD_MS);
    WatchedRun run(benchApp(), options);
    run.run(options.seconds * 1000);
    Figures json;
    json["mode"] = "keys every 50 ms";
    json["keys_sent"] = static_cast<double>(next);
    json["keys_handled"] = static_cast<double>(run.ticks().keys().size());
    long gameOvers = 0;
    for (const auto& box : run.boxes().boxes())
        gameOvers += box.message.StartsWith("Game Over!");
    json["game_overs"] = static_cast<double>(gameOvers);
    std::printf("play: %zu keys sent, %zu handled, %ld game overs\n", next,
                run.ticks().keys().size(), gameOvers);
    run.report(json);
    return finish(json, options);
}
