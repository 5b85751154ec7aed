#!/usr/bin/env bash
# The arrow keys, pressed on the keyboard of the X server, steer the piece
# as the screenshots show: left and right move it a column (not through the
# wall), up turns it, down drops it to the bottom, where it stays while the
# next piece comes in at the top.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_and_open_main_window
read_client_geometry "$MAIN"
view_width=$(scaled 0.9 "$CLIENT_W")

# Sets PIECE_* from the cubes in the view. Until the first drop the board
# is empty, so every cube face on the screen is the falling piece's.
read_piece()
{
    shot "$MAIN"
    census "$SHOT" 0 0 "$view_width" "$CLIENT_H"
    read -r PIECE_LEFT PIECE_TOP PIECE_RIGHT PIECE_BOTTOM <<<"${CENSUS_BOX[solid]}"
    PIECE_WIDTH=$((PIECE_RIGHT - PIECE_LEFT))
    PIECE_HEIGHT=$((PIECE_BOTTOM - PIECE_TOP))
}

read_piece
((CENSUS[solid] > 0)) || fail "no piece in the view"
read -r board_left _ board_right _ <<<"${CENSUS_BOX[panel]}"
# The panel reaches 0.6 of a cell past the 15 columns on either side.
cell=$(((board_right - board_left) * 10 / 152))
((PIECE_WIDTH < 4 * cell && PIECE_HEIGHT < 4 * cell)) ||
    fail "more than one piece on the board at the start: cubes span ${CENSUS_BOX[solid]}"
((PIECE_BOTTOM < CLIENT_H / 2)) || fail "the piece (${CENSUS_BOX[solid]}) is already low on the board"
note "piece at ${CENSUS_BOX[solid]}, cells $cell pixels wide"

# The gravity step may move the piece down a row at any time, so moves are
# told by the piece's columns alone and turns by its outline.
near()
{
    (($1 - $2 <= 3 && $2 - $1 <= 3))
}
piece_shifted_by()
{
    read_piece
    near "$PIECE_LEFT" $((start_left + $1)) && near "$PIECE_RIGHT" $((start_right + $1))
}
expect_columns()
{
    local keys=$1 cells=$2
    start_left=$PIECE_LEFT
    start_right=$PIECE_RIGHT
    # shellcheck disable=SC2086 # one key name a word
    xdotool key --delay 40 $keys
    wait_until 3 piece_shifted_by $((cells * cell)) ||
        fail "after $keys the piece spans $PIECE_LEFT..$PIECE_RIGHT, not $((start_left + cells * cell))..$((start_right + cells * cell))"
    note "$keys: the piece moves $cells column(s), to $PIECE_LEFT..$PIECE_RIGHT"
}

expect_columns Left -1
expect_columns "Right Right" 2

before="$PIECE_LEFT $PIECE_WIDTH $PIECE_HEIGHT"
piece_turned()
{
    read_piece
    [[ "$PIECE_LEFT $PIECE_WIDTH $PIECE_HEIGHT" != "$before" ]]
}
xdotool key Up
wait_until 3 piece_turned || fail "Up leaves the piece as it was ($before)"
note "Up: the piece turns, now ${PIECE_WIDTH}x$PIECE_HEIGHT from column pixel $PIECE_LEFT"

# Against the left wall: once there, a further Left changes nothing, and
# the piece stays on the board.
xdotool key --delay 40 Left Left Left Left Left Left Left Left Left Left
piece_settled_left()
{
    read_piece
    local left=$PIECE_LEFT
    sleep 0.3
    read_piece
    ((PIECE_LEFT == left))
}
wait_until 5 piece_settled_left || fail "the piece keeps moving after the Left presses"
at_wall=$PIECE_LEFT
((at_wall >= board_left && at_wall - board_left < cell)) ||
    fail "the piece stops at $at_wall, not in the first column (board from $board_left)"
xdotool key Left
sleep 0.3
read_piece
((PIECE_LEFT == at_wall)) || fail "Left at the wall moves the piece from $at_wall to $PIECE_LEFT"
note "Left at the wall: the piece stays in the first column"

# Down drops the piece onto the floor, and the next one enters at the top.
band=$((CLIENT_H / 6))
dropped()
{
    shot "$MAIN"
    census "$SHOT" 0 $((CLIENT_H - band)) "$view_width" "$band"
    ((CENSUS[solid] > 0)) || return 1
    census "$SHOT" 0 0 "$view_width" $((CLIENT_H / 2))
    ((CENSUS[solid] > 0))
}
xdotool key Down
wait_until 3 dropped || fail "after Down no piece lies at the bottom with a new one at the top"
note "Down: the piece lies on the floor, a new one is at the top"

close_program
note "closed with status 0"
