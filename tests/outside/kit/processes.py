"""Child processes that cannot outlive the test run.

Every process the kit starts gets SIGTERM from the kernel when the test
process dies, however it dies (a failed assertion, ctest's time-out, a
kill -9), and is taken down by stop() when the fixture that owns it ends.
"""

import ctypes
import os
import signal
import subprocess

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def start(command, log_path, env=None, pass_fds=(), stdin=subprocess.DEVNULL):
    """Starts COMMAND in a process group of its own, its output in LOG_PATH."""
    with open(log_path, "ab") as log:
        return subprocess.Popen(command, stdin=stdin, stdout=log, stderr=subprocess.STDOUT,
                                env=env, pass_fds=pass_fds, start_new_session=True,
                                preexec_fn=_die_with_parent)


def stop(process, grace=3.0):
    """Ends PROCESS and everything in its group: SIGTERM, then SIGKILL."""
    if process is None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=grace)
            break
        except subprocess.TimeoutExpired:
            continue
    # What else the group held (a child the program started) goes as well.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def running(process):
    return process is not None and process.poll() is None


def cpu_seconds(pid, thread=None):
    """User and system time the process (or its THREAD) has used so far."""
    with open(f"/proc/{pid}/task/{thread}/stat" if thread else f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    return ticks / os.sysconf("SC_CLK_TCK")


def memory_kb(pid):
    """{'VmRSS': kB, 'VmHWM': kB} of the process."""
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                figures[key] = int(value.split()[0])
    return figures

