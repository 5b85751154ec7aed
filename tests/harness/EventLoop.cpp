#include "tests/harness/EventLoop.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace {

// Runs a loop of its own until done() holds or the time is up. A box opened
// meanwhile runs a loop inside this one; this loop is only told to end while
// it is the innermost one again.
bool runOwnLoop(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    wxEventLoop loop;
    bool held = false;
    bool expired = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (wxEventLoopBase::GetActive() != &loop)
            return;
        held = held || done();
        if (held || expired)
            loop.Exit();
    });
    poll.Start(2, wxTIMER_CONTINUOUS);
    wxTimer deadline;
    deadline.Bind(wxEVT_TIMER, [&expired](wxTimerEvent&) { expired = true; });
    deadline.StartOnce(static_cast<int>(limit.count()));
    loop.Run();
    return held;
}

}  // namespace

void runEventLoopFor(std::chrono::milliseconds duration)
{
    runOwnLoop([] { return false; }, duration);
}

bool runEventLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return done() || runOwnLoop(done, limit) || done();
}

void processIdle()
{
    wxTheApp->ProcessIdle();
}
