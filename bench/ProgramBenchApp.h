#pragma once

#include <wx/app.h>

class TickProbe;

// Sees every event handler the toolkit calls; tells the probe about render
// ticks and the canvas's key handler.
class ProgramBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }

    void watch(TickProbe* watching) { probe = watching; }

    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                          wxEvent& event) const override;

private:
    TickProbe* probe = nullptr;
};

// The running application, which every mode watches through.
ProgramBenchApp& benchApp();
