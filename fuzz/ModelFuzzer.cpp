// libFuzzer entry point: every input is one game played by ModelPlay.
#include "fuzz/ModelPlay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// libFuzzer keeps an input for a branch it has not seen, not for coming
// closer to one, and a full row takes several well placed pieces. Each
// counter here that an input sets for the first time counts as new, so
// inputs that fill a row further, clear more lines or reach a higher level
// are kept and worked on.
constexpr int ROW_MARKS = BOARD_WIDTH + 1;
constexpr int LINE_MARKS = 64;
constexpr int LEVEL_MARKS = 16;
constexpr int GAME_OVER_MARKS = 8;
constexpr int COVER_MARKS = 2;
constexpr int ALL_MARKS = ROW_MARKS + LINE_MARKS + LEVEL_MARKS + GAME_OVER_MARKS + COVER_MARKS;

__attribute__((used, section("__libfuzzer_extra_counters"))) uint8_t progress[ALL_MARKS];

void mark(int base, int marks, long reached)
{
    progress[base + std::clamp<long>(reached, 0, marks - 1)] = 1;
}

void markProgress(const ModelPlay::Summary& s)
{
    int base = 0;
    mark(base, ROW_MARKS, s.fullestRow);
    mark(base += ROW_MARKS, LINE_MARKS, s.linesCleared);
    mark(base += LINE_MARKS, LEVEL_MARKS, s.level);
    mark(base += LEVEL_MARKS, GAME_OVER_MARKS, s.gameOvers);
    mark(base += GAME_OVER_MARKS, COVER_MARKS, s.coveredPieces);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    markProgress(ModelPlay::play(data, size));
    return 0;
}
