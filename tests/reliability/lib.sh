# shellcheck shell=bash
# What the reliability scripts share beyond tests/lib/: their X session
# (start_x_session) taken down with the program when the script ends, and
# the moves a player makes on the controls (clicks on the spin button and
# Restart, speed-ups), the board's pixels and the view's pictures compared,
# memory figures.
#
# The server takes the first free display (Xvfb -displayfd) unless
# RELIABILITY_DISPLAY names one (":93"), for machines where display numbers
# are handed out.

RELIABILITY_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOURCE_DIR=$(cd "$RELIABILITY_DIR/../.." && pwd)
source "$SOURCE_DIR/tests/lib/program-windows.sh"
source "$SOURCE_DIR/tests/lib/x-session.sh"

# The session goes when the script ends, however it ends.
take_everything_down()
{
    stop_program
    stop_x_session
}
trap take_everything_down EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

need_tools xdotool
X_SESSION_DISPLAY=${RELIABILITY_DISPLAY:-}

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
    screen_shot "$1" "$file" || return 1
    (($(pnmcut -left "$((x > 4 ? x - 4 : 0))" -top "$((y > 4 ? y - 4 : 0))" -width 80 -height 46 "$file" 2>/dev/null |
        pamdepth 255 2>/dev/null | pnmnoraw 2>/dev/null |
        awk 'NR > 3 { for (i = 1; i + 2 <= NF; i += 3) if ($(i + 2) > $i + 60) n++ } END { print n + 0 }') > 50))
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
    screen_shot "$1" "$whole" || return 1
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
    wait_until 1 view_differs "$window" "$dir/before.ppm" "$dir/after.ppm"
}

# view_differs WINDOW BEFORE AFTER: takes the view's picture into AFTER;
# whether it differs from BEFORE.
view_differs()
{
    view_shot "$1" "$3" && ! cmp -s "$2" "$3"
}

# speed_up COUNT WINDOW: COUNT clicks on the spin button's '+', each made
# with no box up: boxes are answered first, and from the 11th click on
# (below 100 ms a game is soon over) Restart empties the board right before
# the click, so that no game-over box can come up in between and take it.
speed_up()
{
    local count=$1 window=$2 click x y restart_x restart_y
    read_client_geometry "$window" || return 1
    x=$((CLIENT_X + $(scaled 0.92 "$CLIENT_W") + SPIN_WIDTH * 3 / 4))
    y=$((CLIENT_Y + $(scaled 0.7 "$CLIENT_H") + SPIN_HEIGHT / 2))
    restart_x=$((CLIENT_X + $(scaled 0.92 "$CLIENT_W") + 23))
    restart_y=$((CLIENT_Y + $(scaled 0.4 "$CLIENT_H") + 18))
    for click in $(seq "$count"); do
        answer_boxes
        if ((click > 10)); then
            xdo mousemove "$restart_x" "$restart_y" click 1 sleep 0.03 \
                mousemove $((x + (click % 2 ? -6 : 6))) "$y" click 1
        else
            xdo mousemove $((x + (click % 2 ? -6 : 6))) "$y" click 1
        fi
        sleep 0.05
    done
}
