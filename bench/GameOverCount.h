#pragma once

// The rules report a game over through a function the program links in; the
// benchmarks link this one instead, which only counts the reports, so that a
// benchmark can tell whether it measured a game over it did not mean to.
namespace gameovercount {

long reported();

}  // namespace gameovercount
