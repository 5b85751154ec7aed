# shellcheck shell=bash
# What the scripts that drive the real program from outside share: the
# program's process (PROGRAM_PID) and its windows, their titles and
# geometry, the message boxes among them and how a player answers them,
# screenshots, and the close request with the exit status it ends in.
#
# Every wait polls with a time limit; nothing here waits on a fixed sleep
# for something to happen.

source "$(dirname "${BASH_SOURCE[0]}")/basics.sh"

PROGRAM_PID=
EXIT_STATUS=
CLOSE_REQUESTS=0
SHOT_NUMBER=0

# xdotool with a time limit: some of its waits never end when the window
# goes away meanwhile.
xdo()
{
    timeout 5 xdotool "$@"
}

# Leaves no program behind, whatever way the script ends.
stop_program()
{
    if [[ -n $PROGRAM_PID ]] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill "$PROGRAM_PID" 2>/dev/null || true
        wait "$PROGRAM_PID" 2>/dev/null || true
    fi
    PROGRAM_PID=
}

# start_program BINARY LOG: runs the program in the background.
start_program()
{
    "$1" >"$2" 2>&1 &
    PROGRAM_PID=$!
}

program_running()
{
    kill -0 "$PROGRAM_PID" 2>/dev/null
}

# The program's mapped windows, one id a line. A search that meets a
# window going away ends with an X error half-way; it is made again.
program_windows()
{
    local out
    for _ in 1 2 3 4 5; do
        out=$(xdo search --onlyvisible --pid "$PROGRAM_PID" 2>&1) || true
        if [[ $out != *"X Error"* ]]; then
            grep -E '^[0-9]+$' <<<"$out" || true
            return 0
        fi
        sleep 0.05
    done
}

window_title()
{
    xdo getwindowname "$1" 2>/dev/null || true
}

describe_windows()
{
    local id out=
    for id in $(program_windows); do
        out+="$id \"$(window_title "$id")\"; "
    done
    echo "${out:-none}"
}

