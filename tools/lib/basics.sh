# shellcheck shell=bash
# What every script that drives the program or an X server shares: how it
# fails and says what it saw, and how it waits.
#
# fail prints FAIL_PREFIX (default "FAIL: ") before the message and, when
# FAIL_HINT is set, that line after it (where a suite keeps its files).

fail()
{
    echo "${FAIL_PREFIX:-FAIL: }$*" >&2
    [[ -z ${FAIL_HINT:-} ]] || echo "$FAIL_HINT" >&2
    exit 1
}

note()
{
    echo "- $*"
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

# need_tools TOOL...: fails, naming the first one missing, unless every
# TOOL is on the PATH.
need_tools()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps installs it)"
    done
}
