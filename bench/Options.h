#pragma once

#include <wx/gdicmn.h>

#include <string>

// program_bench's command line.
struct Options {
    std::string mode;
    std::string out;
    std::string window = "program";
    wxSize size = wxDefaultSize;
    double seconds = 20;
    double iconifiedSeconds = 5;
    int keys = 50;
    int runs = 5;
    int rounds = 2;
};

Options parse(int argc, char** argv);

// The outer size the options ask the window to have once shown: the
// program's own unless --size says otherwise.
wxSize outerSize(const Options& options);
