/*
 * Keeps one process-wide count that only grows, so callers subtract an earlier reading.
 */
#include "bench/GameOverCount.h"

#include "game/GameOverReport.h"

namespace {

long reports = 0;

}  // namespace

void reportGameOver(int /*lines*/)
{
    ++reports;
}

namespace gameovercount {

long reported()
{
    return reports;
}

}  // namespace gameovercount
