// Plays every file of the given directories (or the given files) through
// ModelPlay, without libFuzzer, so that the inputs the fuzzer once broke
// the rules with keep being checked by the ordinary test build.
#include "fuzz/ModelPlay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Looks one level deep and skips dot files found in a directory, though a dot file named outright
// is taken. A path that is neither a directory nor a regular file gives an empty list, which main
// turns into exit status 2.
std::vector<fs::path> inputsUnder(const fs::path& where)
{
    std::vector<fs::path> found;
    if (fs::is_directory(where)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(where))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                found.push_back(entry.path());
    } else if (fs::is_regular_file(where)) {
        found.push_back(where);
    }
    // Directory order is unspecified, so sorting keeps the order of play repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<uint8_t> contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // char may be signed, but the conversion to uint8_t restores the byte: 0xFF read as -1 becomes
    // 255 again.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR-OR-FILE...\n", argv[0]);
        return 2;
    }
    int played = 0;
    for (int a = 1; a < argc; ++a) {
        const std::vector<fs::path> inputs = inputsUnder(argv[a]);
        if (inputs.empty()) {
            std::fprintf(stderr, "%s: no inputs there\n", argv[a]);
            return 2;
        }
        for (const fs::path& file : inputs) {
            std::printf("%s ...", file.filename().c_str());
            // A broken rule aborts the process inside play, and buffered output would be lost with
            // it. Flushing first leaves the name of the failing input on show.
            std::fflush(stdout);
            const std::vector<uint8_t> bytes = contents(file);
            const ModelPlay::Summary s = ModelPlay::play(bytes.data(), bytes.size());
            std::printf(" %ld actions, %ld lines, level %d, %ld game overs, fullest row %d, "
                        "%ld covered pieces\n",
                        s.actions, s.linesCleared, s.level, s.gameOvers, s.fullestRow,
                        s.coveredPieces);
            ++played;
        }
    }
    std::printf("%d inputs played, no rule broken\n", played);
    return 0;
}
