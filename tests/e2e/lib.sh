# Helpers for the tests that drive the real program from outside, the way a
# player and the window manager do: windows found by title and by process,
# keys and clicks sent through the X server, screenshots of what the screen
# shows.
#
# A test script sources this file and is run as
#   SCRIPT BLOKKA SHOT_CENSUS ARTIFACT_DIR
# on an X server with a window manager (tools/with-xvfb gives each test one
# of its own). Screenshots and the program's output stay in ARTIFACT_DIR.
#
# Every wait polls with a time limit; nothing here waits on a fixed sleep
# for something to happen.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/program-windows.sh"

BLOKKA=$1
SHOT_CENSUS=$2
ARTIFACTS=$3
PROGRAM_PID=
SHOT_NUMBER=0

rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"

fail()
{
    echo "FAIL: $*" >&2
    echo "(screenshots and the program's output are in $ARTIFACTS)" >&2
    exit 1
}

note()
{
    echo "- $*"
}

trap stop_program EXIT

start_program()
{
    "$BLOKKA" >"$ARTIFACTS/blokka.log" 2>&1 &
    PROGRAM_PID=$!
    note "started $BLOKKA as process $PROGRAM_PID on display $DISPLAY"
}

# Answers a message box as a player does: brings it to the front and
# presses Return, which its OK button takes. Tried again if the box is
# still there, since activation can lose a race with the window manager.
answer_box()
{
    local box=$1
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
        xdotool key Return
        if wait_until 3 window_gone "$box"; then
            return 0
        fi
    done
    fail "the message box $box ($(window_title "$box")) does not go away on Return"
}

wait_for_window_titled()
{
    local title=$1 seconds=$2 id=
    wait_until "$seconds" window_titled "$title" >/dev/null ||
        fail "no window titled \"$title\" within $seconds s (windows: $(describe_windows))"
    window_titled "$title"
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
    start_program
    local info
    info=$(wait_for_window_titled "OpenGl Info" 30)
    answer_box "$info"
    MAIN=$(wait_for_window_titled Blokka 15)
    wait_until 10 layout_done "$MAIN" || fail "the view never takes 9/10 of the client width"
    xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1 || true
}

# Client area of a window: sets CLIENT_X CLIENT_Y (on the screen),
# CLIENT_W CLIENT_H.
read_client_geometry()
{
    local info
    info=$(xwininfo -id "$1")
    CLIENT_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    CLIENT_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    CLIENT_W=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    CLIENT_H=$(awk '/^ *Height:/ {print $2}' <<<"$info")
}

# frame_geometry WINDOW: sets FRAME to "X,Y WIDTHxHEIGHT", the window's
# outer frame on the screen. That is the client area grown by the
# decorations the window manager puts around it, which it announces in
# _NET_FRAME_EXTENTS (left, right, top, bottom), so the figure holds
# whatever the decorations measure. (wmctrl -lG is no help: it adds the
# extents to the position once more.)
frame_geometry()
{
    read_client_geometry "$1"
    local extents left right top bottom
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    [[ -n $extents ]] || return 1
    IFS=, read -r left right top bottom <<<"$extents"
    FRAME="$((CLIENT_X - left)),$((CLIENT_Y - top)) $((CLIENT_W + left + right))x$((CLIENT_H + top + bottom))"
}

# frame_as_asked WINDOW: whether the window's outer frame stands where the
# program puts it and measures what it asks for, 1254x710 at 10,10.
frame_as_asked()
{
    frame_geometry "$1" && [[ $FRAME == "10,10 1254x710" ]]
}

# The OpenGL view is the one child X window of the frame's client area that
# has a size of its own (GTK draws the other controls into the frame).
# Prints "WIDTH HEIGHT X Y" of the largest child.
view_geometry()
{
    xwininfo -children -id "$1" |
        awk '/^ +0x[0-9a-f]+ / {
                 if (match($0, /[0-9]+x[0-9]+[+-][0-9-]+[+-][0-9-]+ /)) {
                     g = substr($0, RSTART, RLENGTH - 1)
                     split(g, p, /[x+]/)
                     if (p[1] * p[2] > best) { best = p[1] * p[2]; out = p[1] " " p[2] " " p[3] " " p[4] }
                 }
             }
             END { if (out != "") print out }'
}

# Truncation toward zero of FACTOR x LENGTH, as the program computes it.
scaled()
{
    awk -v f="$1" -v n="$2" 'BEGIN { printf "%d\n", f * n }'
}

layout_done()
{
    read_client_geometry "$1"
    local view
    view=$(view_geometry "$1")
    [[ $view == "$(scaled 0.9 "$CLIENT_W") $CLIENT_H "* ]]
}

# shot WINDOW: takes a screenshot of the window's client area as it is on
# the screen (screen_shot), into a new file whose name it leaves in SHOT.
shot()
{
    SHOT_NUMBER=$((SHOT_NUMBER + 1))
    printf -v SHOT '%s/shot-%03d.ppm' "$ARTIFACTS" "$SHOT_NUMBER"
    screen_shot "$1" "$SHOT" || fail "cannot take a screenshot of $1"
}

# census FILE [LEFT TOP WIDTH HEIGHT]: counts the kinds of pixel (see
# ShotCensus.cpp) and sets, for every kind K, K (the count) and K_BOX
# ("left top right bottom").
census()
{
    local name count left top right bottom
    error=
    while read -r name count left top right bottom; do
        [[ $name == size ]] && continue
        printf -v "$name" '%s' "$count"
        printf -v "${name}_BOX" '%s' "$left $top $right $bottom"
    done < <("$SHOT_CENSUS" "$@" || echo "error 0 0 0 0 0")
    [[ -z ${error:-} ]] || fail "shot_census cannot read $1"
}

# Sends the main window a close request as the window manager's close box
# does, answers every box that comes up (the "close!" notice, and any game
# over that happens meanwhile) and waits for the program to end. Prints
# nothing; fails unless the program ends by itself with status 0.
close_program()
{
    wmctrl -F -c Blokka || fail "wmctrl cannot ask the window Blokka to close"
    local deadline=$((SECONDS + 20)) box
    while program_running && ((SECONDS < deadline)); do
        for box in $(message_boxes); do
            xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
            xdotool key Return
        done
        sleep 0.2
    done
    program_running && fail "the program is still running 20 s after the close request"
    local status=0
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=
    ((status == 0)) || fail "the program ended with status $status"
}
