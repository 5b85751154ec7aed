#pragma once

#include <cstdint>

// Counts the calls into the allocator of the whole process: operator new
// (the program's and the toolkit's C++ code) and the C allocator underneath
// it (which also serves GTK, GLib, Xlib and Mesa). Linking this file into a
// program replaces those entry points for every library the program loads.
struct AllocationCount {
    uint64_t operatorNew = 0;
    uint64_t malloc = 0;  // malloc, calloc, realloc and the aligned forms

    AllocationCount operator-(const AllocationCount& earlier) const
    {
        return {operatorNew - earlier.operatorNew, malloc - earlier.malloc};
    }
};

namespace allocations {

// Calls made so far by the calling thread.
AllocationCount byThisThread();

// Calls made so far by all threads together.
AllocationCount byAllThreads();

}  // namespace allocations
