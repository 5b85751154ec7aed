#!/usr/bin/env bash
# tools/play refuses at once, with one line on stderr, where no X display
# answers (Wayland without Xwayland included) and does nothing slow first;
# where one answers it goes on to install, build and start the game. A copy
# of the script is run whose install-deps, build and game are stand-ins that
# note being called. Each case runs with xdpyinfo and without it (its PATH
# then lacks it), since the script probes the display either way.
#
# Usage: play-without-display.sh SOURCE_DIR  (on an X server: tools/with-xvfb)
set -euo pipefail
source_dir=$1
[[ -n ${DISPLAY:-} ]] || { echo "$0: needs a live X display (run it under tools/with-xvfb)" >&2 && exit 2; }
command -v xdpyinfo >/dev/null || { echo "$0: needs xdpyinfo (x11-utils)" >&2 && exit 2; }
live_display=$DISPLAY

scratch=$(mktemp -d "${TMPDIR:-/tmp}/play-without-display.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

tree=$scratch/tree
mkdir -p "$tree/tools" "$tree/build"
cp "$source_dir/tools/play" "$tree/tools/play"
for stand_in in tools/install-deps tools/build build/blokka; do
    printf '#!/bin/sh\necho %s >>"%s"\n' "$stand_in" "$scratch/calls" >"$tree/$stand_in"
    chmod +x "$tree/$stand_in"
done

declare -A search_paths=([with xdpyinfo]=$PATH [without xdpyinfo]=$scratch/bin)
mkdir "$scratch/bin"
for tool in /usr/bin/* /usr/sbin/*; do
    [[ ${tool##*/} == xdpyinfo ]] || ln -sf "$tool" "$scratch/bin/"
done

# A display number that nothing listens on, as a socket file or an
# abstract socket.
free_number=900
while [[ -e /tmp/.X11-unix/X$free_number ]] || grep -q "/tmp/\.X11-unix/X$free_number\$" /proc/net/unix; do
    free_number=$((free_number + 1))
done

failures=0
fail_case() {
    echo "FAIL: $1: $2" >&2
    sed 's/^/    /' "$scratch/out" "$scratch/err" >&2
    failures=$((failures + 1))
}

# expect NAME refuse|start STDERR_PATTERN ENV_ASSIGNMENT...
expect() {
    local name=$1 outcome=$2 pattern=$3 probe status
    shift 3
    for probe in "with xdpyinfo" "without xdpyinfo"; do
        rm -f "$scratch/calls"
        status=0
        env -u DISPLAY -u WAYLAND_DISPLAY PATH="${search_paths[$probe]}" "$@" "$tree/tools/play" \
            </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
        local case_name="$name, $probe"
        if [[ $outcome == refuse ]]; then
            ((status == 1)) || { fail_case "$case_name" "exit status $status, not 1" && continue; }
            [[ ! -e $scratch/calls ]] ||
                { fail_case "$case_name" "ran $(tr '\n' ' ' <"$scratch/calls")before refusing" && continue; }
            [[ ! -s $scratch/out && $(wc -l <"$scratch/err") -eq 1 ]] ||
                { fail_case "$case_name" "not one line on stderr alone" && continue; }
            grep -q -E "$pattern" "$scratch/err" ||
                { fail_case "$case_name" "the line does not match /$pattern/" && continue; }
        else
            ((status == 0)) || { fail_case "$case_name" "exit status $status, not 0" && continue; }
            [[ $(tr '\n' ' ' <"$scratch/calls" 2>/dev/null) == "tools/install-deps tools/build build/blokka " ]] ||
                { fail_case "$case_name" "did not install, build and start the game" && continue; }
        fi
        echo "ok: $case_name: $outcome$([[ $outcome == refuse ]] && echo ": $(cat "$scratch/err")")"
    done
}

expect "no display at all" refuse 'needs an X display.*DISPLAY is not set'
expect "Wayland without Xwayland" refuse 'needs an X display or Xwayland' WAYLAND_DISPLAY=wayland-0
expect "no server on a local display" refuse "no X server answers on DISPLAY=:$free_number" \
    DISPLAY=":$free_number"
expect "no server on a local display and screen" refuse "no X server answers" \
    DISPLAY=":$free_number.0"
expect "no server on a TCP display" refuse "no X server answers on DISPLAY=127.0.0.1:$free_number" \
    DISPLAY="127.0.0.1:$free_number"
expect "a live display" start '' DISPLAY="$live_display"
expect "Wayland with Xwayland" start '' DISPLAY="$live_display" WAYLAND_DISPLAY=wayland-0

((failures == 0)) || { echo "$failures case(s) failed" >&2 && exit 1; }
