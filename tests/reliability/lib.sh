# Shared by the reliability scripts: an X server with a window manager of
# their own, and the few moves a player and the window manager make on the
# real program from outside (windows found by process, keys, clicks,
# resizes, screenshots).
#
# The server takes the first free display (Xvfb -displayfd) unless
# RELIABILITY_DISPLAY names one (":93"), for machines where display numbers
# are handed out.

RELIABILITY_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOURCE_DIR=$(cd "$RELIABILITY_DIR/../.." && pwd)
source "$SOURCE_DIR/tests/lib/program-windows.sh"

X_SCRATCH=
X_SERVER_PID=
X_WM_PID=
PROGRAM_PID=

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

note()
{
    echo "- $*"
}

stop_x_session()
{
    local pid
    for pid in $X_WM_PID $X_SERVER_PID; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $X_WM_PID $X_SERVER_PID; do
        wait "$pid" 2>/dev/null || true
    done
    X_WM_PID=
    X_SERVER_PID=
    [[ -z $X_SCRATCH ]] || rm -rf "$X_SCRATCH"
    X_SCRATCH=
}

take_everything_down()
{
    stop_program
    stop_x_session
}

# start_x_session [XVFB_OPTION...]: a 1600 x 1000 screen with openbox on it;
# exports DISPLAY. Everything started here goes when the script ends.
start_x_session()
{
    local tool
    for tool in Xvfb openbox wmctrl xdotool; do
        command -v "$tool" >/dev/null || fail "$tool is missing"
    done
    X_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/reliability-x.XXXXXX")
    trap take_everything_down EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    Xvfb ${RELIABILITY_DISPLAY:-} -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset "$@" \
        3>"$X_SCRATCH/display" >"$X_SCRATCH/server.log" 2>&1 &
    X_SERVER_PID=$!
    server_ready()
    {
        kill -0 "$X_SERVER_PID" 2>/dev/null || { cat "$X_SCRATCH/server.log" >&2; fail "Xvfb did not start"; }
        grep -q '^[0-9][0-9]*$' "$X_SCRATCH/display"
    }
    wait_until 30 server_ready || fail "Xvfb gave no display in 30 s"
    DISPLAY=:$(head -1 "$X_SCRATCH/display")
    export DISPLAY
    unset WAYLAND_DISPLAY XAUTHORITY
    openbox --sm-disable >"$X_SCRATCH/wm.log" 2>&1 &
    X_WM_PID=$!
    wm_ready()
    {
        kill -0 "$X_WM_PID" 2>/dev/null || { cat "$X_SCRATCH/wm.log" >&2; fail "openbox did not start"; }
        wmctrl -m >/dev/null 2>&1
    }
    wait_until 30 wm_ready || fail "openbox did not take display $DISPLAY in 30 s"
}

# start_program BINARY LOG: runs the program in the background.
start_program()
{
    "$1" >"$2" 2>&1 &
    PROGRAM_PID=$!
}

# wait_for_window_titled TITLE SECONDS: prints its id, or fails.
wait_for_window_titled()
{
    local deadline=$((SECONDS + $2)) id
    while ((SECONDS <= deadline)); do
        program_running || fail "the program ended while \"$1\" was awaited"
        if id=$(window_titled "$1"); then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    fail "no window \"$1\" within $2 s (windows: $(describe_windows))"
}

# Answers a message box with its default button, OK.
answer_box()
{
    xdo windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdo key Return
}

# Client area of a window: CLIENT_X CLIENT_Y (on the screen), CLIENT_W CLIENT_H.
read_client_geometry()
{
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    CLIENT_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    CLIENT_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    CLIENT_W=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    CLIENT_H=$(awk '/^ *Height:/ {print $2}' <<<"$info")
}

# Truncation toward zero of FACTOR x LENGTH, as the program lays out.
scaled()
{
    awk -v f="$1" -v n="$2" 'BEGIN { printf "%d\n", f * n }'
}

# click_at WINDOW X Y: a left click at (X, Y) of the window's client area.
# (mousemove --sync would wait for ever when the pointer is already there.)
click_at()
{
    read_client_geometry "$1" || return 1
    xdo mousemove "$((CLIENT_X + $2))" "$((CLIENT_Y + $3))" sleep 0.05 click 1
}

# GTK draws the spin button as [-][+] side by side, 71 x 37, from the
# layout's point at 92 % of the width and 70 % of the height.
SPIN_WIDTH=71
SPIN_HEIGHT=37

