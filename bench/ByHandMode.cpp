#include "bench/ProgramModes.h"

#include "bench/WatchedRun.h"

#include "app/CanvasOpenGL.h"
#include "view/Scene.h"

#include <wx/timer.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <vector>

// The render tick's drawing done by hand on the real window's canvas, with
// the render timer stopped: tells the drawing's own cost in that window from
// what the event loop adds around it.
int runByHand(const Options& options)
{
    WatchedRun run(benchApp(), options);
    std::vector<double> finished;
    std::vector<double> returned;
    wxTimer start;
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        WatchedWindow& window = run.window();
        window.renderTimer->Stop();
        for (int n = 0; n < 600; ++n) {
            wxMilliSleep(10);
            const auto t0 = Clock::now();
            window.canvas->MakeCurrent();
            scene::beginFrame();
            window.game->draw(n);
            window.canvas->SwapBuffers();
            const auto t1 = Clock::now();
            if (n % 2)
                glFinish();
            (n % 2 ? finished : returned).push_back(msBetween(t0, n % 2 ? Clock::now() : t1));
        }
        window.renderTimer->Start(RENDER_PERIOD_MS);
        run.stopSoon(100);
    });
    start.StartOnce(1500);
    run.run(0);
    SampleSummary::of(returned).print("by hand, swap returned");
    SampleSummary::of(finished).print("by hand, finished");
    Figures json;
    json["by_hand_swap_returned"] = SampleSummary::of(returned);
    json["by_hand_finished"] = SampleSummary::of(finished);
    return finish(json, options);
}
