#!/usr/bin/env bash
# Clicks on the spin button's up arrow speed the game up; left alone, the
# pieces pile up until one finds no room: the game-over box comes up over
# an emptied board, and once it is answered play goes on in the same window.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

SPEED_UPS=16 # 800 ms shortened 16 times by a fifth: 20 ms a row

start_and_open_main_window
read_client_geometry "$MAIN"

# The spin button stands at 92 % of the client width and 70 % of its
# height. GTK draws it with its two arrows side by side, [-][+], at its own
# natural size, so its extent is read off the screen: the pixels drawn on
# the light background there. The "+" is the middle of the right half.
spin_x=$(scaled 0.92 "$CLIENT_W")
spin_y=$(scaled 0.7 "$CLIENT_H")
shot "$MAIN"
census "$SHOT" "$spin_x" "$spin_y" "$((CLIENT_W - spin_x))" 60
read -r left top right bottom <<<"${CENSUS_BOX[ink]}"
((left >= spin_x && left <= spin_x + 2 && top >= spin_y && top <= spin_y + 2)) ||
    fail "no spin button drawn at ($spin_x, $spin_y): what is there spans ${CENSUS_BOX[ink]}"
((right - left > 40)) || fail "the spin button (${CENSUS_BOX[ink]}) is too narrow to hold two arrows"
plus_x=$((CLIENT_X + left + (right - left) * 3 / 4))
plus_y=$((CLIENT_Y + (top + bottom) / 2))
note "spin button at ${CENSUS_BOX[ink]} in the client area; clicking its \"+\" at ($plus_x, $plus_y)"

# Clicks close together in time and place would make a double click; a
# few pixels apart they are single clicks, one step each.
for ((click = 0; click < SPEED_UPS; click++)); do
    xdotool mousemove $((plus_x + (click % 2) * 6 - 3)) "$plus_y" click 1
    sleep 0.15
done
xdotool mousemove "$CLIENT_X" "$CLIENT_Y"

# At 800 ms a row the first game would last many minutes; at 20 ms the
# pile reaches the top within seconds.
box=$(wait_for_new_box 90)
[[ -z $(window_title "$box") ]] || fail "the game-over box has the title \"$(window_title "$box")\""
note "a game-over box is up after $SECONDS s"

# The box is shown after the board was emptied, so below it, at the bottom
# of the board, no cube is left.
view_width=$(scaled 0.9 "$CLIENT_W")
band=$((CLIENT_H / 6))
shot "$MAIN"
census "$SHOT" 0 $((CLIENT_H - band)) "$view_width" "$band"
((CENSUS[solid] == 0)) || fail "cubes are left at the bottom of the board behind the game-over box"
((CENSUS[panel] > 0)) || fail "no board at the bottom of the view behind the game-over box"

answer_box "$box"
main_window >/dev/null || fail "the main window went with the game-over box"
program_running || fail "the program ended with the game"

# Play goes on at the speed reached: pieces reach the bottom again.
pieces_land()
{
    shot "$MAIN"
    census "$SHOT" 0 $((CLIENT_H - band)) "$view_width" "$band"
    ((CENSUS[solid] > 0))
}
wait_until 20 pieces_land || fail "no piece reaches the bottom of the board after the game over"
note "play goes on: pieces land on the new board"

close_program
note "closed with status 0"
