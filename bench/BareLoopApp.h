#pragma once

#include <wx/app.h>

// The bare loop as a program of its own, so that the benchmark starts and
// watches it from outside as it does the program: `bare_loop WIDTHxHEIGHT`
// opens its frame with that client area.
class BareLoopApp : public wxApp {
public:
    bool OnInit() override;
};
