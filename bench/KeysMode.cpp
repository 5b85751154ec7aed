/*
 * Measures the time from a key press to the first picture that can show it. A one-shot timer sends
 * the keys while the watched run records key handling and render ticks; once the run ends, the two
 * records are matched and split into stages.
 */
#include "bench/ProgramModes.h"

#include "bench/KeySender.h"
#include "bench/WatchedRun.h"

#include <wx/timer.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

// Left and right in turn at uneven times, so that keys fall at every phase
// of the render period; each key's picture is the first swapped frame of a
// tick that began after the key's handler had returned.
int runKeys(const Options& options)
{
    KeySender keyboard;
    if (!keyboard.ready()) {
        std::fprintf(stderr, "program_bench: the display has no test extension\n");
        return 1;
    }
    // A fixed seed repeats the same gaps in each run, so runs can be compared.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> gap(37, 91);
    std::vector<Clock::time_point> sent;
    sent.reserve(static_cast<size_t>(options.keys));
    WatchedRun run(benchApp(), options);
    wxTimer keyTimer;
    keyTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // An even count sends left and an odd one right, so the piece goes back and forth instead
        // of piling up moves against a wall.
        sent.push_back(keyboard.tap(sent.size() % 2 ? XK_Right : XK_Left));
        if (static_cast<int>(sent.size()) < options.keys)
            keyTimer.StartOnce(gap(random));
        else
            run.stopSoon(500);
    });
    run.onSteady([&keyTimer] { keyTimer.StartOnce(500); });
    run.run(0);

    const auto& keys = run.ticks().keys();
    const auto& ticks = run.ticks().ticks();
    std::vector<double> toPicture;
    std::vector<double> toHandler;
    std::vector<double> handlerToPicture;
    std::vector<double> waitForTick;
    std::vector<double> pictureTick;
    long withoutEffect = 0;
    // Matches the nth key sent with the nth handled, which relies on keys arriving in order and
    // none being lost midway. The shorter list ends the loop.
    for (size_t n = 0; n < keys.size() && n < sent.size(); ++n) {
        withoutEffect += keys[n].pieceXBefore == keys[n].pieceXAfter;
        // For a key handled at 103 ms, a tick begun at 100 is passed over, as it may have drawn
        // the old position; one begun at 110 counts if it swapped.
        const auto picture = std::find_if(ticks.begin(), ticks.end(), [&](const auto& tick) {
            return tick.swapped && tick.start >= keys[n].handled;
        });
        // A key with no later picture is left out of all five lists, which therefore stay the same
        // length.
        if (picture == ticks.end())
            continue;
        toPicture.push_back(msBetween(sent[n], picture->end));
        toHandler.push_back(msBetween(sent[n], keys[n].handled));
        handlerToPicture.push_back(msBetween(keys[n].handled, picture->end));
        // For each key this wait and the tick below add up to handlerToPicture, though their
        // medians need not.
        waitForTick.push_back(msBetween(keys[n].handled, picture->start));
        pictureTick.push_back(msBetween(picture->start, picture->end));
    }
    Figures json;
    json["keys_sent"] = static_cast<double>(sent.size());
    json["keys_handled"] = static_cast<double>(keys.size());
    json["keys_without_effect"] = static_cast<double>(withoutEffect);
    json["key_to_picture"] = SampleSummary::of(toPicture);
    json["key_to_handler"] = SampleSummary::of(toHandler);
    json["handler_to_picture"] = SampleSummary::of(handlerToPicture);
    json["handler_to_next_tick"] = SampleSummary::of(waitForTick);
    json["picture_tick"] = SampleSummary::of(pictureTick);
    std::printf("keys: %zu sent, %zu handled, %ld without effect\n", sent.size(), keys.size(),
                withoutEffect);
    SampleSummary::of(toPicture).print("key to picture");
    SampleSummary::of(toHandler).print("key to handler");
    SampleSummary::of(handlerToPicture).print("handler to picture");
    SampleSummary::of(waitForTick).print("  of which waiting for the tick");
    SampleSummary::of(pictureTick).print("  of which the tick itself");
    // What the compare mode reads back from a run in a process of its own.
    const SampleSummary picture = SampleSummary::of(toPicture);
    // The compare mode looks up the first two by these exact names, and a name it cannot find
    // reads as 0 there.
    json["compared"] = {{"key_to_picture_median", picture.median},
                        {"key_to_picture_max", picture.max},
                        {"keys_seen", static_cast<double>(picture.count)}};
    return finish(json, options);
}
