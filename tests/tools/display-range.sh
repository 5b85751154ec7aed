#!/usr/bin/env bash
# BLOKKA_DISPLAYS keeps every X server the checks start within its range:
# servers started one inside another's session each take the next free
# number of the range, one more than the range holds fails and says so, a
# range that is no range fails before any server starts, and without the
# setting a server still takes the first free number. The servers are the
# real ones, started through tools/with-xvfb as every check starts them.
#
# Usage: display-range.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
with_xvfb=$source_dir/tools/with-xvfb

scratch=$(mktemp -d "${TMPDIR:-/tmp}/display-range.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0

# check NAME COMMAND...: runs COMMAND, notes its verdict under NAME.
check()
{
    local name=$1
    shift
    if "$@"; then
        echo "ok: $name"
    else
        echo "FAILED: $name"
        failures=$((failures + 1))
    fi
}

# A display nobody holds: no lock file, no socket on the file system, and
# no abstract socket, which is all a server in another root on this
# machine's network shows here. (Another server may still take it in the
# meantime: see three_nested_take_the_range_in_turn.)
free_display()
{
    [[ ! -e /tmp/.X$1-lock && ! -e /tmp/.X11-unix/X$1 ]] &&
        ! grep -q -E "[ @]/tmp/\.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

free_three()
{
    free_display "$1" && free_display $(($1 + 1)) && free_display $(($1 + 2))
}

# Three free numbers in a row, so that the range's own numbers are known to
# be free when the test starts: within the contributor's own range when
# one is set, from its top down, away from the numbers the other checks
# take from its bottom up; otherwise from a number between 700 and 999
# drawn at random, so that two runs on one machine seldom look at the same
# numbers first (runs in roots of their own may well have the same PIDs).
if [[ ${BLOKKA_DISPLAYS:-} =~ ^([0-9]+)-([0-9]+)$ ]]; then
    lowest=${BASH_REMATCH[1]} first=$((BASH_REMATCH[2] - 2)) step=-1
else
    lowest=700 first=$((700 + RANDOM % 100 * 3)) step=3
fi

# pick_range: range, the first three free numbers in a row from first on.
pick_range()
{
    until free_three "$first"; do
        first=$((first + step))
        ((first >= lowest && first < 65000)) || {
            echo "$0: no three free displays in a row${BLOKKA_DISPLAYS:+ in BLOKKA_DISPLAYS=$BLOKKA_DISPLAYS}"
            exit 1
        }
    done
    range=$first-$((first + 2))
}
pick_range

# Each session records its display, then starts the next inside itself.
cat >"$scratch/nest" <<'NEST'
#!/usr/bin/env bash
set -euo pipefail
echo "$DISPLAY" >>"$NEST_RECORD"
(($1 > 1)) || exit 0
exec "$NEST_WITH_XVFB" -- "$0" $(($1 - 1))
NEST
chmod +x "$scratch/nest"

# nest DEPTH: DEPTH sessions, one inside the other, within the range.
nest()
{
    : >"$scratch/displays"
    BLOKKA_DISPLAYS=$range NEST_RECORD=$scratch/displays NEST_WITH_XVFB=$with_xvfb \
        "$with_xvfb" -- "$scratch/nest" "$1" >"$scratch/out" 2>&1
}

# Another run's server may take one of the numbers between the look and
# the start; the sessions then find it held, and the check tries the next
# three free numbers, a few times over.
three_nested_take_the_range_in_turn()
{
    local attempt
    for attempt in 1 2 3 4 5; do
        nest 3 && break
        if ((attempt == 5)) || ! grep -q "is held by another X server" "$scratch/out"; then
            cat "$scratch/out"
            return 1
        fi
        echo "  another server took a number of $range meanwhile; trying the next three free"
        first=$((first + 3 * step))
        pick_range
    done
    local taken
    taken=$(tr '\n' ' ' <"$scratch/displays")
    [[ $taken == ":$first :$((first + 1)) :$((first + 2)) " ]] ||
        { echo "  displays taken: $taken (the range: $range)" && return 1; }
}

a_fourth_fails_naming_the_range()
{
    ! nest 4 || { echo "  four servers started in a range of three" && return 1; }
    grep -q "every display of BLOKKA_DISPLAYS=$range is held by another X server" "$scratch/out" ||
        { cat "$scratch/out" && return 1; }
    (($(wc -l <"$scratch/displays") == 3)) || { cat "$scratch/displays" && return 1; }
}

# refused RANGE: with-xvfb fails at once, naming the setting, and runs nothing.
refused()
{
    if BLOKKA_DISPLAYS=$1 "$with_xvfb" -- touch "$scratch/ran" >"$scratch/out" 2>&1 ||
        [[ -e $scratch/ran ]] ||
        ! grep -q "BLOKKA_DISPLAYS=$1 is no range of display numbers" "$scratch/out"; then
        cat "$scratch/out"
        return 1
    fi
}

without_the_setting_a_free_number()
{
    local shown
    # shellcheck disable=SC2016 # DISPLAY of the session, expanded in it
    shown=$(env -u BLOKKA_DISPLAYS "$with_xvfb" -- sh -c 'xdpyinfo >/dev/null && echo "$DISPLAY"') ||
        return 1
    [[ $shown =~ ^:[0-9]+$ ]] || { echo "  DISPLAY was \"$shown\"" && return 1; }
}

check "three sessions, one inside another, take a range of three in turn" three_nested_take_the_range_in_turn
check "a fourth in the same range fails and names it" a_fourth_fails_naming_the_range
check "a range backwards is refused" refused 9-3
check "a range that is no number is refused" refused abc
check "without BLOKKA_DISPLAYS a server takes a free number" without_the_setting_a_free_number
((failures == 0)) || { echo "$failures failed" && exit 1; }
