#!/usr/bin/env bash
# The window resized from outside, as a user drags its border: each time the
# view takes the left nine tenths at full height, with the board drawn in
# its middle, and the controls stand in one column at 92 % of the width:
# label at 10 %, Restart at 40 % and the spin button at 70 % of the height.
# The Restart button works where the layout put it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_and_open_main_window

# all_light LEFT TOP WIDTH HEIGHT: nothing but the toolkit's background
# there, in the last screenshot.
all_light()
{
    census "$SHOT" "$@"
    ((CENSUS[ink] == 0))
}

check_layout()
{
    local W=$CLIENT_W H=$CLIENT_H
    local view_width column label_y button_y spin_y
    view_width=$(scaled 0.9 "$W")
    column=$(scaled 0.92 "$W")
    label_y=$(scaled 0.1 "$H")
    button_y=$(scaled 0.4 "$H")
    spin_y=$(scaled 0.7 "$H")
    shot "$MAIN"

    # The view: the board in the middle of it, so the viewport and the
    # projection follow the new size.
    census "$SHOT" 0 0 "$view_width" "$H"
    ((CENSUS[backdrop] > 0 && CENSUS[panel] > 0 && CENSUS[outline] > 0)) || fail "${W}x$H: no board in the view"
    local left top right bottom
    read -r left top right bottom <<<"${CENSUS_BOX[panel]}"
    local middle=$(((left + right) / 2))
    ((middle - view_width / 2 <= view_width / 50 && view_width / 2 - middle <= view_width / 50)) ||
        fail "${W}x$H: the board (${CENSUS_BOX[panel]}) is not in the middle of the view, 0..$((view_width - 1))"

    # Beside the view only the controls: nothing between the view and the
    # column, nothing above the label, and nothing between the controls.
    # (The label may be taller than its text, so the gaps start a little
    # below where the text could end.)
    all_light "$view_width" 0 $((column - view_width)) "$H" ||
        fail "${W}x$H: something stands between the view and the column at $column"
    all_light "$column" 0 $((W - column)) "$label_y" || fail "${W}x$H: something above the label"
    census "$SHOT" "$column" "$label_y" $((W - column)) 40
    ((CENSUS[ink] > 0)) || fail "${W}x$H: no label text at ($column, $label_y)"
    all_light "$column" $((label_y + 40)) $((W - column)) $((button_y - label_y - 40)) ||
        fail "${W}x$H: something between the label and the Restart button"
    census "$SHOT" "$column" "$button_y" 46 37
    ((CENSUS[ink] > 0)) || fail "${W}x$H: no Restart button at ($column, $button_y)"
    all_light "$column" $((button_y + 40)) $((W - column)) $((spin_y - button_y - 40)) ||
        fail "${W}x$H: something between the Restart button and the spin button"
    census "$SHOT" "$column" "$spin_y" $((W - column)) 40
    read -r left top right bottom <<<"${CENSUS_BOX[ink]}"
    ((CENSUS[ink] > 0 && left - column <= 2 && top - spin_y <= 2)) ||
        fail "${W}x$H: the spin button is not at ($column, $spin_y) but spans ${CENSUS_BOX[ink]}"
    all_light "$column" $((spin_y + 42)) $((W - column)) $((H - spin_y - 42)) ||
        fail "${W}x$H: something below the spin button"
    note "${W}x$H: view ${view_width}x$H, controls at x $column, y $label_y, $button_y, $spin_y"
}

label_written()
{
    shot "$MAIN"
    census "$SHOT" "$(scaled 0.92 "$CLIENT_W")" "$(scaled 0.1 "$CLIENT_H")" "$CLIENT_W" 40
    ((CENSUS[ink] > 0))
}

client_is()
{
    read_client_geometry "$MAIN"
    [[ "${CLIENT_W}x$CLIENT_H" == "$1" ]]
}

# The label is empty until the first game tick writes it.
read_client_geometry "$MAIN"
wait_until 5 label_written || fail "the label stays empty"
check_layout
# Smaller, wider and taller than at the start, and back to a small one.
for size in 1000x600 1400x800 700x900 640x400; do
    wmctrl -i -r "$MAIN" -e "0,10,10,${size%x*},${size#*x}"
    wait_until 10 client_is "$size" || fail "the client area is ${CLIENT_W}x$CLIENT_H, not $size"
    wait_until 10 layout_done "$MAIN" || fail "$size: the view is $(view_geometry "$MAIN")"
    check_layout
done

# Restart where the layout put it: a piece dropped to the floor is gone
# after the click, and the keys steer the next piece again at once.
view_width=$(scaled 0.9 "$CLIENT_W")
band=$((CLIENT_H / 6))
floor_cubes()
{
    shot "$MAIN"
    census "$SHOT" 0 $((CLIENT_H - band)) "$view_width" "$band"
    echo "${CENSUS[solid]}"
}
floor_filled()
{
    (($(floor_cubes) > 0))
}
floor_empty()
{
    (($(floor_cubes) == 0))
}
xdotool key Down
wait_until 3 floor_filled || fail "Down leaves no piece on the floor"
xdotool mousemove $((CLIENT_X + $(scaled 0.92 "$CLIENT_W") + 23)) \
    $((CLIENT_Y + $(scaled 0.4 "$CLIENT_H") + 18)) click 1
wait_until 3 floor_empty || fail "a click on Restart leaves the floor as it was"
note "a click on Restart at its place empties the board"

shot "$MAIN"
census "$SHOT" 0 0 "$view_width" "$CLIENT_H"
before=${CENSUS_BOX[solid]}
moved()
{
    shot "$MAIN"
    census "$SHOT" 0 0 "$view_width" "$CLIENT_H"
    [[ ${CENSUS_BOX[solid]%% *} != "${before%% *}" ]]
}
xdotool key Left
wait_until 3 moved || fail "after Restart the Left key does not reach the piece"
note "after Restart the keys steer the piece"

close_program
note "closed with status 0"
