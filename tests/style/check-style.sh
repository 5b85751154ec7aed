#!/usr/bin/env bash
# The tree follows .clang-format, the program's own code passes the checks
# chosen in .clang-tidy, and every shell script passes shellcheck (with
# .shellcheckrc). Usage: check-style.sh SOURCE_DIR BUILD_DIR
#
# The files are found in the tree itself, not asked of git: a release
# tarball has no repository, and git need not be installed.
set -euo pipefail
source_dir=$1
build_dir=$2
cd "$source_dir"

# Every file of the tree outside hidden directories and build trees (the
# build* directories at the top and any directory that holds a CMake cache)
# for which find's tests (the rest of the arguments) hold.
list_files()
{
    find . \( -path './build*' -o -name '.?*' -o -type d -exec test -e '{}/CMakeCache.txt' \; \) -prune \
        -o -type f \( "$@" \) -printf '%P\n' | LC_ALL=C sort
}

list_sources()
{
    list_files -name '*.cpp' -o -name '*.h'
}

# The shell scripts: the sourced libraries (*.sh) and every file that
# starts with a shell's #! line, with an extension or without.
list_shell_scripts()
{
    {
        list_files -name '*.sh'
        list_files -true | while read -r file; do
            if head -c 64 "$file" | head -n 1 | grep -qaE '^#!(/usr)?/bin/(env )?(ba)?sh'; then
                echo "$file"
            fi
        done
    } | LC_ALL=C sort -u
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

mapfile -t shell_scripts < <(list_shell_scripts)
((${#shell_scripts[@]} > 0)) || { echo "$0: found no shell scripts under $source_dir" >&2 && exit 1; }
# Each script is checked with the libraries it sources (-x), a few seconds
# apiece, so several run at once.
printf '%s\n' "${shell_scripts[@]}" | xargs -P "$(nproc)" -n 4 shellcheck -x
echo "shellcheck: ${#shell_scripts[@]} shell scripts pass"
