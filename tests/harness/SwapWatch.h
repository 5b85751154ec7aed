#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// Every buffer swap of the test program passes through here on its way to
// the real one (the program exports its own glXSwapBuffers, which the
// toolkit's canvas then calls): the tests count the frames that reached the
// screen, look at what they showed, and can make every swap return late, as
// a renderer slower than the render period does.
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
