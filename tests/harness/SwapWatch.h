#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// Every buffer swap of the program passes through here on its way to the
// real one. Linked into a test or benchmark program, which then exports its
// own glXSwapBuffers for the toolkit's canvas to call, it counts the frames
// that reached the screen, can show what they showed, and can make every
// swap return late, as a renderer slower than the render period does.
// Preloaded into the unchanged program (the swap_stamp library, LD_PRELOAD),
// it writes the wall-clock time at which each swap returned, in nanoseconds,
// one a line, to the file named by BLOKKA_SWAP_STAMPS when the program ends.
namespace swapwatch {

// Swaps made by the whole program so far.
uint64_t count();

// From now on each swap returns this long after the real one has.
void delayEachSwap(std::chrono::milliseconds delay);

// While on, each swap first reads the picture it is about to show: the back
// buffer within the viewport, as RGB rows.
void keepPictures(bool keep);

// The picture of the last swap made while pictures were kept.
std::vector<uint8_t> lastPicture();

}  // namespace swapwatch
