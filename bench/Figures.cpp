/*
 * Turns summaries into JSON and moves whole documents to and from files. Failures come back as
 * values: false from writing, a discarded document from reading.
 */
#include "bench/Figures.h"

#include <cstdio>
#include <fstream>

void to_json(Figures& json, const SampleSummary& summary)
{
    json = Figures{{"count", summary.count}, {"min_ms", summary.min}, {"median_ms", summary.median},
                   {"p99_ms", summary.p99},  {"max_ms", summary.max}, {"mean_ms", summary.mean}};
}

bool writeFigures(const Figures& figures, const std::string& path, const char* program)
{
    std::ofstream file(path);
    file << figures.dump(2) << '\n';
    // A file that failed to open also leaves the stream failed, so this one test covers opening
    // too.
    if (file)
        return true;
    std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
    return false;
}

Figures readFigures(const std::string& path)
{
    std::ifstream file(path);
    // The false turns off parse exceptions: a missing, empty or malformed file yields a value for
    // which is_discarded() is true.
    return Figures::parse(file, nullptr, false);
}
