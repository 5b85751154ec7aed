# shellcheck shell=bash
# The one way the tests, the benchmarks, the package check and the
# screenshot start an X server: a virtual one (Xvfb) with openbox managing
# its windows, so that focus, close requests and key presses behave as on a
# desktop.
#
#   start_x_session [--no-glx] [--screen WxH] [XVFB_OPTION...]
#     --no-glx       the server offers no OpenGL (GLX) at all
#     --screen WxH   the screen's size in pixels (1600x1000 unless given)
#   takes the first free display number, or X_SESSION_DISPLAY (":93") if
#   set, for machines where display numbers are handed out;
#   exports DISPLAY and sets X_SERVER_PID, X_WM_PID and X_SCRATCH (a
#   directory of the session's own, with the server's and the window
#   manager's logs).
#   stop_x_session takes both down; the caller runs it when it ends (trap).
#
# The functions need only basics.sh's fail, wait_until and need_tools and the tools
# themselves, so that they can be handed as text to a shell in another root.

source "$(dirname "${BASH_SOURCE[0]}")/basics.sh"

X_SCRATCH=
X_SERVER_PID=
X_WM_PID=

# shellcheck disable=SC2120 # every option is optional
start_x_session()
{
    local screen=1600x1000 display=() options=(-nolisten tcp -noreset)
    [[ -z ${X_SESSION_DISPLAY:-} ]] || display=("$X_SESSION_DISPLAY")
    while (($#)); do
        case $1 in
        --no-glx) options+=(-extension GLX) ;;
        --screen) screen=$2 && shift ;;
        *) options+=("$1") ;;
        esac
        shift
    done
    need_tools Xvfb openbox
    X_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/x-session.XXXXXX")
    # The server writes its display number to the given descriptor once it
    # accepts clients; -displayfd makes it pick a number no one else holds,
    # and it exits if a display asked for is taken, so this never talks to
    # somebody else's server.
    Xvfb "${display[@]}" -displayfd 3 -screen 0 "${screen}x24" "${options[@]}" \
        3>"$X_SCRATCH/display" </dev/null >"$X_SCRATCH/server.log" 2>&1 &
    X_SERVER_PID=$!
    wait_until 30 x_server_ready || { cat "$X_SCRATCH/server.log" >&2; fail "Xvfb gave no display in 30 s"; }
    DISPLAY=:$(head -1 "$X_SCRATCH/display")
    export DISPLAY
    unset WAYLAND_DISPLAY XAUTHORITY
    # An X session manager would try to restore openbox; there is none here.
    # openbox runs its startup command, here one that leaves a file, once it
    # has set itself up whole; it splits the command as a shell would.
    local started
    printf -v started %q "$X_SCRATCH/wm-started"
    openbox --sm-disable --startup "touch $started" </dev/null >"$X_SCRATCH/wm.log" 2>&1 &
    X_WM_PID=$!
    wait_until 30 x_wm_ready || { cat "$X_SCRATCH/wm.log" >&2; fail "openbox did not take display $DISPLAY in 30 s"; }
}

x_server_ready()
{
    kill -0 "$X_SERVER_PID" 2>/dev/null || { cat "$X_SCRATCH/server.log" >&2; fail "Xvfb did not start"; }
    grep -qs '^[0-9][0-9]*$' "$X_SCRATCH/display"
}

# openbox names itself on the display (what wmctrl -m reads) and announces
# the work area a while before it manages windows, and a window mapped in
# between may never be framed.
x_wm_ready()
{
    kill -0 "$X_WM_PID" 2>/dev/null || { cat "$X_SCRATCH/wm.log" >&2; fail "openbox did not start"; }
    [[ -e $X_SCRATCH/wm-started ]]
}

stop_x_session()
{
    local pid
    for pid in $X_WM_PID $X_SERVER_PID; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $X_WM_PID $X_SERVER_PID; do
        wait "$pid" 2>/dev/null || true
    done
    X_WM_PID=
    X_SERVER_PID=
    [[ -z $X_SCRATCH ]] || rm -rf "$X_SCRATCH"
    X_SCRATCH=
}
