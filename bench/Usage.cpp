/*
 * Reads the kernel's running CPU totals and memory sizes; the CPU time of a stretch is the
 * difference between two calls to now().
 */
#include "bench/Usage.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace {

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

}  // namespace

Usage Usage::now()
{
    rusage self{};
    rusage thread{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_THREAD, &thread);
    // User and system time are added. Linux gives ru_maxrss in kB already.
    return {seconds(self.ru_utime) + seconds(self.ru_stime),
            seconds(thread.ru_utime) + seconds(thread.ru_stime), self.ru_maxrss};
}

long residentKb()
{
    const int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0)
        return -1;
    char text[128] = {};
    // One byte is left over, so the text stays terminated for sscanf.
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return -1;
    long size = 0;
    long resident = 0;
    if (std::sscanf(text, "%ld %ld", &size, &resident) != 2)
        return -1;
    // The second field counts pages: 2500 pages of 4096 bytes are 10000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