# spin_click up|down WINDOW [SHIFT]: a click on one arrow, SHIFT pixels
# right of its middle (-8..8). Two clicks in a row on the same spot within
# GTK's double-click time would count as three presses; a shift of more
# than its double-click distance (5) between them keeps them apart.
spin_click()
{
    local direction=$1 window=$2 shift=${3:-0} x y
    read_client_geometry "$window" || return 1
    x=$(($(scaled 0.92 "$CLIENT_W") + shift))
    y=$(($(scaled 0.7 "$CLIENT_H") + SPIN_HEIGHT / 2))
    case $direction in
    up) x=$((x + SPIN_WIDTH * 3 / 4)) ;;
    down) x=$((x + SPIN_WIDTH / 4)) ;;
    esac
    click_at "$window" "$x" "$y"
}

# The Restart button, 46 x 37 at 92 % of the width and 40 % of the height.
restart_click()
{
    local window=$1
    read_client_geometry "$window" || return 1
    click_at "$window" "$(($(scaled 0.92 "$CLIENT_W") + 23))" "$(($(scaled 0.4 "$CLIENT_H") + 18))"
}

# shot WINDOW FILE: the window's client area as the screen shows it, as a
# PPM (screen_shot).
shot()
{
    screen_shot "$1" "$2"
}

# board_pixels FILE WIDTH HEIGHT: how many pixels of the left WIDTH x HEIGHT
# of the shot are neither black nor the toolkit's grey, i.e. the board's
# panel, outlines and cubes.
board_pixels()
{
    pnmcut -left 0 -top 0 -width "$2" -height "$3" "$1" 2>/dev/null | pamdepth 255 2>/dev/null |
        pnmnoraw 2>/dev/null |
        awk 'NR == 1 { next } NR == 2 { next } NR == 3 { next }
             { for (i = 1; i + 2 <= NF; i += 3) {
                   r = $i; g = $(i + 1); b = $(i + 2)
                   if (r + g + b > 30 && !(r > 200 && g > 200 && b > 200)) n++ } }
             END { print n + 0 }'
}

# Sends a close request as the window manager's close box does, answers
# every box that comes up (the "close!" notice, game overs meanwhile) and
# waits for the end. While a box is up the toolkit keeps the frame disabled
# and drops a close request to it, so the request is made again, with no box
# up, until the program goes. Sets EXIT_STATUS and CLOSE_REQUESTS; fails
# unless the program ends.
close_program()
{
    local deadline=$((SECONDS + 30)) box next_request=0
    CLOSE_REQUESTS=0
    while program_running && ((SECONDS < deadline)); do
        if ((SECONDS >= next_request)) && (($(box_count) == 0)); then
            wmctrl -F -c Blokka || true
            CLOSE_REQUESTS=$((CLOSE_REQUESTS + 1))
            next_request=$((SECONDS + 2))
            sleep 0.3
        fi
        for box in $(message_boxes); do
            answer_box "$box"
        done
        sleep 0.1
    done
    program_running && fail "the program is still running 30 s after the first close request"
    EXIT_STATUS=0
    wait "$PROGRAM_PID" || EXIT_STATUS=$?
    PROGRAM_PID=
}

# The OpenGL view is the one child X window of the frame's client area with
# a size of its own (GTK draws the other controls into the frame). Prints
# "WIDTH HEIGHT" of the largest child.
view_size()
{
    xwininfo -children -id "$1" 2>/dev/null |
        awk '/^ +0x[0-9a-f]+ / {
                 if (match($0, /[0-9]+x[0-9]+[+-][0-9-]+[+-][0-9-]+ /)) {
                     split(substr($0, RSTART, RLENGTH - 1), p, /[x+-]/)
                     if (p[1] * p[2] >= best) { best = p[1] * p[2]; out = p[1] " " p[2] }
                 }
             }
             END { if (out != "") print out }'
}

# Whether the view takes 9/10 of the client width and its full height.
layout_done()
{
    read_client_geometry "$1" || return 1
    [[ $(view_size "$1") == "$(scaled 0.9 "$CLIENT_W") $CLIENT_H" ]]
}

# memory_figures: "VmRSS VmHWM" of the program, in kB.
memory_figures()
{
    awk '/^VmRSS:/ {rss = $2} /^VmHWM:/ {hwm = $2} END {print rss, hwm}' "/proc/$PROGRAM_PID/status"
}

# Whether the spin button has the keyboard focus: GTK draws a blue ring
# around it then. (Arrow keys go to it rather than to the view.)
spin_has_focus()
{
    local x y file=${X_SCRATCH:-/tmp}/spin-focus.ppm
    read_client_geometry "$1" || return 1
    x=$(scaled 0.92 "$CLIENT_W")
    y=$(scaled 0.7 "$CLIENT_H")
    shot "$1" "$file" || return 1
    (($(pnmcut -left "$((x > 4 ? x - 4 : 0))" -top "$((y > 4 ? y - 4 : 0))" -width 80 -height 46 "$file" 2>/dev/null |
        pamdepth 255 2>/dev/null | pnmnoraw 2>/dev/null |
        awk 'NR > 3 { for (i = 1; i + 2 <= NF; i += 3) if ($(i + 2) > $i + 60) n++ } END { print n + 0 }') > 50))
}

