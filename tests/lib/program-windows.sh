# What the scripts that drive the real program from outside share: the
# program's process (PROGRAM_PID) and its windows, their titles, the
# message boxes among them, and screenshots. The script that sources this
# defines fail.

# xdotool with a time limit: some of its waits never end when the window
# goes away meanwhile.
xdo()
{
    timeout 5 xdotool "$@"
}

# wait_until SECONDS COMMAND...: polls COMMAND every tenth of a second.
wait_until()
{
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Leaves no program behind, whatever way the script ends.
stop_program()
{
    if [[ -n $PROGRAM_PID ]] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill "$PROGRAM_PID" 2>/dev/null || true
        wait "$PROGRAM_PID" 2>/dev/null || true
    fi
    PROGRAM_PID=
}

program_running()
{
    kill -0 "$PROGRAM_PID" 2>/dev/null
}

# The program's mapped windows, one id a line. A search that meets a
# window going away ends with an X error half-way; it is made again.
program_windows()
{
    local out
    for _ in 1 2 3 4 5; do
        out=$(xdo search --onlyvisible --pid "$PROGRAM_PID" 2>&1) || true
        if [[ $out != *"X Error"* ]]; then
            grep -E '^[0-9]+$' <<<"$out" || true
            return 0
        fi
        sleep 0.05
    done
}

window_title()
{
    xdo getwindowname "$1" 2>/dev/null || true
}

describe_windows()
{
    local id out=
    for id in $(program_windows); do
        out+="$id \"$(window_title "$id")\"; "
    done
    echo "${out:-none}"
}

# The program's window on the screen titled exactly TITLE.
window_titled()
{
    local id
    for id in $(program_windows); do
        if [[ $(window_title "$id") == "$1" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

main_window()
{
    window_titled Blokka
}

# The program's mapped windows other than the main window (MAIN, once
# known: a search by title can miss it while another window goes away).
message_boxes()
{
    local main id
    main=${MAIN:-$(main_window || true)}
    for id in $(program_windows); do
        [[ $id == "$main" ]] || echo "$id"
    done
}

box_count()
{
    message_boxes | wc -l
}

window_gone()
{
    ! program_windows | grep -qx "$1"
}

# screen_shot WINDOW FILE: what the screen shows where the window's client
# area lies, as a binary PPM with 8-bit samples: a crop of the root
# window, with black for any part that lies off the screen. Another window
# over this one (a message box over the main window) is in the picture as
# it is on the screen. (xwd, with -id and with -root alike, reads a screen
# of several visuals window by window, and GTK gives its windows an OpenGL
# visual of their own: where one window covers another of a different
# visual, xwd gives black, not what is shown.) The cursor is not in it.
screen_shot()
{
    local info x y width height
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    # -extent's offset is where the crop starts, signed: "-10" is 10
    # pixels left of the screen's edge.
    import -silent -window root miff:- 2>/dev/null |
        convert - -background black -extent "${width}x${height}$(signed "$x")$(signed "$y")" \
            -depth 8 "ppm:$2" 2>/dev/null && [[ -s $2 ]]
}

signed()
{
    if (($1 < 0)); then echo "$1"; else echo "+$1"; fi
}
