#!/usr/bin/env bash
# Every box the program shows, on a common laptop's screen (ctest gives this
# test a 1366 x 768 one): the OpenGL report at start-up, a game-over report
# reached by hard drops and the "close!" notice each lie wholly within the
# work area and are painted, as the screen shows them (a box over the main
# window included). A mouse click on the report's OK button closes it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The work area the window manager gives windows: "X Y WIDTH HEIGHT".
work_area()
{
    xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ' ' | cut -d, -f1-4 | tr , ' '
}
read -r AREA_X AREA_Y AREA_W AREA_H <<<"$(work_area)"
[[ -n $AREA_H ]] || fail "the window manager announces no work area"
note "work area ${AREA_W}x$AREA_H at $AREA_X,$AREA_Y"

# Whether the box, with the frame the window manager puts around it, lies
# wholly within the work area; FRAME says where it is.
on_screen()
{
    frame_geometry "$1" || return 1
    local x y width height
    IFS=', x' read -r x y width height <<<"$FRAME"
    ((x >= AREA_X && y >= AREA_Y && x + width <= AREA_X + AREA_W && y + height <= AREA_Y + AREA_H))
}

# Whether the box's client area, as the screen shows it, is painted as the
# toolkit paints a box: mostly its light background, with some dark text,
# and little black. Sets PAINT to what the shot holds.
painted()
{
    read_client_geometry "$1"
    shot "$1"
    census "$SHOT"
    local area=$((CLIENT_W * CLIENT_H)) dark=$((CENSUS[backdrop] + CENSUS[panel] + CENSUS[outline]))
    PAINT="light ${CENSUS[light]}, dark $dark (black ${CENSUS[backdrop]}) of $area pixels"
    ((CENSUS[light] * 2 > area && dark > 50 && CENSUS[backdrop] * 10 < area))
}

# check_box BOX NAME: fails unless the box comes to lie within the work area
# and to be painted.
check_box()
{
    wait_until 10 on_screen "$1" ||
        fail "the $2 (frame ${FRAME:-unknown}) does not lie within the work area ${AREA_W}x$AREA_H at $AREA_X,$AREA_Y"
    wait_until 10 painted "$1" || fail "the $2 is not painted as a box: $PAINT (see $SHOT)"
    note "the $2 lies at $FRAME, painted: $PAINT"
}

start_blokka
info=$(wait_for_window_titled "OpenGl Info" 30)
check_box "$info" "OpenGL report"

# The OK button is what the toolkit draws lowest in the box: the last band
# of rows with ink, below the text area.
shot "$info"
read -r _ ok_top ok_bottom ok_left ok_right < <("$SHOT_CENSUS" --bands "$SHOT" | tail -1)
[[ -n ${ok_right:-} ]] || fail "nothing drawn in the OpenGL report (see $SHOT)"
((ok_bottom - ok_top >= 15 && ok_right - ok_left >= 30 && ok_bottom < CLIENT_H)) ||
    fail "no button at the foot of the OpenGL report: the lowest drawing spans $ok_left,$ok_top to $ok_right,$ok_bottom (see $SHOT)"
read_client_geometry "$info"
ok_x=$((CLIENT_X + (ok_left + ok_right) / 2))
ok_y=$((CLIENT_Y + (ok_top + ok_bottom) / 2))
note "clicking the OK button at ($ok_x, $ok_y)"
xdotool mousemove "$ok_x" "$ok_y" click 1
wait_until 5 window_gone "$info" || fail "a click on OK does not close the OpenGL report"
MAIN=$(wait_for_window_titled Blokka 15)
wait_until 10 layout_done "$MAIN" || fail "the view never takes 9/10 of the client width"
note "the report went on a click on OK; the main window is up"

# Every Down drops the piece to where it rests; the pieces pile up in the
# middle columns until a new one finds no room.
xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1 || true
game_over()
{
    xdotool key Down
    sleep 0.15
    [[ -n $(message_boxes) ]]
}
wait_until 60 game_over || fail "no game-over box after a minute of hard drops"
box=$(wait_for_new_box 5)
note "a game-over box is up"
check_box "$box" "game-over box"
answer_box "$box"

wmctrl -F -c Blokka || fail "wmctrl cannot ask the window Blokka to close"
box=$(wait_for_new_box 10)
check_box "$box" "\"close!\" box"
answer_box "$box"
ends_by_itself 10 "the notice was answered"
