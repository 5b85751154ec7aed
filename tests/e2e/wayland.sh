#!/usr/bin/env bash
# Start, play and close in a Wayland session: weston with Xwayland, nested
# in a window of this test's X server, so that the keys xdotool presses on
# that server reach weston's seat as real input. The game starts as a
# desktop starts it, with WAYLAND_DISPLAY and DISPLAY (Xwayland's) both set
# and no GDK_BACKEND, and so runs through Xwayland (the toolkit's OpenGL
# canvas needs X11). The OpenGL report comes up and goes on Return, the
# board is drawn, an arrow key moves the piece, and a close request shows
# the "close!" notice; once it is answered the program ends with status 0.
#
# The program's windows are looked for on Xwayland's display; the screen
# is weston's window on this test's X server, whose pixels are weston's
# output, where Xwayland's coordinates are the output's.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

CLOSE_REQUEST=$(dirname "$SHOT_CENSUS")/close_request
OUTER_DISPLAY=$DISPLAY
OUTPUT_WIDTH=1366
OUTPUT_HEIGHT=768
WESTON_PID=
RUNTIME_DIR=

for tool in weston Xwayland; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps --test installs it)"
done

stop_session()
{
    stop_program
    if [[ -n $WESTON_PID ]]; then
        kill "$WESTON_PID" 2>/dev/null || true
        wait "$WESTON_PID" 2>/dev/null || true
    fi
    [[ -z $RUNTIME_DIR ]] || rm -rf "$RUNTIME_DIR"
}
trap stop_session EXIT

# What this test's X server is asked: input and screenshots.
outer()
{
    DISPLAY=$OUTER_DISPLAY "$@"
}

# Weston wants a runtime directory of its own for its socket; the path of
# a socket must be short, so it is not under the artifacts.
RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/blokka-wayland.XXXXXX")
chmod 700 "$RUNTIME_DIR"
export XDG_RUNTIME_DIR=$RUNTIME_DIR
weston --backend=x11-backend.so --use-pixman --xwayland --no-config --idle-time=0 \
    --socket=wayland-blokka --width=$OUTPUT_WIDTH --height=$OUTPUT_HEIGHT \
    --log="$ARTIFACTS/weston.log" >"$ARTIFACTS/weston.out" 2>&1 &
WESTON_PID=$!
xwayland_display()
{
    kill -0 "$WESTON_PID" 2>/dev/null || { cat "$ARTIFACTS/weston.log" >&2; fail "weston ended"; }
    sed -n 's/.*xserver listening on display \(:[0-9][0-9]*\).*/\1/p' "$ARTIFACTS/weston.log" 2>/dev/null |
        head -1 | grep .
}
wait_until 30 xwayland_display >/dev/null || fail "weston names no Xwayland display within 30 s"
XWAYLAND=$(xwayland_display)
weston_window()
{
    outer xdotool search --class "Weston Compositor" 2>/dev/null | head -1 | grep .
}
wait_until 10 weston_window >/dev/null || fail "no weston window on $OUTER_DISPLAY"
WESTON=$(weston_window)
outer xdotool windowactivate --sync "$WESTON" >/dev/null 2>&1 || true
note "weston on $OUTER_DISPLAY in window $WESTON, Xwayland on $XWAYLAND"

export DISPLAY=$XWAYLAND WAYLAND_DISPLAY=wayland-blokka
unset GDK_BACKEND
start_blokka

# shot_of WINDOW: a shot of weston's output, in SHOT, and WINDOW's client
# area on it in CLIENT_*.
shot_of()
{
    read_client_geometry "$1"
    SHOT_NUMBER=$((SHOT_NUMBER + 1))
    printf -v SHOT '%s/shot-%03d.ppm' "$ARTIFACTS" "$SHOT_NUMBER"
    outer screen_shot "$WESTON" "$SHOT" || fail "cannot take a screenshot of weston's window"
}

# The report lies on weston's output, and is painted there.
info=$(wait_for_window_titled "OpenGl Info" 30)
report_shown()
{
    shot_of "$info"
    ((CLIENT_X >= 0 && CLIENT_Y >= 0 && CLIENT_X + CLIENT_W <= OUTPUT_WIDTH &&
        CLIENT_Y + CLIENT_H <= OUTPUT_HEIGHT)) || return 1
    census "$SHOT" "$CLIENT_X" "$CLIENT_Y" "$CLIENT_W" "$CLIENT_H"
    ((CENSUS[light] * 2 > CLIENT_W * CLIENT_H))
}
wait_until 10 report_shown ||
    fail "the OpenGL report (${CLIENT_W}x$CLIENT_H at $CLIENT_X,$CLIENT_Y) is not painted within weston's ${OUTPUT_WIDTH}x$OUTPUT_HEIGHT output (see $SHOT)"
note "the OpenGL report is up on weston's output, ${CLIENT_W}x$CLIENT_H at $CLIENT_X,$CLIENT_Y"
answer_on_return()
{
    outer xdotool key Return
    wait_until 3 window_gone "$1"
}
wait_until 10 answer_on_return "$info" || fail "the OpenGL report does not go away on Return"

MAIN=$(wait_for_window_titled Blokka 15)
wait_until 10 layout_done "$MAIN" || fail "the view never takes 9/10 of the client width"
view_width=$(scaled 0.9 "$CLIENT_W")

# The board as start-up.sh knows it, in the view's part of the output.
read_view()
{
    shot_of "$MAIN"
    census "$SHOT" "$CLIENT_X" "$CLIENT_Y" "$view_width" "$CLIENT_H"
}
board_drawn()
{
    read_view
    ((CENSUS[panel] > 20000 && CENSUS[outline] > 5000 && CENSUS[backdrop] > 20000 && CENSUS[solid] > 200))
}
wait_until 10 board_drawn ||
    fail "no board with a piece: backdrop ${CENSUS[backdrop]}, panel ${CENSUS[panel]}, outline ${CENSUS[outline]}, cubes ${CENSUS[solid]} (see $SHOT)"
read -r board_left _ board_right _ <<<"${CENSUS_BOX[panel]}"
cell=$(((board_right - board_left) * 10 / 152))
note "the board is drawn at ${CENSUS_BOX[panel]}, cells $cell pixels wide"

# Left moves the piece a column; the clock may lower it meanwhile, so only
# its columns tell.
read -r start_left _ start_right _ <<<"${CENSUS_BOX[solid]}"
near()
{
    (($1 - $2 <= 3 && $2 - $1 <= 3))
}
moved_left()
{
    read_view
    local left right
    read -r left _ right _ <<<"${CENSUS_BOX[solid]}"
    near "$left" $((start_left - cell)) && near "$right" $((start_right - cell))
}
outer xdotool key Left
wait_until 3 moved_left || fail "after Left the piece spans ${CENSUS_BOX[solid]}, not from $((start_left - cell)) to $((start_right - cell))"
note "Left moves the piece one column, to ${CENSUS_BOX[solid]}"

"$CLOSE_REQUEST" "$MAIN" || fail "cannot send the main window a close request"
box=$(wait_for_new_box 10)
[[ -z $(window_title "$box") ]] || fail "the close notice has the title \"$(window_title "$box")\""
main_window >/dev/null || fail "the main window went before the notice was answered"
note "the close notice is up"
wait_until 10 answer_on_return "$box" || fail "the close notice does not go away on Return"
ends_by_itself 10 "the notice was answered"
