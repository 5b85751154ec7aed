/*
 * Reads the command line into an Options value and picks the outer window size from it. The first
 * argument is the mode; after it come pairs of flag and value. A flag that is missing keeps the
 * struct's default, and an unknown one is skipped together with its value.
 */
#include "bench/Options.h"

#include <cstdio>
#include <cstdlib>

namespace {

wxSize parseSize(const std::string& text)
{
    int width = 0;
    int height = 0;
    // Both numbers must convert: "800x600" gives 800 by 600, but "800" converts one and falls back
    // to wxDefaultSize, which outerSize replaces with PROGRAM_SIZE.
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2)
        return wxDefaultSize;
    return {width, height};
}

}  // namespace

Options parse(int argc, char** argv)
{
    Options options;
    if (argc > 1)
        options.mode = argv[1];
    // A last flag without a value is ignored, since n + 1 would equal argc.
    for (int n = 2; n + 1 < argc; n += 2) {
        const std::string flag = argv[n];
        if (flag == "--out")
            options.out = argv[n + 1];
        else if (flag == "--seconds")
            options.seconds = std::atof(argv[n + 1]);
        else if (flag == "--keys")
            options.keys = std::atoi(argv[n + 1]);
        else if (flag == "--runs")
            options.runs = std::atoi(argv[n + 1]);
        else if (flag == "--rounds")
            options.rounds = std::atoi(argv[n + 1]);
        else if (flag == "--iconified-seconds")
            options.iconifiedSeconds = std::atof(argv[n + 1]);
        else if (flag == "--window")
            options.window = argv[n + 1];
        else if (flag == "--size")
            options.size = parseSize(argv[n + 1]);
    }
    return options;
}

wxSize outerSize(const Options& options)
{
    // The program's window is this large, outside, when first shown.
    static const wxSize PROGRAM_SIZE(1254, 710);
    return options.size == wxDefaultSize ? PROGRAM_SIZE : options.size;
}
