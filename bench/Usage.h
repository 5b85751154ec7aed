#pragma once

// The process's CPU time and peak memory so far.
struct Usage {
    double cpuProcess = 0;     // seconds, all threads
    double cpuMainThread = 0;  // seconds
    long peakKb = 0;

    static Usage now();
};

// Resident memory from the kernel, read without the C library's buffers so
// that sampling allocates nothing.
long residentKb();
