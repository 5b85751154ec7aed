#!/usr/bin/env bash
# A close request as the window manager sends it (its close box): the
# program shows its "close!" notice, keeps playing behind it, and once the
# notice is answered the window goes and the process ends with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_and_open_main_window

wmctrl -F -c Blokka || fail "wmctrl cannot ask the window Blokka to close"
# The notice's caption is the toolkit's default, "Message", which GTK
# shows as no title at all: it is known only as the program's new window.
box=$(wait_for_new_box 10)
[[ -z $(window_title "$box") ]] || fail "the close notice has the title \"$(window_title "$box")\""
[[ $(box_count) -eq 1 ]] || fail "more than the one notice is up: $(describe_windows)"
main_window >/dev/null || fail "the main window went before the notice was answered"
note "the untitled close notice is up, the main window still there"

# The clocks run on behind the notice: the piece falls a row every 800 ms,
# so the view is seen to change within a few seconds.
shot "$MAIN"
first=$SHOT
view_changes()
{
    shot "$MAIN"
    ! cmp -s "$first" "$SHOT"
}
wait_until 5 view_changes || fail "the view stands still while the close notice is up"
note "the game goes on behind the notice"

answer_box "$box"
ends_by_itself 10 "the notice was answered"
