/*
 * Sorts its own copy of the samples once, then reads min, median, p99 and max from it by position.
 */
#include "bench/SampleSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

double nearestRank(const std::vector<double>& sorted, double fraction)
{
    // Ranks count from 1: for 10 samples, 0.5 gives the 5th and 0.99 gives ceil(9.9), the 10th.
    // The vector must not be empty.
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

SampleSummary SampleSummary::of(std::vector<double> samples)
{
    SampleSummary summary;
    // No samples leave every figure at 0 and keep front() and the division for the mean off an
    // empty vector.
    if (samples.empty())
        return summary;
    std::sort(samples.begin(), samples.end());
    summary.count = samples.size();
    summary.min = samples.front();
    summary.median = nearestRank(samples, 0.5);
    summary.p99 = nearestRank(samples, 0.99);
    summary.max = samples.back();
    summary.mean =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    return summary;
}

void SampleSummary::print(const char* label) const
{
    std::printf("%-40s median %7.3f  p99 %7.3f  max %7.3f ms (%zu)\n", label, median, p99, max,
                count);
}
