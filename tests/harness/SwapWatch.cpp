#include "tests/harness/SwapWatch.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<uint64_t> swaps{0};
std::atomic<int64_t> delayMs{0};
bool keeping = false;
std::vector<uint8_t> kept;

using SwapFn = void (*)(Display*, GLXDrawable);

void keepBackBuffer()
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    kept.assign(static_cast<size_t>(viewport[2]) * static_cast<size_t>(viewport[3]) * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE,
                 kept.data());
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static const auto real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (keeping)
        keepBackBuffer();
    real(display, drawable);
    swaps.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
}

namespace swapwatch {

uint64_t count()
{
    return swaps.load();
}

void delayEachSwap(std::chrono::milliseconds delay)
{
    delayMs.store(delay.count());
}

void keepPictures(bool keep)
{
    keeping = keep;
}

std::vector<uint8_t> lastPicture()
{
    return kept;
}

}  // namespace swapwatch
