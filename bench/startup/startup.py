#!/usr/bin/env python3
"""Start-up time and peak memory of vestara against a bare Qt window.

Each run is a whole process: from the fork until it exits right after its
first painted frame (VESTARA_EXIT_AFTER_FIRST_PAINT=1 for vestara; the bare
window always does). The two programs take turns, after warm-up runs, so
both see the same caches. Prints the medians, the ratio and peak RSS.

Usage: startup.py BUILD_DIR [RUNS]   (needs a display; run.sh provides one)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(argv, env, cwd):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, cwd=cwd,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{argv[0]} exited with {proc.returncode}")
    return elapsed * 1000.0, usage.ru_maxrss / 1024.0  # ms, MiB


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    programs = {
        "bare Qt window": [os.path.join(build, "bin", "startup_bare_window")],
        "vestara": [os.path.join(build, "bin", "vestara")],
    }
    env = dict(os.environ, VESTARA_EXIT_AFTER_FIRST_PAINT="1")
    # A fresh current directory: no info.ini, so no load message can block.
    cwd = tempfile.mkdtemp(prefix="vestara-bench-")
    times = {name: [] for name in programs}
    rss = {name: [] for name in programs}
    for _ in range(3):
        for argv in programs.values():
            run_once(argv, env, cwd)
    for _ in range(runs):
        for name, argv in programs.items():
            ms, mib = run_once(argv, env, cwd)
            times[name].append(ms)
            rss[name].append(mib)

    print(f"start to first paint, {runs} runs each (median, min..max):")
    for name in programs:
        t = times[name]
        print(f"  {name:15} {statistics.median(t):7.1f} ms  ({min(t):.1f}..{max(t):.1f})"
              f"   peak RSS {max(rss[name]):6.1f} MiB")
    bare, ours = "bare Qt window", "vestara"
    time_ratio = statistics.median(times[ours]) / statistics.median(times[bare])
    rss_ratio = max(rss[ours]) / max(rss[bare])
    print(f"ratio vestara / bare: time {time_ratio:.2f}x (target <= 2.00x), "
          f"peak RSS {rss_ratio:.2f}x (target <= 1.75x)")


if __name__ == "__main__":
    main()
