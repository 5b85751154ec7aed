#!/usr/bin/env bash
# A session's end removes its directory but stays out of what is mounted
# in it: GNOME's document portal, started on the session's bus, mounts the
# user's own documents in the session's runtime directory, and unmounts
# them a moment after the bus has gone. The mount here is a tmpfs in a
# mount namespace of the test's own, taken down a second after the
# session has ended; the document in it must still be there then, and the
# directory gone soon after.
#
# Usage: session-end.sh SOURCE_DIR
# Exits 77 (skipped) where no mount namespace can be made (in a chroot).
set -euo pipefail
source_dir=$1
source "$source_dir/tools/lib/basics.sh"

if [[ -z ${SESSION_END_INSIDE:-} ]]; then
    for enter in "unshare --mount --propagation private" "unshare --user --map-root-user --mount --propagation private"; do
        # shellcheck disable=SC2086 # the command's words
        if $enter true 2>/dev/null; then
            SESSION_END_INSIDE=1 exec $enter "$0" "$@"
        fi
    done
    echo "skipped: no mount namespace can be made here"
    exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/session-end.XXXXXX")
trap 'rm -rf --one-file-system "$scratch"' EXIT

# shellcheck disable=SC2016 # expanded in the session
"$source_dir/tools/with-xvfb" --bus -- bash -c '
    set -e
    echo "$XDG_RUNTIME_DIR" >"$1/runtime-dir"
    mkdir "$XDG_RUNTIME_DIR/doc"
    mount -t tmpfs documents "$XDG_RUNTIME_DIR/doc"
    echo precious >"$XDG_RUNTIME_DIR/doc/a-document"
    (
        sleep 1
        if [[ -e $XDG_RUNTIME_DIR/doc/a-document ]]; then echo kept; else echo deleted; fi >"$1/verdict"
        umount "$XDG_RUNTIME_DIR/doc"
    ) </dev/null >/dev/null 2>&1 &
' bash "$scratch" || echo "  tools/with-xvfb ended with status $?"

runtime_dir=$(cat "$scratch/runtime-dir")
# shellcheck disable=SC2317 # called by wait_until
session_over()
{
    [[ ! -e $runtime_dir && -s $scratch/verdict ]]
}
wait_until 5 session_over || true
failures=0
if [[ $(cat "$scratch/verdict" 2>/dev/null) == kept ]]; then
    echo "ok: the document in the mount was still there once the session had ended"
else
    echo "FAILED: the session's end deleted the document inside the mount in its directory"
    failures=1
fi
if [[ ! -e $runtime_dir ]]; then
    echo "ok: the session's directory went once the mount was gone"
else
    echo "FAILED: $runtime_dir is still there, holding: $(find "$runtime_dir" -mindepth 1 -printf '%P ')"
    failures=1
fi
exit "$failures"
