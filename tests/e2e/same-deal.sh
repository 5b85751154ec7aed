#!/usr/bin/env bash
# Every run of the program deals the same pieces. Two runs, one after the
# other, get the same input: the clock slowed down until it no longer moves
# anything, then the same keys that send each piece left, nowhere or right
# and drop it. After every drop the view shows the pieces dropped so far
# and the next one waiting at the top, and that picture must be the same in
# both runs. Only the order of the deal decides it: the clock's ticks before
# the slow-down lower the first piece, but the first drop puts it in the
# same place however far it had come.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

SLOW_DOWNS=25 # 800 ms lengthened 25 times by a fifth: more than a minute a row
DROPS=9
# Three stacks side by side, so that nine pieces fit without a game over.
MOVES=("Left Left Left Left Left" "" "Right Right Right Right Right")

# view_picture FILE: the view's part of a new screenshot.
view_picture()
{
    shot "$MAIN"
    pamcut -left 0 -top 0 -width "$VIEW_WIDTH" -height "$CLIENT_H" "$SHOT" >"$1" 2>/dev/null ||
        fail "cannot cut the view out of $SHOT"
    rm -f "$SHOT"
}

# picture_settled BEFORE AFTER: whether the view shows something other
# than BEFORE and holds still, two pictures a fifth of a second apart
# alike; the picture is left in AFTER.
picture_settled()
{
    local before=$1 after=$2
    view_picture "$after"
    sleep 0.2
    view_picture "$ARTIFACTS/again.ppm"
    cmp -s "$after" "$ARTIFACTS/again.ppm" && ! cmp -s "$after" "$before"
}

# The spin button's "-", the left half of its two arrows side by side,
# found on the screen as speed-to-game-over.sh finds its "+".
click_slow_down()
{
    local spin_x spin_y left top right bottom click
    spin_x=$(scaled 0.92 "$CLIENT_W")
    spin_y=$(scaled 0.7 "$CLIENT_H")
    shot "$MAIN"
    census "$SHOT" "$spin_x" "$spin_y" "$((CLIENT_W - spin_x))" 60
    rm -f "$SHOT"
    read -r left top right bottom <<<"${CENSUS_BOX[ink]}"
    ((right - left > 40)) || fail "no spin button with two arrows at ($spin_x, $spin_y): ${CENSUS_BOX[ink]}"
    local minus_x=$((CLIENT_X + left + (right - left) / 4))
    local minus_y=$((CLIENT_Y + (top + bottom) / 2))
    # A few pixels apart, clicks close together in time are no double click.
    for ((click = 0; click < SLOW_DOWNS; click++)); do
        xdotool mousemove $((minus_x + (click % 2) * 6 - 3)) "$minus_y" click 1
        sleep 0.15
    done
    xdotool mousemove "$CLIENT_X" "$CLIENT_Y"
}

# play RUN: one run of the program, its pictures left in RUN-N.ppm.
play()
{
    local run=$1 drop keys previous=$ARTIFACTS/none.ppm
    start_and_open_main_window
    read_client_geometry "$MAIN"
    VIEW_WIDTH=$(scaled 0.9 "$CLIENT_W")
    GEOMETRY[$run]="${CLIENT_W}x$CLIENT_H"
    click_slow_down
    for ((drop = 1; drop <= DROPS; drop++)); do
        keys="${MOVES[(drop - 1) % 3]} Down"
        # shellcheck disable=SC2086 # one key name a word
        xdotool key --delay 40 $keys
        wait_until 10 picture_settled "$previous" "$ARTIFACTS/$run-$drop.ppm" ||
            fail "run $run: the view does not settle on a new picture after drop $drop ($keys)"
        previous=$ARTIFACTS/$run-$drop.ppm
    done
    note "run $run: $DROPS pieces dropped, client area ${GEOMETRY[$run]}"
    close_program
}

declare -A GEOMETRY
play first
play second
[[ ${GEOMETRY[first]} == "${GEOMETRY[second]}" ]] ||
    fail "the two runs have client areas of ${GEOMETRY[first]} and ${GEOMETRY[second]}"

for ((drop = 1; drop <= DROPS; drop++)); do
    cmp -s "$ARTIFACTS/first-$drop.ppm" "$ARTIFACTS/second-$drop.ppm" ||
        fail "after drop $drop the two runs show different pieces (first-$drop.ppm, second-$drop.ppm)"
done
note "both runs deal the same $((DROPS + 1)) pieces"
