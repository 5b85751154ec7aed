/*
 * Stands in for the C allocator and operator new across the process, counting calls before passing
 * them on to the next definitions in the library search order. The first request looks those
 * definitions up, and blocks asked for meanwhile come from a static arena, left out of the malloc
 * count. The C++ operators go through the malloc here, so one new normally adds to both counts.
 * The totals only grow, so a caller subtracts two readings to get the calls in between.
 */
#include "bench/AllocationCounter.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The counts are plain thread-locals and relaxed atomics: the allocator is
// entered from every thread, and before and after main.
thread_local AllocationCount threadCount;
std::atomic<uint64_t> allNew{0};
std::atomic<uint64_t> allMalloc{0};

void countMalloc()
{
    ++threadCount.malloc;
    allMalloc.fetch_add(1, std::memory_order_relaxed);
}

void countNew()
{
    ++threadCount.operatorNew;
    allNew.fetch_add(1, std::memory_order_relaxed);
}

using MallocFn = void* (*)(size_t);
using CallocFn = void* (*)(size_t, size_t);
using ReallocFn = void* (*)(void*, size_t);
using FreeFn = void (*)(void*);
using MemalignFn = void* (*)(size_t, size_t);
using PosixMemalignFn = int (*)(void**, size_t, size_t);

MallocFn realMalloc = nullptr;
CallocFn realCalloc = nullptr;
ReallocFn realRealloc = nullptr;
FreeFn realFree = nullptr;
MemalignFn realMemalign = nullptr;
MemalignFn realAlignedAlloc = nullptr;
PosixMemalignFn realPosixMemalign = nullptr;

// Looking the real entry points up allocates itself; those few early blocks
// come from here and are never given back.
alignas(std::max_align_t) char bootArena[64 * 1024];
size_t bootUsed = 0;
bool resolving = false;

void* bootAllocate(size_t size)
{
    const size_t step = alignof(std::max_align_t);
    // Rounds up so that the next block stays aligned too: with an alignment of 16, a request for
    // 20 bytes takes 32.
    const size_t rounded = (size + step - 1) / step * step;
    if (bootUsed + rounded > sizeof bootArena)
        return nullptr;
    void* block = bootArena + bootUsed;
    bootUsed += rounded;
    return block;
}

bool fromBoot(const void* block)
{
    const char* p = static_cast<const char*>(block);
    return p >= bootArena && p < bootArena + sizeof bootArena;
}

template <typename Fn> Fn lookUp(const char* name)
{
    // RTLD_NEXT skips the definitions in this file; finding those again would make each call
    // forward to itself.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

void resolve()
{
    // Set before the first lookup, so that an allocation made by dlsym goes to the arena instead
    // of starting the lookup again.
    resolving = true;
    realMalloc = lookUp<MallocFn>("malloc");
    realCalloc = lookUp<CallocFn>("calloc");
    realRealloc = lookUp<ReallocFn>("realloc");
    realFree = lookUp<FreeFn>("free");
    realMemalign = lookUp<MemalignFn>("memalign");
    realAlignedAlloc = lookUp<MemalignFn>("aligned_alloc");
    realPosixMemalign = lookUp<PosixMemalignFn>("posix_memalign");
    resolving = false;
}

// False while the lookup itself is under way.
bool ready()
{
    // A non-null realFree marks the lookup as done, while resolving covers the stretch where only
    // some pointers are filled in.
    if (!realFree && !resolving)
        resolve();
    return !resolving;
}

}  // namespace

extern "C" {

void* malloc(size_t size)
{
    if (!ready())
        return bootAllocate(size);
    countMalloc();
    return realMalloc(size);
}

void* calloc(size_t count, size_t size)
{
    if (!ready())
        return bootAllocate(count * size);  // the arena is zero and never reused
    countMalloc();
    return realCalloc(count, size);
}

void* realloc(void* block, size_t size)
{
    if (fromBoot(block)) {
        // The real realloc knows nothing of arena blocks, so the contents move to a new block,
        // which malloc counts.
        void* moved = malloc(size);
        // The arena keeps no block sizes, so the copy is bounded by the arena's end and may carry
        // bytes past the old block.
        const size_t available =
            static_cast<size_t>(bootArena + sizeof bootArena - static_cast<const char*>(block));
        if (moved)
            std::memcpy(moved, block, size < available ? size : available);
        return moved;
    }
    if (!ready())
        return bootAllocate(size);
    countMalloc();
    return realRealloc(block, size);
}

void free(void* block)
{
    if (!block || fromBoot(block))
        return;
    if (ready())
        realFree(block);
}

void* memalign(size_t alignment, size_t size)
{
    // The arena promises only the default alignment, so aligned requests fail during the lookup.
    if (!ready())
        return nullptr;
    countMalloc();
    return realMemalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    if (!ready())
        return nullptr;
    countMalloc();
    return realAlignedAlloc(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size)
{
    if (!ready())
        return ENOMEM;
    countMalloc();
    return realPosixMemalign(block, alignment, size);
}

}  // extern "C"

void* operator new(size_t size)
{
    countNew();
    // malloc may return null for zero bytes, which would look like a failure here, so one byte is
    // asked for.
    if (void* block = malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    // Counted by the operator it forwards to; counting here as well would double it.
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    countNew();
    return malloc(size ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* block) noexcept
{
    free(block);
}

void operator delete[](void* block) noexcept
{
    free(block);
}

void operator delete(void* block, size_t) noexcept
{
    free(block);
}

void operator delete[](void* block, size_t) noexcept
{
    free(block);
}

namespace allocations {

AllocationCount byThisThread()
{
    return threadCount;
}

AllocationCount byAllThreads()
{
    // Two separate loads: while other threads allocate, the pair need not belong to one instant.
    return {allNew.load(std::memory_order_relaxed), allMalloc.load(std::memory_order_relaxed)};
}

}  // namespace allocations
