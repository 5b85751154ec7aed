# shellcheck shell=bash
# What the end-to-end tests share beyond tests/lib/program-windows.sh: their
# arguments, where their files go, the program started with the main window
# open, and the census of a screenshot's pixels.
#
# A test script sources this file and is run as
#   SCRIPT BLOKKA SHOT_CENSUS ARTIFACT_DIR
# on an X server with a window manager (tools/with-xvfb gives each test one
# of its own). Screenshots and the program's output stay in ARTIFACT_DIR.

source "$(dirname "${BASH_SOURCE[0]}")/../lib/program-windows.sh"

BLOKKA=$1
SHOT_CENSUS=$2
ARTIFACTS=$3
SHOT_DIR=$ARTIFACTS
FAIL_HINT="(screenshots and the program's output are in $ARTIFACTS)"
# shellcheck disable=SC2034 # read by the test scripts
declare -A CENSUS=() CENSUS_BOX=()

rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"

trap stop_program EXIT

start_blokka()
{
    start_program "$BLOKKA" "$ARTIFACTS/blokka.log"
    note "started $BLOKKA as process $PROGRAM_PID on display $DISPLAY"
}

# Waits for a message box other than the ones listed and prints its id.
wait_for_new_box()
{
    local seconds=$1 known=" ${2:-} " deadline=$((SECONDS + $1)) id
    while ((SECONDS <= deadline)); do
        program_running || fail "the program ended while a message box was awaited"
        for id in $(message_boxes); do
            if [[ $known != *" $id "* ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    fail "no new message box within $seconds s (windows: $(describe_windows))"
}

# Starts the program, answers the OpenGL report and waits until the main
# window is on the screen with its first layout made. Sets MAIN.
start_and_open_main_window()
{
    open_main_window "$BLOKKA" "$ARTIFACTS/blokka.log"
    note "started $BLOKKA as process $PROGRAM_PID on display $DISPLAY"
}

# frame_as_asked WINDOW: whether the window's outer frame stands where the
# program puts it and measures what it asks for, 1254x710 at 10,10.
frame_as_asked()
{
    frame_geometry "$1" && [[ $FRAME == "10,10 1254x710" ]]
}

# census FILE [LEFT TOP WIDTH HEIGHT]: counts the kinds of pixel (see
# ShotCensus.cpp) and sets, for every kind K, CENSUS[K] (the count) and
# CENSUS_BOX[K] ("left top right bottom").
census()
{
    local name count left top right bottom
    CENSUS=()
    CENSUS_BOX=()
    while read -r name count left top right bottom; do
        [[ $name == size ]] && continue
        CENSUS[$name]=$count
        # shellcheck disable=SC2034 # read by the test scripts
        CENSUS_BOX[$name]="$left $top $right $bottom"
    done < <("$SHOT_CENSUS" "$@" || echo "error 0 0 0 0 0")
    [[ -z ${CENSUS[error]:-} ]] || fail "shot_census cannot read $1"
}
