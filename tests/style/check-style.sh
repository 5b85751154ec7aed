#!/usr/bin/env bash
# The tree follows .clang-format, and the program's own code passes the
# checks chosen in .clang-tidy. Usage: check-style.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
cd "$source_dir"

mapfile -t all_sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${all_sources[@]}"
echo "clang-format: ${#all_sources[@]} files follow .clang-format"

mapfile -t program_sources < <(git ls-files 'game/*.cpp' 'view/*.cpp' 'app/*.cpp')
printf '%s\n' "${program_sources[@]}" |
    xargs -P "$(nproc)" -n 1 clang-tidy --quiet -p "$build_dir" 2>/dev/null
echo "clang-tidy: ${#program_sources[@]} program files pass"
