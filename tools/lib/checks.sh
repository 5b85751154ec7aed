# shellcheck shell=bash
# What the long checks (tools/test, the sanitizer and memcheck runs) share
# to stay readable: a long step's output goes to a log file, one line every
# ten seconds says how far it has come, and a failed ctest run leaves each
# failed test's output in a file of its own and names it.
#
#   build_tree PRESET BUILD_DIR [TARGET...]
#     configures BUILD_DIR with the preset and builds it (or the targets),
#     its output in BUILD_DIR.build.log, shown when it fails
#   with_progress LOG DESCRIBE COMMAND...
#     runs COMMAND with its output in LOG; every PROGRESS_SECONDS (10) it
#     prints "  m:ss DESCRIPTION", DESCRIPTION being what the function
#     DESCRIBE makes of LOG (build_progress, ctest_progress, gtest_progress,
#     last_line). Returns COMMAND's status.
#   run_suite BUILD_DIR LOG_DIR [CTEST_OPTION...]
#     ctest in BUILD_DIR on every processor, its output in LOG_DIR/ctest.log;
#     prints ctest's verdict and, for each failed test, a line
#     "failed: TEST[ (HOW)], output in FILE[, files in DIR...]" (HOW: a
#     crash or a timeout, as ctest saw it) and, under it, the lines of that
#     output that say why (report_failure). The file CHECK_FAILURES, when
#     set, gets the "failed:" lines alone, for a summary at the end.

PROGRESS_SECONDS=${PROGRESS_SECONDS:-10}

with_progress()
{
    local log=$1 describe=$2 pid status=0 started=$SECONDS tick
    shift 2
    "$@" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        for ((tick = 0; tick < PROGRESS_SECONDS * 5; tick++)); do
            kill -0 "$pid" 2>/dev/null || break 2
            sleep 0.2
        done
        printf '  %d:%02d %s\n' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)) \
            "$("$describe" "$log")"
    done
    wait "$pid" || status=$?
    return "$status"
}

# The log's last line that says something, cut to fit a terminal.
last_line()
{
    grep -v '^[[:space:]]*$' "$1" | tail -1 | tr -s ' .' | cut -c1-100
}

# "built 45 %" from a build tool's last progress line (make's "[ 45%]",
# ninja's "[12/80]").
build_progress()
{
    local line
    line=$(grep -oE '^\[ *[0-9]+%\]|^\[[0-9]+/[0-9]+\]' "$1" | tail -1 | tr -d '[] %')
    case $line in
    */*) echo "built $((${line%/*} * 100 / ${line#*/})) %" ;;
    "") echo "configuring" ;;
    *) echo "built $line %" ;;
    esac
}

# "85 of 212 tests done, 1 failed; running NAME..." from ctest's lines.
ctest_progress()
{
    awk '/^ *Start +[0-9]+: / { running[$2 + 0] = $3 }
         /^ *[0-9]+\/[0-9]+ Test +#/ {
             done++; split($1, count, "/"); total = count[2]
             number = $0; sub(/^.*Test +#/, "", number); delete running[number + 0]
             if ($0 !~ /( Passed|\*\*\*Skipped) +[0-9.]+ sec$/) failed++ }
         END { if (done) printf "%d of %d tests done", done, total
               else printf "no test done yet"
               if (failed) printf ", %d failed", failed
               names = ""
               for (n in running) names = names " " running[n]
               if (names != "") printf "; running%s", substr(names, 1, 70)
               print "" }' "$1"
}