# The program's window on the screen titled exactly TITLE.
window_titled()
{
    local id
    for id in $(program_windows); do
        if [[ $(window_title "$id") == "$1" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

main_window()
{
    window_titled Blokka
}

# The program's mapped windows other than the main window (MAIN, once
# known: a search by title can miss it while another window goes away).
message_boxes()
{
    local main id
    main=${MAIN:-$(main_window || true)}
    for id in $(program_windows); do
        [[ $id == "$main" ]] || echo "$id"
    done
}

box_count()
{
    message_boxes | wc -l
}

window_gone()
{
    ! program_windows | grep -qx "$1"
}

# screen_shot WINDOW FILE: what the screen shows where the window's client
# area lies, as a binary PPM with 8-bit samples: a crop of the root
# window, with black for any part that lies off the screen. Another window
# over this one (a message box over the main window) is in the picture as
# it is on the screen. (xwd, with -id and with -root alike, reads a screen
# of several visuals window by window, and GTK gives its windows an OpenGL
# visual of their own: where one window covers another of a different
# visual, xwd gives black, not what is shown.) The cursor is not in it.
screen_shot()
{
    local info x y width height
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    # -extent's offset is where the crop starts, signed: "-10" is 10
    # pixels left of the screen's edge.
    import -silent -window root miff:- 2>/dev/null |
        convert - -background black -extent "${width}x${height}$(signed "$x")$(signed "$y")" \
            -depth 8 "ppm:$2" 2>/dev/null && [[ -s $2 ]]
}

signed()
{
    if (($1 < 0)); then echo "$1"; else echo "+$1"; fi
}

# shot WINDOW: a screenshot of the window's client area as it is on the
# screen (screen_shot), into a new file of SHOT_DIR whose name it leaves in
# SHOT.
shot()
{
    SHOT_NUMBER=$((SHOT_NUMBER + 1))
    printf -v SHOT '%s/shot-%03d.ppm' "${SHOT_DIR:?}" "$SHOT_NUMBER"
    screen_shot "$1" "$SHOT" || fail "cannot take a screenshot of $1"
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

# press_ok BOX: what a player does to answer a message box: brings it to
# the front and presses Return, which its OK button takes. Nothing waits
# for the box to go: one under another modal box goes only after that one.
press_ok()
{
    xdo windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdo key Return || true
}

# answer_box BOX: press_ok until the box has gone, or fails. Tried again if
# the box is still there, since activation can lose a race with the window
# manager.
answer_box()
{
    local box=$1
    for _ in 1 2 3; do
        press_ok "$box"
        if wait_until 3 window_gone "$box"; then
            return 0
        fi
    done
    fail "the message box $box ($(window_title "$box")) does not go away on Return"
}

# Answers every box that is up now (press_ok).
answer_boxes()
{
    local box
    for box in $(message_boxes); do
        press_ok "$box"
    done
}

# Client area of a window: sets CLIENT_X CLIENT_Y (on the screen),
# CLIENT_W CLIENT_H.
read_client_geometry()
{
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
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
    read_client_geometry "$1" || return 1
    local extents left right top bottom
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    [[ -n $extents ]] || return 1
    IFS=, read -r left right top bottom <<<"$extents"
    # shellcheck disable=SC2034 # read by the scripts
    FRAME="$((CLIENT_X - left)),$((CLIENT_Y - top)) $((CLIENT_W + left + right))x$((CLIENT_H + top + bottom))"
}

# The OpenGL view is the one child X window of the frame's client area that
# has a size of its own (GTK draws the other controls into the frame).
# Prints "WIDTH HEIGHT X Y" of the largest child.
view_geometry()
{
    xwininfo -children -id "$1" 2>/dev/null |
        awk '/^ +0x[0-9a-f]+ / {
                 if (match($0, /[0-9]+x[0-9]+[+-][0-9-]+[+-][0-9-]+ /)) {
                     g = substr($0, RSTART, RLENGTH - 1)
                     split(g, p, /[x+]/)
                     if (p[1] * p[2] > best) { best = p[1] * p[2]; out = p[1] " " p[2] " " p[3] " " p[4] }
                 }
             }
             END { if (out != "") print out }'
}

# "WIDTH HEIGHT" of the view.
view_size()
{
    local width height
    read -r width height _ < <(view_geometry "$1") || return 0
    echo "$width $height"
}

# Whether the view takes 9/10 of the client width and its full height.
layout_done()
{
    read_client_geometry "$1" || return 1
    [[ $(view_size "$1") == "$(scaled 0.9 "$CLIENT_W") $CLIENT_H" ]]
}

# open_main_window BINARY LOG: starts the program, answers the OpenGL
# report and waits until the main window is on the screen with its first
# layout made. Sets MAIN, NORMAL_W and NORMAL_H (its first client size).
open_main_window()
{
    start_program "$1" "$2"
    local info
    info=$(wait_for_window_titled "OpenGl Info" 60)
    answer_box "$info"
    MAIN=$(wait_for_window_titled Blokka 30)
    wait_until 15 layout_done "$MAIN" || fail "the view never takes 9/10 of the client width"
    # shellcheck disable=SC2034 # read by the scripts
    NORMAL_W=$CLIENT_W NORMAL_H=$CLIENT_H
    xdo windowactivate --sync "$MAIN" >/dev/null 2>&1 || true
}

# The program has ended (or is about to): sets EXIT_STATUS and fails unless
# it is 0.
expect_status_0()
{
    EXIT_STATUS=0
    wait "$PROGRAM_PID" || EXIT_STATUS=$?
    PROGRAM_PID=
    ((EXIT_STATUS == 0)) || fail "the program ended with status $EXIT_STATUS"
}

# ends_by_itself SECONDS AFTER_WHAT: waits for the program to end on its own
# and fails unless it does within SECONDS with status 0.
ends_by_itself()
{
    wait_until "$1" eval '! program_running' || fail "the program is still running $1 s after $2"
    expect_status_0
    note "the program ended with status 0"
}

# close_program [AGAIN_AFTER]: sends the main window a close request as the
# window manager's close box does, answers every box that comes up (the
# "close!" notice, and any game over meanwhile) and waits for the program to
# end. While a box is up the toolkit keeps the frame disabled and drops a
# close request to it; with AGAIN_AFTER (seconds) the request is made again
# once no box has been up that long since the last one. Sets CLOSE_REQUESTS
# and EXIT_STATUS; fails unless the program ends with status 0.
# shellcheck disable=SC2120 # AGAIN_AFTER is optional
close_program()
{
    local again_after=${1:-} deadline=$((SECONDS + 30)) next_request=$SECONDS
    CLOSE_REQUESTS=0
    while program_running && ((SECONDS < deadline)); do
        if ((SECONDS >= next_request)) && { ((CLOSE_REQUESTS == 0)) || [[ -n $again_after ]]; } &&
            (($(box_count) == 0)); then
            wmctrl -F -c Blokka || [[ -n $again_after ]] || fail "wmctrl cannot ask the window Blokka to close"
            CLOSE_REQUESTS=$((CLOSE_REQUESTS + 1))
            next_request=$((SECONDS + ${again_after:-0}))
            sleep 0.3
        fi
        answer_boxes
        sleep 0.1
    done
    program_running && fail "the program is still running 30 s after the first close request"
    expect_status_0
}
