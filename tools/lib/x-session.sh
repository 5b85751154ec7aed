# shellcheck shell=bash
# The one way the tests, the benchmarks, the package check and the
# screenshot start an X server: a virtual one (Xvfb) with a window manager
# (openbox unless asked) managing its windows, so that focus, close
# requests and key presses behave as on a desktop. The outside tests' kit
# runs it through tools/with-xvfb.
#
#   start_x_session [--no-glx] [--screen WxH] [--wm openbox|mutter] [--bus]
#                   [--logs DIR] [--visible] [SERVER_OPTION...]
#     --no-glx       the server offers no OpenGL (GLX) at all
#     --screen WxH   the screen's size in pixels (1600x1000 unless given)
#     --wm NAME      openbox, or GNOME's mutter in its X11 mode with
#                    GNOME's settings but for the animations
#     --bus          a session bus too, and a runtime directory of the
#                    session's own (XDG_RUNTIME_DIR)
#     --logs DIR     the server's, the bus's and the window manager's logs
#                    go to DIR, where they stay after the session
#     --visible      the server is Xephyr (xserver-xephyr), which shows the
#                    session in a window on the caller's own display, for a
#                    person to watch, instead of Xvfb
#   takes the first free display number, or with BLOKKA_DISPLAYS set (a
#   range FIRST-LAST such as 200-299, or one number) the first free one of
#   that range, so that contributors who share a machine keep apart;
#   exports DISPLAY (and DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR with
#   --bus) and sets X_SERVER_PID, X_WM_PID, X_WM (its name), X_BUS_PID and
#   X_SCRATCH (a directory of the session's own, with the logs unless
#   --logs).
#   stop_x_session takes them all down; the caller runs it when it ends (trap).
#
# The functions need only basics.sh's fail, wait_until and need_tools and the
# tools themselves, so that they can be handed as text to a shell in another
# root (openbox there; mutter's readiness needs /usr/bin/python3 with
# python3-xlib).

source "$(dirname "${BASH_SOURCE[0]}")/basics.sh"

X_SCRATCH=
X_LOGS=
X_SERVER_PID=
X_WM_PID=
X_WM=
X_BUS_PID=
X_DISPLAY_NUMBERS=()

# shellcheck disable=SC2120 # every option is optional
start_x_session()
{
    local screen=1600x1000 options=(-nolisten tcp -noreset) bus=false server=Xvfb
    X_WM=openbox
    X_LOGS=
    while (($#)); do
        case $1 in
        --no-glx) options+=(-extension GLX) ;;
        --screen) screen=$2 && shift ;;
        --wm) X_WM=$2 && shift ;;
        --bus) bus=true ;;
        --logs) X_LOGS=$2 && shift ;;
        --visible) server=Xephyr ;;
        *) options+=("$1") ;;
        esac
        shift
    done
    [[ $X_WM == openbox || $X_WM == mutter ]] || fail "no window manager \"$X_WM\" (openbox or mutter)"
    need_tools "$server" "$X_WM"
    [[ $server == Xvfb || -n ${DISPLAY:-} ]] || fail "no display of your own to show the session on (DISPLAY)"
    ! $bus || need_tools dbus-daemon
    # Short, since the bus's socket lies in it with --bus.
    X_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/x-session.XXXXXX")
    X_LOGS=${X_LOGS:-$X_SCRATCH}
    mkdir -p "$X_LOGS"
    # Xephyr takes the depth of the display it shows on, and has one screen.
    local screen_option=(-screen 0 "${screen}x24")
    [[ $server == Xvfb ]] || screen_option=(-screen "$screen")
    local number
    X_DISPLAY_NUMBERS=("")
    [[ -z ${BLOKKA_DISPLAYS:-} ]] || x_display_range "$BLOKKA_DISPLAYS"
    for number in "${X_DISPLAY_NUMBERS[@]}"; do
        x_server_start "$number" "$server" "${screen_option[@]}" "${options[@]}" && break
        X_SERVER_PID=
    done
    [[ -n $X_SERVER_PID ]] ||
        fail "every display of BLOKKA_DISPLAYS=$BLOKKA_DISPLAYS is held by another X server"
    DISPLAY=:$(head -1 "$X_SCRATCH/display")
    export DISPLAY
    # Nothing of the caller's desktop reaches the session's clients.
    unset WAYLAND_DISPLAY XAUTHORITY GDK_BACKEND SESSION_MANAGER DESKTOP_SESSION DBUS_SESSION_BUS_ADDRESS
    if $bus; then
        XDG_RUNTIME_DIR=$X_SCRATCH
        export XDG_RUNTIME_DIR
        dbus-daemon --session --nofork --nopidfile --print-address=3 \
            3>"$X_SCRATCH/bus" </dev/null >"$X_LOGS/bus.log" 2>&1 &
        X_BUS_PID=$!
        wait_until 10 grep -qs . "$X_SCRATCH/bus" || fail "the session bus gave no address in 10 s"
        DBUS_SESSION_BUS_ADDRESS=$(head -1 "$X_SCRATCH/bus")
        export DBUS_SESSION_BUS_ADDRESS
    fi
    if [[ $X_WM == openbox ]]; then
        # An X session manager would try to restore openbox; there is none
        # here. openbox runs its startup command, here one that leaves a
        # file, once it has set itself up whole; it splits the command as a
        # shell would.
        local started
        printf -v started %q "$X_SCRATCH/wm-started"
        openbox --sm-disable --startup "touch $started" </dev/null >"$X_LOGS/wm.log" 2>&1 &
    else
        # Settings of its own, not the user's: GNOME's defaults but for the
        # animations, which would put a window's zoom on the screen instead
        # of the window for a moment after it is shown.
        mkdir -p "$X_SCRATCH/config/glib-2.0/settings"
        printf '[org/gnome/desktop/interface]\nenable-animations=false\n' \
            >"$X_SCRATCH/config/glib-2.0/settings/keyfile"
        GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$X_SCRATCH/config XDG_CURRENT_DESKTOP=GNOME \
            mutter --x11 --replace --sm-disable </dev/null >"$X_LOGS/wm.log" 2>&1 &
    fi
    X_WM_PID=$!
    wait_until 30 x_wm_ready || { cat "$X_LOGS/wm.log" >&2; fail "$X_WM did not take display $DISPLAY in 30 s"; }
}

