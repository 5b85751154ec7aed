#!/usr/bin/env bash
# Start-up as a player sees it: first the OpenGL report, answered from
# outside, then the main window "Blokka" with its outer frame at (10, 10)
# and 1254 x 710, showing the board and the falling piece.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_blokka

# The frame is built hidden and only shown after the report, so nothing of
# the program but the report is on the screen until it is answered; above
# all no window with the frame's first title, "Opengl".
never_titled_opengl()
{
    ! window_titled Opengl >/dev/null
}
report_shown()
{
    never_titled_opengl || fail "a window titled \"Opengl\" is on the screen"
    window_titled "OpenGl Info" >/dev/null
}
wait_until 30 report_shown || fail "no \"OpenGl Info\" box within 30 s (windows: $(describe_windows))"
info=$(window_titled "OpenGl Info")
[[ $(program_windows) == "$info" ]] ||
    fail "besides the report, the program shows: $(describe_windows)"
note "the OpenGL report is up, alone"

answer_box "$info"
MAIN=$(wait_for_window_titled Blokka 15)
never_titled_opengl || fail "a window titled \"Opengl\" is on the screen"
note "the main window is up"

wait_until 10 frame_as_asked "$MAIN" || fail "outer frame at ${FRAME:-unknown}, not at 10,10 1254x710"
note "outer frame 10,10 1254x710 (client area ${CLIENT_W}x${CLIENT_H} at $CLIENT_X,$CLIENT_Y)"

wait_until 10 layout_done "$MAIN" || fail "the view does not take 9/10 of the client width"
view_width=$(scaled 0.9 "$CLIENT_W")

# The board: a dark panel with grey cell outlines in the middle of a black
# view, and the piece's coloured cubes on it; beside the view the toolkit's
# light background with the controls.
board_drawn()
{
    shot "$MAIN"
    census "$SHOT" 0 0 "$view_width" "$CLIENT_H"
    ((CENSUS[panel] > 20000 && CENSUS[outline] > 5000 && CENSUS[backdrop] > 20000 && CENSUS[solid] > 200))
}
wait_until 10 board_drawn ||
    fail "no board with a piece: backdrop ${CENSUS[backdrop]}, panel ${CENSUS[panel]}, outline ${CENSUS[outline]}, cubes ${CENSUS[solid]}"
read -r panel_left _ panel_right _ <<<"${CENSUS_BOX[panel]}"
read -r solid_left _ solid_right _ <<<"${CENSUS_BOX[solid]}"
((solid_left >= panel_left && solid_right <= panel_right)) ||
    fail "the piece (${CENSUS_BOX[solid]}) is not on the board (${CENSUS_BOX[panel]})"
note "board ${CENSUS_BOX[panel]} with ${CENSUS[outline]} outline pixels, piece ${CENSUS_BOX[solid]}"

# (The controls' text has greys of its own, so only black and colour tell
# the view's pixels apart there.)
shot "$MAIN"
census "$SHOT" "$view_width" 0 "$((CLIENT_W - view_width))" "$CLIENT_H"
((CENSUS[backdrop] == 0 && CENSUS[colour] == 0)) ||
    fail "the view spills past 9/10 of the width: backdrop ${CENSUS[backdrop]}, colour ${CENSUS[colour]}"
((CENSUS[light] > (CLIENT_W - view_width) * CLIENT_H / 2)) || fail "no light toolkit background beside the view"

close_program
note "closed"
