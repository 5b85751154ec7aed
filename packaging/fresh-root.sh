# shellcheck shell=bash
# What the package check's stages (packaging/check-*) and
# tools/try-fresh-root share to make a fresh root of a Debian release: where
# it comes from (the archive this machine's apt uses, and the suites of the
# release that it serves), the system's directories inside it, and its safe
# removal.
#
#   release_sources RELEASE
#     sets ARCHIVE_SUITES to the sources.list lines of RELEASE (its -updates
#     and -security suites where the archive has them, and not otherwise)
#     and ARCHIVE_APT_OPTIONS to mmdebstrap's --aptopt options, with what
#     a reader should know of them in ARCHIVE_NOTES; returns 1, with the
#     reason in ARCHIVE_MISSING, when the archive does not serve RELEASE.
#
#   mount_system ROOT
#     binds the host's /dev and /sys into ROOT and mounts a /proc there.
#   remove_tree DIRECTORY
#     unmounts everything under DIRECTORY, the deepest first, then removes
#     it; leaves it, and returns 1, if a mount stays.
#
# Environment:
#   BLOKKA_DEBIAN_MIRROR           archive to build the roots from (default:
#                                  the one this machine's apt uses for its
#                                  own release)
#   BLOKKA_DEBIAN_SECURITY_MIRROR  its security updates (default: this
#                                  machine's, for its own release)

# apt_archive SUITE: the archive this machine's apt takes SUITE from.
apt_archive()
{
    # shellcheck disable=SC2016 # apt's own $(FIELD) placeholders
    apt-get indextargets --no-release-info --format '$(RELEASE) $(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
        awk -v suite="$1" '$1 == suite { sub(/\/$/, "", $2); print $2; exit }'
}

# own_archive [SUFFIX]: the archive of this machine's release (with
# SUFFIX, of that suite of it: -security); unstable's os-release names the
# next release, its apt sid.
own_archive()
{
    local release archive
    for release in "$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)" sid unstable; do
        archive=$(apt_archive "$release${1:-}")
        [[ -z $archive ]] || break
    done
    echo "$archive"
}

# fetch_release ARCHIVE SUITE FILE: the suite's Release file, with apt's own
# downloader, which every Debian system has (wget it has not).
fetch_release()
{
    timeout 30 /usr/lib/apt/apt-helper -o Acquire::Retries=0 download-file "$1/dists/$2/Release" "$3" \
        </dev/null >/dev/null 2>&1
}

# shellcheck disable=SC2034 # read by the scripts that source this
release_sources()
{
    local release=$1 mirror security_mirror release_file valid_until
    mirror=${BLOKKA_DEBIAN_MIRROR:-$(own_archive)}
    security_mirror=${BLOKKA_DEBIAN_SECURITY_MIRROR:-$(own_archive -security)}
    ARCHIVE_SUITES=()
    ARCHIVE_APT_OPTIONS=()
    ARCHIVE_NOTES=()
    if [[ -z $mirror ]]; then
        ARCHIVE_MISSING="apt here knows no Debian archive (set BLOKKA_DEBIAN_MIRROR)"
        return 1
    fi
    release_file=$(mktemp)
    if ! fetch_release "$mirror" "$release" "$release_file"; then
        rm -f "$release_file"
        ARCHIVE_MISSING="the archive $mirror does not serve $release"
        return 1
    fi
    ARCHIVE_SUITES=("deb $mirror $release main")
    # A snapshot of the archive older than its Release file's Valid-Until
    # still serves.
    valid_until=$(sed -n 's/^Valid-Until: //p' "$release_file")
    if [[ -n $valid_until ]] && (($(date -d "$valid_until" +%s) < $(date +%s))); then
        ARCHIVE_APT_OPTIONS+=(--aptopt='Acquire::Check-Valid-Until "false"')
        ARCHIVE_NOTES+=("$release's Release file expired on $valid_until; apt in the root is told to take it")
    fi
    if fetch_release "$mirror" "$release-updates" "$release_file"; then
        ARCHIVE_SUITES+=("deb $mirror $release-updates main")
    fi
    if [[ -n $security_mirror ]] && fetch_release "$security_mirror" "$release-security" "$release_file"; then
        ARCHIVE_SUITES+=("deb $security_mirror $release-security main")
    elif [[ $release != sid && $release != unstable ]]; then
        ARCHIVE_NOTES+=("the archive has no $release-security; the root is made without it")
    fi
    rm -f "$release_file"
}

mount_system()
{
    mount --rbind /dev "$1/dev" && mount --make-rslave "$1/dev"
    mount -t proc proc "$1/proc"
    mount --rbind /sys "$1/sys" && mount --make-rslave "$1/sys"
}

mounts_under()
{
    awk -v top="$1" 'index($5, top "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# The mounts must go before the files: removing a root with the host's
# /dev still bound inside would remove the host's device nodes.
remove_tree()
{
    local mount
    while read -r mount; do
        umount "$mount" 2>/dev/null || umount -l "$mount" || echo "could not unmount $mount" >&2
    done < <(mounts_under "$1")
    if [[ -n $(mounts_under "$1") ]]; then
        echo "$1 still has mounts; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}