# Starts the program, answers the OpenGL report and waits until the main
# window is on the screen and laid out. Sets MAIN, NORMAL_W and NORMAL_H
# (its first client size).
open_main_window()
{
    start_program "$1" "$2"
    local info
    info=$(wait_for_window_titled "OpenGl Info" 60)
    answer_box "$info"
    MAIN=$(wait_for_window_titled Blokka 30)
    wait_until 15 layout_done "$MAIN" || fail "the view never takes 9/10 of the client width"
    NORMAL_W=$CLIENT_W
    NORMAL_H=$CLIENT_H
    xdo windowactivate --sync "$MAIN" >/dev/null 2>&1 || true
}

# A click on the view, as a player gives it the keys back.
click_view()
{
    read_client_geometry "$1" || return 1
    click_at "$1" $((CLIENT_W / 4)) $((CLIENT_H / 2))
}

# spin_clicks up|down COUNT WINDOW: COUNT clicks in a row, sent as one
# xdotool command, every other one 12 pixels aside: two on the same spot
# in quick succession make a double click, which GTK counts as one step.
# A click made while a message box is up goes to no one (the box is
# modal), so at the fastest periods, where a game is over within a second,
# some may be lost; none is ever counted twice.
spin_clicks()
{
    local direction=$1 count=$2 window=$3 click x y moves=()
    read_client_geometry "$window" || return 1
    x=$((CLIENT_X + $(scaled 0.92 "$CLIENT_W")))
    y=$((CLIENT_Y + $(scaled 0.7 "$CLIENT_H") + SPIN_HEIGHT / 2))
    case $direction in
    up) x=$((x + SPIN_WIDTH * 3 / 4)) ;;
    down) x=$((x + SPIN_WIDTH / 4)) ;;
    esac
    for click in $(seq "$count"); do
        moves+=(mousemove $((x + (click % 2 ? -6 : 6))) "$y" click 1 sleep 0.04)
    done
    timeout $((count + 5)) xdotool "${moves[@]}"
}

# view_shot WINDOW FILE: the view's part of the client area (its left nine
# tenths) as a PPM; the controls beside it are left out, since GTK fades
# their hover and focus looks in and out on its own.
view_shot()
{
    local whole=$2.whole
    read_client_geometry "$1" || return 1
    shot "$1" "$whole" || return 1
    pnmcut -left 0 -top 0 -width "$(scaled 0.9 "$CLIENT_W")" -height "$CLIENT_H" "$whole" >"$2" 2>/dev/null
}

# picture_still WINDOW SECONDS DIR: whether the view shows the same picture
# SECONDS apart.
picture_still()
{
    view_shot "$1" "$3/still-1.ppm" || return 1
    sleep "$2"
    view_shot "$1" "$3/still-2.ppm" || return 1
    cmp -s "$3/still-1.ppm" "$3/still-2.ppm"
}

# picture_changes_by WINDOW DIR COMMAND...: whether the view's picture
# differs after COMMAND (looked at for up to a second).
picture_changes_by()
{
    local window=$1 dir=$2
    shift 2
    view_shot "$window" "$dir/before.ppm" || return 1
    "$@"
    changed()
    {
        view_shot "$window" "$dir/after.ppm" && ! cmp -s "$dir/before.ppm" "$dir/after.ppm"
    }
    wait_until 1 changed
}

# speed_up COUNT WINDOW: COUNT clicks on the spin button's '+', each made
# with no box up: boxes are answered first, and from the 11th click on
# (below 100 ms a game is soon over) Restart empties the board right before
# the click, so that no game-over box can come up in between and take it.
speed_up()
{
    local count=$1 window=$2 click box x y restart_x restart_y
    read_client_geometry "$window" || return 1
    x=$((CLIENT_X + $(scaled 0.92 "$CLIENT_W") + SPIN_WIDTH * 3 / 4))
    y=$((CLIENT_Y + $(scaled 0.7 "$CLIENT_H") + SPIN_HEIGHT / 2))
    restart_x=$((CLIENT_X + $(scaled 0.92 "$CLIENT_W") + 23))
    restart_y=$((CLIENT_Y + $(scaled 0.4 "$CLIENT_H") + 18))
    for click in $(seq "$count"); do
        for box in $(message_boxes); do
            answer_box "$box"
        done
        if ((click > 10)); then
            xdo mousemove "$restart_x" "$restart_y" click 1 sleep 0.03 \
                mousemove $((x + (click % 2 ? -6 : 6))) "$y" click 1
        else
            xdo mousemove $((x + (click % 2 ? -6 : 6))) "$y" click 1
        fi
        sleep 0.05
    done
}