# x_display_range FIRST-LAST|NUMBER: sets X_DISPLAY_NUMBERS to the range's
# display numbers; a contributor's typo fails here rather than as a server
# that cannot start.
x_display_range()
{
    local first last
    if [[ $1 =~ ^([0-9]+)(-([0-9]+))?$ ]]; then
        first=${BASH_REMATCH[1]}
        last=${BASH_REMATCH[3]:-$first}
    fi
    ((${first:-1} <= ${last:-0})) ||
        fail "BLOKKA_DISPLAYS=$1 is no range of display numbers (FIRST-LAST, such as 200-299, or one number)"
    mapfile -t X_DISPLAY_NUMBERS < <(seq "$first" "$last")
}

# x_server_start NUMBER SERVER OPTION...: starts the server on display
# NUMBER (on the first free one if NUMBER is empty) and waits until it
# accepts clients; returns 1, with the server gone, if somebody else holds
# that display. The server writes its display number to the given
# descriptor once it accepts clients; -displayfd makes it pick a number no
# one else holds, and a server exits if the display asked for is taken, so
# this never talks to somebody else's server.
x_server_start()
{
    local display=()
    [[ -z $1 ]] || display=(":$1")
    "$2" "${display[@]}" -displayfd 3 "${@:3}" \
        3>"$X_SCRATCH/display" </dev/null >"$X_LOGS/server.log" 2>&1 &
    X_SERVER_PID=$!
    wait_until 30 x_server_ready || { cat "$X_LOGS/server.log" >&2; fail "$2 gave no display in 30 s"; }
    [[ -e $X_SCRATCH/taken ]] || return 0
    rm "$X_SCRATCH/taken"
    wait "$X_SERVER_PID" 2>/dev/null || true
    return 1
}

# Also true once the server has exited because its display is taken
# (leaving the file "taken"), which x_server_start tells apart.
x_server_ready()
{
    if ! kill -0 "$X_SERVER_PID" 2>/dev/null; then
        if [[ -n ${BLOKKA_DISPLAYS:-} ]] &&
            grep -qE 'Server is already active|Cannot establish any listening sockets' "$X_LOGS/server.log"; then
            touch "$X_SCRATCH/taken"
            return 0
        fi
        cat "$X_LOGS/server.log" >&2
        fail "the X server did not start"
    fi
    grep -qs '^[0-9][0-9]*$' "$X_SCRATCH/display"
}

# openbox names itself on the display (what wmctrl -m reads) and announces
# the work area a while before it manages windows, and a window mapped in
# between may never be framed: it is ready once it has run its startup
# command. mutter is once it says so on the root window, owns the screen,
# has announced the work area and owns the compositing manager's selection:
# it draws the screen from then on.
x_wm_ready()
{
    kill -0 "$X_WM_PID" 2>/dev/null || { cat "$X_LOGS/wm.log" >&2; fail "$X_WM did not start"; }
    if [[ $X_WM == openbox ]]; then
        [[ -e $X_SCRATCH/wm-started ]]
        return
    fi
    # Debian's Python, which has Debian's python3-xlib (another python3
    # earlier on the PATH may lack it).
    /usr/bin/python3 - <<'PYTHON'
import sys
from Xlib import X, display, error

try:
    connection = display.Display()
except error.DisplayError:
    sys.exit(1)
root = connection.screen().root


def on_root(name):
    prop = root.get_full_property(connection.intern_atom(name), X.AnyPropertyType)
    return prop is not None and len(prop.value) > 0


def owned(selection):
    return connection.get_selection_owner(connection.intern_atom(selection)) != X.NONE


sys.exit(0 if on_root("_NET_SUPPORTING_WM_CHECK") and on_root("_NET_WORKAREA")
         and owned("WM_S0") and owned("_NET_WM_CM_S0") else 1)
PYTHON
}

# Handed as text to another shell, the functions may find none of the
# variables above set yet.
stop_x_session()
{
    local pid pids="${X_WM_PID:-} ${X_BUS_PID:-} ${X_SERVER_PID:-}"
    for pid in $pids; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $pids; do
        wait "$pid" 2>/dev/null || true
    done
    X_WM_PID=
    X_BUS_PID=
    X_SERVER_PID=
    [[ -z ${X_SCRATCH:-} ]] || wait_until 10 x_scratch_removed || true
    X_SCRATCH=
}

# True once the session's directory is gone. rm stays out of file systems
# mounted in it: GNOME's document portal and gvfs, started on the
# session's bus, mount theirs in its runtime directory (the portal's shows
# the user's own documents) and take them down only once they have seen
# the bus go.
x_scratch_removed()
{
    rm -rf --one-file-system "$X_SCRATCH" 2>/dev/null
    [[ ! -e $X_SCRATCH ]]
}
