// Loaded into the unchanged program (LD_PRELOAD) to see its frames from
// outside: every buffer swap passes here on its way to the real one, and
// the time each one returned is written, one per line in nanoseconds of the
// wall clock (which the script's own times are read from), to the file named
// by BLOKKA_SWAP_STAMPS when the program ends.
#include <GL/glx.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr size_t CAPACITY = 1 << 16;

class SwapStamps {
public:
    void add()
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const size_t at = count.fetch_add(1, std::memory_order_relaxed);
        if (at < CAPACITY)
            stamps[at] = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    }

    ~SwapStamps()
    {
        const char* path = std::getenv("BLOKKA_SWAP_STAMPS");
        FILE* out = path ? std::fopen(path, "w") : nullptr;
        if (!out)
            return;
        const size_t n = count.load() < CAPACITY ? count.load() : CAPACITY;
        for (size_t i = 0; i < n; ++i)
            std::fprintf(out, "%lld\n", stamps[i]);
        std::fclose(out);
    }

private:
    std::atomic<size_t> count{0};
    long long stamps[CAPACITY] = {};
};

SwapStamps swaps;

using SwapFn = void (*)(Display*, GLXDrawable);

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static const auto real = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(display, drawable);
    swaps.add();
}
