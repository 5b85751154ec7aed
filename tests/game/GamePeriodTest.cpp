/*
 * Checks the two functions that change the game's period, faster() by 0.8 and slower() by 1.2,
 * both truncating to a whole number. Tables pin single values and chains of calls, and a sweep
 * compares many periods with exact 64-bit division. slower() stops at the largest int32_t instead
 * of overflowing.
 */
#include "game/GamePeriod.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int32_t longest = std::numeric_limits<int32_t>::max();

}  // namespace

TEST(GamePeriod, SpeedUpsFrom800ReachOneAfter25AndZeroAfter26)
{
    // Each value is 4 / 5 of the one before, cut down: 512 gives 409.6 and so 409. From 4 on this
    // takes one off each time, until 1 gives 0.
    const std::vector<int32_t> expected = {640, 512, 409, 327, 261, 208, 166, 132, 105,
                                           84,  67,  53,  42,  33,  26,  20,  16,  12,
                                           9,   7,   5,   4,   3,   2,   1,   0};
    int32_t period = gameperiod::START;
    EXPECT_EQ(period, 800);
    for (size_t n = 0; n < expected.size(); ++n) {
        period = gameperiod::faster(period);
        EXPECT_EQ(period, expected[n]) << "speed-up " << n + 1;
    }
}

TEST(GamePeriod, SlowDownsFrom800)
{
    const std::vector<int32_t> expected = {960, 1152, 1382, 1658, 1989};
    int32_t period = gameperiod::START;
    for (size_t n = 0; n < expected.size(); ++n) {
        period = gameperiod::slower(period);
        EXPECT_EQ(period, expected[n]) << "slow-down " << n + 1;
    }
}

TEST(GamePeriod, SingleChanges)
{
    // Small periods cannot grow: 4 x 1.2 is 4.8 and stays 4, while 5 gives 6. 1789569706 is the
    // last period that needs no limit, as its product 2147483647.2 truncates to exactly the
    // largest value.
    const struct {
        int32_t period;
        int32_t faster;
        int32_t slower;
    } cases[] = {
        {0, 0, 0},
        {1, 0, 1},
        {4, 3, 4},
        {5, 4, 6},
        {640, 512, 768},
        {800, 640, 960},
        {1000, 800, 1200},
        {1789569706, 1431655764, longest},
        {longest, 1717986917, longest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period);
        EXPECT_EQ(gameperiod::faster(c.period), c.faster);
        EXPECT_EQ(gameperiod::slower(c.period), c.slower);
    }
}

TEST(GamePeriod, ProductsAreTruncatedLikeWholeNumberDivision)
{
    // n x 0.8 is 4n / 5 and n x 1.2 is 6n / 5 wherever that fits; the
    // factors' rounding must never cost or add a millisecond.
    std::vector<int32_t> periods;
    for (int32_t n = 0; n <= 100000; ++n)
        periods.push_back(n);
    // Stops before longest itself, because counting past it would overflow n; SingleChanges covers
    // that value.
    for (int32_t n = longest - 100000; n < longest; ++n)
        periods.push_back(n);
    // Both sides of the point where slower() begins to be limited.
    for (int32_t n = 1789569706 - 1000; n <= 1789569706 + 1000; ++n)
        periods.push_back(n);
    for (const int32_t n : periods) {
        const int64_t wide = n;
        ASSERT_EQ(gameperiod::faster(n), static_cast<int32_t>(wide * 4 / 5)) << "period " << n;
        const int64_t slower = wide * 6 / 5;
        ASSERT_EQ(gameperiod::slower(n), slower > longest ? longest : static_cast<int32_t>(slower))
            << "period " << n;
    }
}

TEST(GamePeriod, The82ndSlowDownInARowSaturatesWithoutOverflow)
{
    int32_t period = gameperiod::START;
    int64_t exact = gameperiod::START;
    for (int n = 1; n <= 81; ++n) {
        period = gameperiod::slower(period);
        // Truncated at each step as period is, so the two stay equal, but with room for the
        // product that passes the limit.
        exact = exact * 6 / 5;
        ASSERT_EQ(period, exact) << "slow-down " << n;
        ASSERT_LT(period, longest) << "slow-down " << n;
    }
    EXPECT_GT(exact * 6 / 5, longest) << "the 82nd slow-down passes the largest period";
    period = gameperiod::slower(period);
    EXPECT_EQ(period, longest);
    EXPECT_EQ(gameperiod::slower(period), longest);
    EXPECT_EQ(gameperiod::faster(period), 1717986917);
}
