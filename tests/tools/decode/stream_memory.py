"""rovantis-decode takes no more memory for a million lines than for ten
thousand: every output is streamed, and a line without an end is kept to
playback's limit. Memory is the child's peak resident set, measured side by
side in one run.

usage: stream_memory.py ROVANTIS-DECODE
"""
import os
import subprocess
import sys
import threading
import time

TOOL = sys.argv[1]
# Growth with the input would be tens of megabytes at a million lines (the
# coordinates of one segment alone are 25 MB); this is slack for the allocator.
ALLOWED_GROWTH_KB = 8 * 1024


def sentences(count):
    """One segment: a fix a second."""
    for i in range(count):
        h, m, s = (i // 3600) % 24, (i // 60) % 60, i % 60
        day = 12 + i // 86400
        yield (f"$GPRMC,{h:02d}{m:02d}{s:02d},A,3539.{i % 10000:04d},N,13944.4700,E,000.5,54.7,"
               f"{day:02d}0695,003.1,W*6A\r\n")


def no_line_end(megabytes):
    for _ in range(megabytes * 16):
        yield "x" * 65536


def high_water_kb(pid):
    """The process's own peak (it starts afresh at exec), or None once it has ended."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def peak_kb(args, chunks):
    child = subprocess.Popen([TOOL, *args, "--today", "1995-06-12"], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL)
    peak = [0]

    def watch():
        # The last reading before the end holds the peak up to then.
        while child.poll() is None:
            value = high_water_kb(child.pid)
            if value is not None:
                peak[0] = max(peak[0], value)
            time.sleep(0.002)

    watcher = threading.Thread(target=watch)
    watcher.start()
    batch = []
    for chunk in chunks:
        batch.append(chunk)
        if len(batch) >= 2000:
            child.stdin.write("".join(batch).encode())
            batch = []
    child.stdin.write("".join(batch).encode())
    child.stdin.close()
    watcher.join()
    if child.returncode != 0:
        raise SystemExit(f"{args} exited with {child.returncode}")
    return peak[0]


def main():
    failures = 0
    for args in (["--gpx"], ["--geojson"], []):
        small = peak_kb(args, sentences(10_000))
        large = peak_kb(args, sentences(1_000_000))
        print(f"{args or ['line JSON']}: {small} KB for 10k lines, {large} KB for 1M")
        if large > small + ALLOWED_GROWTH_KB:
            print("FAIL: memory grows with the input")
            failures += 1
    small = peak_kb([], sentences(10))
    endless = peak_kb([], no_line_end(64))
    print(f"64 MB without a line end: {endless} KB, against {small} KB")
    # Playback keeps 4 MB of a line; two copies of it at most.
    if endless > small + ALLOWED_GROWTH_KB + 2 * 4096:
        print("FAIL: a line without an end takes memory of its size")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
