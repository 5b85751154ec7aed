/*
 * Checks how a level rise reaches the clock: clearLines raises the levelUp flag, and the next
 * takeLevelUp lowers it and answers a shorter period, or nullopt when no rise is pending.
 */
#include "game/LevelUp.h"
#include "game/Game.h"
#include "tests/game/GameSetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

TEST(LevelUp, TheTickTakesARiseAsOneSpeedUp)
{
    // A rise leaves four fifths of the period in whole numbers: 800 gives 640, 5 gives 4, and 1 is
    // cut down to 0.
    const struct {
        bool levelUp;
        int32_t period;
        std::optional<int32_t> answer;
    } cases[] = {
        {false, 800, std::nullopt},
        {false, 0, std::nullopt},
        {true, 800, 640},
        {true, 5, 4},
        {true, 1, 0},  // the clock stops for good
        {true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "levelUp " << c.levelUp << ", period " << c.period);
        Game game;
        game.level = 4;
        game.levelUp = c.levelUp;
        EXPECT_EQ(takeLevelUp(game, c.period), c.answer);
        EXPECT_FALSE(game.levelUp);
        EXPECT_EQ(game.level, 4);
    }
}

// levelUp is a flag, not a count: two rises before a tick give one speed-up.
TEST(LevelUp, TwoRisesBetweenTicksGiveOneSpeedUp)
{
    Game game;
    game.lines = 9;
    fillRowExcept(game, 0, -1);
    game.clearLines();
    game.lines = 19;
    fillRowExcept(game, 0, -1);
    game.clearLines();
    ASSERT_EQ(game.level, 3);

    EXPECT_EQ(takeLevelUp(game, 800), 640);
    // The first call lowered the flag, so the second finds nothing to take.
    EXPECT_EQ(takeLevelUp(game, 640), std::nullopt);
}
