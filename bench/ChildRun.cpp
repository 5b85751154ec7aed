/*
 * Launches the program as a child process and collects its figures through a temporary file. The
 * parent makes the file, forks, waits for the child to end, then reads and removes the file.
 */
#include "bench/ChildRun.h"

#include "bench/StartClock.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

Figures figuresOfChild(const char* self, std::vector<std::string> arguments,
                       const Environment& environment)
{
    char path[] = "/tmp/program_bench.XXXXXX";
    const int file = mkstemp(path);
    if (file < 0)
        return {};
    close(file);
    arguments.insert(arguments.end(), {"--out", path});
    std::vector<char*> argv{const_cast<char*>(self)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // These pointers reach into `arguments`, which must stay unchanged until execv.
    argv.push_back(nullptr);
    char stamp[32];
    // Stamped before the fork, so the child's launch time includes fork and exec.
    std::snprintf(stamp, sizeof stamp, "%.3f", realtimeMs());
    const pid_t child = fork();
    if (child == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        setenv("BENCH_LAUNCH_MS", stamp, 1);
        execv(self, argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Figures figures = readFigures(path);
    unlink(path);
    return figures.is_discarded() ? Figures() : figures;
}
