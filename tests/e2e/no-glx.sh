#!/usr/bin/env bash
# On an X server without OpenGL (GLX) the program still starts: it reports
# an empty OpenGL description, says "No context!" once (not once per render
# tick), keeps running without a view, and closes cleanly.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

xdpyinfo | grep -q GLX && fail "this X server offers GLX; the test needs one without"

start_blokka
info=$(wait_for_window_titled "OpenGl Info" 30)
read_client_geometry "$info"
# With OpenGL the report lists the implementation's extensions and runs far
# taller than the screen; with empty strings it is a small box.
((CLIENT_H < 400)) || fail "the OpenGL report is ${CLIENT_H} pixels high: not the empty one"
note "the empty OpenGL report is up (${CLIENT_W}x${CLIENT_H})"

# The render clock already runs while the report is open, and its first
# tick finds no context: that report comes on top of the first one, and
# then no more, however many ticks go by.
untitled_boxes()
{
    local box
    for box in $(message_boxes); do
        [[ -n $(window_title "$box") ]] || echo "$box"
    done
}
no_context=$(wait_for_new_box 10 "$info")
[[ -z $(window_title "$no_context") ]] || fail "a box titled \"$(window_title "$no_context")\" came up"
at_most_one_report()
{
    local count
    count=$(untitled_boxes | wc -l)
    ((count <= 1)) || fail "$count \"No context!\" boxes are up: $(describe_windows)"
    program_running || fail "the program ended"
}
watch_boxes_for()
{
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        at_most_one_report
        sleep 0.1
    done
}
watch_boxes_for 3
note "one \"No context!\" box over the report, and no more"

answer_box "$no_context"
watch_boxes_for 2
[[ -z $(untitled_boxes) ]] || fail "another \"No context!\" box came after the first was answered"
answer_box "$info"

MAIN=$(wait_for_window_titled Blokka 15)
wait_until 10 frame_as_asked "$MAIN" || fail "outer frame at ${FRAME:-unknown}, not at 10,10 1254x710"
watch_boxes_for 3
[[ -z $(message_boxes) ]] || fail "boxes came up after start-up: $(describe_windows)"
note "the main window is up and runs on without a view, with no further box"

close_program
note "closed with status 0"
