#!/usr/bin/env bash
# The tree follows .clang-format, and the program's own code passes the
# checks chosen in .clang-tidy. Usage: check-style.sh SOURCE_DIR BUILD_DIR
#
# The files are found in the tree itself, not asked of git: a release
# tarball has no repository, and git need not be installed.
set -euo pipefail
source_dir=$1
build_dir=$2
cd "$source_dir"

# Every C++ file outside hidden directories and build trees (the build*
# directories at the top and any directory that holds a CMake cache).
list_sources()
{
    find . \( -path './build*' -o -name '.?*' -o -type d -exec test -e '{}/CMakeCache.txt' \; \) -prune \
        -o -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | LC_ALL=C sort
}

mapfile -t all_sources < <(list_sources)
mapfile -t program_sources < <(printf '%s\n' "${all_sources[@]}" | grep -E '^(game|view|app)/.*\.cpp$')
if ((${#all_sources[@]} == 0 || ${#program_sources[@]} == 0)); then
    echo "$0: found no C++ sources under $source_dir" >&2
    exit 1
fi

clang-format --dry-run --Werror "${all_sources[@]}"
echo "clang-format: ${#all_sources[@]} files follow .clang-format"

printf '%s\n' "${program_sources[@]}" |
    xargs -P "$(nproc)" -n 1 clang-tidy --quiet -p "$build_dir" 2>/dev/null
echo "clang-tidy: ${#program_sources[@]} program files pass"
