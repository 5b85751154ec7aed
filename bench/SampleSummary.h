#pragma once

#include <cstddef>
#include <vector>

// Order statistics of a set of timings. Percentiles are nearest-rank.
struct SampleSummary {
    std::size_t count = 0;
    double min = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
    double mean = 0;

    static SampleSummary of(std::vector<double> samples);

    // One line: the label, median, p99 and max in milliseconds, the count.
    void print(const char* label) const;
};
