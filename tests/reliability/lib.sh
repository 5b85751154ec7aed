# shellcheck shell=bash
# What the sanitizer and memcheck runs share: their X session
# (start_x_session), taken down when the script ends however it ends, and
# the build they run in.
#
# The server takes the first free display (Xvfb -displayfd) unless
# RELIABILITY_DISPLAY names one (":93"), for machines where display numbers
# are handed out.

RELIABILITY_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOURCE_DIR=$(cd "$RELIABILITY_DIR/../.." && pwd)
source "$SOURCE_DIR/tests/lib/x-session.sh"

trap stop_x_session EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

X_SESSION_DISPLAY=${RELIABILITY_DISPLAY:-}

# configure_and_build PRESET BUILD_DIR [TARGET...]: the build a check runs
# in, its logs beside BUILD_DIR, shown when a step fails.
configure_and_build()
{
    local preset=$1 build_dir=$2 targets=()
    shift 2
    (($# == 0)) || targets=(--target "$@")
    cmake -S "$SOURCE_DIR" -B "$build_dir" --preset "$preset" >"$build_dir.configure.log" 2>&1 ||
        { cat "$build_dir.configure.log" >&2; fail "configuring $build_dir failed"; }
    cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}" >"$build_dir.build.log" 2>&1 ||
        { tail -50 "$build_dir.build.log" >&2; fail "building $build_dir failed"; }
}