# "12 of 60 tests done" from a GoogleTest program's own output.
gtest_progress()
{
    awk '/^\[==========\] Running [0-9]+ tests?/ { total = $3 }
         /^\[       OK \]|^\[  FAILED  \] [^ ]+\.[^ ]+ \(/ { done++ }
         /^\[  FAILED  \] [^ ]+\.[^ ]+ \(/ { failed++ }
         END { printf "%d of %d tests done", done, total
               if (failed) printf ", %d failed", failed
               print "" }' "$1"
}

build_tree()
{
    local log=$2.build.log status=0
    echo "building $2 (preset $1; log: $log)"
    mkdir -p "$2"
    with_progress "$log" build_progress preset_build "$@" || status=$?
    ((status == 0)) || { tail -30 "$log" && report_failure "building $2, output in $log"; }
    return "$status"
}

preset_build()
{
    local preset=$1 build_dir=$2 targets=()
    shift 2
    (($# == 0)) || targets=(--target "$@")
    cmake -S "$(dirname "${BASH_SOURCE[0]}")/../.." -B "$build_dir" --preset "$preset" &&
        cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
}

run_suite()
{
    local build_dir=$1 logs=$2 status=0
    shift 2
    mkdir -p "$logs"
    with_progress "$logs/ctest.log" ctest_progress \
        ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@" || status=$?
    grep -E '^[0-9]+% tests passed|^Total Test time' "$logs/ctest.log" || true
    ((status == 0)) || name_failed_tests "$build_dir" "$logs"
    return "$status"
}

# For each test of the last ctest run in BUILD_DIR that failed: its output
# taken from ctest's log into LOG_DIR/TEST.log (TEST made a file name), and
# the folder where a failed outside test keeps its screenshots and logs,
# which it names.
name_failed_tests()
{
    local build_dir=$1 logs=$2 failed=$1/Testing/Temporary/LastTestsFailed.log line name log files ended
    if [[ ! -s $failed ]]; then
        report_failure "ctest itself, output in $logs/ctest.log"
        return
    fi
    while IFS= read -r line; do
        name=${line#*:}
        log=$logs/$(log_file_name "$name").log
        awk -v name="$name" '
            /^[0-9]+\/[0-9]+ Testing: / { on = substr($0, index($0, ": ") + 2) == name }
            on' "$build_dir/Testing/Temporary/LastTest.log" >"$log"
        files=$(sed -n 's/^(logs and the last shots are in \(.*\))$/\1/p' "$log" | tail -1)
        ended=$(ctest_verdict "$logs/ctest.log" "$name")
        report_failure "$name${ended:+ ($ended)}, output in $log${files:+, files in $files}" "$log"
    done <"$failed"
}

# How ctest saw TEST end in the run that LOG holds, when that was more than
# a failure of its own: "crashed: SegFault after 0.12 s", "timed out after
# 30.01 s". A crash or a timeout leaves no message of the test's that says so.
ctest_verdict()
{
    awk -v name="$2" '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / && (at = index($0, ": " name " ")) {
            rest = substr($0, at + length(name) + 3)
            sub(/^[ .]*/, "", rest); gsub(/\*+/, " ", rest); gsub(/  +/, " ", rest)
            seconds = rest; sub(/ sec$/, "", seconds); sub(/^.* /, "", seconds)
            sub(/ *[0-9.]+ sec$/, "", rest); sub(/^ */, "", rest)
            if (rest ~ /^Timeout/) verdict = "timed out after " seconds " s"
            else if (rest !~ /^Failed *$/) {
                sub(/^Exception: */, "", rest); sub(/ *Exception: *$/, "", rest)
                sub(/ *Exception: */, ", ", rest)
                verdict = "crashed: " rest " after " seconds " s"
            }
        }
        END { print verdict }' "$1"
}

# A test's name as a file name: the names of parametrized GoogleTest cases
# hold slashes and, after "  #", the parameter's value.
log_file_name()
{
    local name=${1%%  #*}
    echo "${name//[^A-Za-z0-9_.,=\[\]-]/_}"
}

# What a failed test's output says of why, for a reader who has its name
# but not its log (CI keeps only what a check prints): the first two of
# GoogleTest's failures whole (the operands, the message, the trace), a rule
# the model checks broken, pytest's "E" lines with the test's own line, a
# sanitizer's report with its first frames, or else the last lines (a crash
# or a timeout leaves the test that was running last).
failure_reason()
{
    # A stray byte that is no text (a crash's garbage, a UTF-8 letter cut
    # in two) makes grep call the whole log binary and print nothing of it;
    # ctest's own lines around a test's output say nothing of why.
    tr -d '\0' <"$1" | awk '
        /^<end of output>$/ { exit }
        /^Output:$/ && !cut { cut = 1; n = 0; getline; next }
        { line[++n] = $0 }
        END { for (i = 1; i <= n; i++) print line[i] }' | reason_lines | cat -v
}

# The lines of a test's output that say why it failed, at most
# REASON_LINES (40) of them; the last REASON_TAIL (10) lines when none is
# recognised.
reason_lines()
{
    awk -v most="${REASON_LINES:-40}" -v tail="${REASON_TAIL:-10}" '
        function keep(text) { if (kept < most) why[++kept] = text; else cut++ }
        # GoogleTest: a failure runs from its "file:line: Failure" to the
        # next failure or the next line of its own ("[  FAILED  ]" ...).
        / Failure$/ { failures++; block = failures <= 2; if (block) keep($0); next }
        block && /^\[/ { block = 0 }
        block { keep($0); next }
        # The replay of the model names each input ("NAME ...") before it plays it.
        /BROKEN RULE/ { if (previous ~ /\.\.\.$/) keep(previous); keep($0); context = 2; next }
        /^==[0-9]+==ERROR: |^ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|^(Direct|Indirect) leak of / {
            keep($0); frames = 4; next }
        /runtime error:/ { keep($0); frames = 4; next }
        frames && /^ *#[0-9]+ / { keep($0); frames--; next }
        # memcheck: an error or a definite leak, with the first frames.
        /^==[0-9]+== (Invalid |Conditional jump|Use of uninitialised|Mismatched |Syscall param|[0-9,]+ bytes in [0-9,]+ blocks are definitely)/ {
            keep($0); frames = 6; next }
        frames && /^==[0-9]+== +(at|by) 0x/ { keep($0); frames--; next }
        /^SUMMARY: |Tracer caught|^E  |^!! / { keep($0); next }
        # pytest: the lines that locate a failure, the test file'"'"'s own
        # above the kit'"'"'s, and the statement of each that failed.
        /^[^ ].*\.py:[0-9]+: |^> / { keep($0); next }
        context > 0 { keep($0); context--; next }
        # GoogleTest'"'"'s lines of its start say nothing of the test.
        /^Running main\(\) from |^Note: Google Test filter = |^\[(==========|----------)\] / { next }
        /[^[:space:]]/ { last[++n % tail] = $0; previous = $0 }
        END {
            if (!kept) {
                for (i = (n > tail ? n - tail + 1 : 1); i <= n; i++) print last[i % tail]
                exit
            }
            for (i = 1; i <= kept; i++) print why[i]
            if (failures > 2) printf "(%d more GoogleTest failures in the log)\n", failures - 2
            if (cut) printf "(%d more lines of that kind in the log)\n", cut
        }'
}

# report_failure WHAT [LOG]: the line "failed: WHAT" and, under it, what LOG
# says of why. The line alone goes to the file CHECK_FAILURES too, when it
# is set, for the summary at the end of a long run: the why was printed
# where the failure happened.
report_failure()
{
    echo "failed: $1"
    [[ -z ${2:-} ]] || failure_reason "$2" | sed 's/^/    /'
    [[ -z ${CHECK_FAILURES:-} ]] || echo "failed: $1" >>"$CHECK_FAILURES"
}
