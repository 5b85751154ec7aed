#include "tests/harness/SwapWatch.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

std::atomic<int64_t> delayMs{0};
bool keeping = false;
std::vector<uint8_t> kept;

// When each swap returned. The stamps are kept in place until the program
// ends, so that stamping allocates nothing while it runs.
class SwapStamps {
public:
    void add()
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const uint64_t at = made.fetch_add(1, std::memory_order_relaxed);
        if (at < CAPACITY)
            stamps[at] = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    }

    uint64_t count() const { return made.load(std::memory_order_relaxed); }

    ~SwapStamps()
    {
        const char* path = std::getenv("BLOKKA_SWAP_STAMPS");
        FILE* out = path ? std::fopen(path, "w") : nullptr;
        if (!out)
            return;
        const uint64_t n = count() < CAPACITY ? count() : CAPACITY;
        for (uint64_t i = 0; i < n; ++i)
            std::fprintf(out, "%lld\n", stamps[i]);
        std::fclose(out);
    }

private:
    static constexpr uint64_t CAPACITY = 1 << 16;
    std::atomic<uint64_t> made{0};
    long long stamps[CAPACITY] = {};
};

SwapStamps swaps;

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
    swaps.add();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
}

namespace swapwatch {

uint64_t count()
{
    return swaps.count();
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
