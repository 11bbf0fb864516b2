#!/usr/bin/env python3
"""Benchmarks of the running monitor under a private X server, each next to
a reference measured in the same run. Prints the figures as one Markdown
table (figure, value, reference, goal) at the end; each row also goes to
stderr as soon as it is measured.

  bench/monitor/run.py BUILD_DIR [--quick] [--only NAME,...]
"""

import argparse
import contextlib
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import harness  # noqa: E402
import monitor_ui  # noqa: E402
import receiver_lines as lines  # noqa: E402

BITS_PER_BYTE = 10  # start bit, 8 data bits, stop bit


def wire_ms(byte_count, bit_rate):
    return byte_count * BITS_PER_BYTE * 1000.0 / bit_rate


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100.0 * (len(ordered) - 1))))]


def session(build, name):
    return harness.Session(f"bench/{name}", build)


def nmea_track(count):
    """$GPRMC blocks of a moving receiver, each with the $GPGGA behind it."""
    blocks = []
    for i in range(count):
        t = "%02d%02d%02d" % (12, i // 60 % 60, i % 60)
        blocks.append(lines.nmea_block(lines.rmc(time=t, lat="3539.%03d" % (i % 1000))))
    return blocks


class Feeder(threading.Thread):
    """Writes records (or, kind "nmea", sentence blocks) to the receiver at a
    steady rate until stopped."""

    def __init__(self, receiver, rate, kind="ips"):
        super().__init__(daemon=True)
        self.receiver, self.rate, self.kind = receiver, rate, kind
        self.stopping = threading.Event()
        self.sent = 0

    def run(self):
        track = lines.ips_track(600) if self.kind == "ips" else nmea_track(600)
        start = time.monotonic()
        while not self.stopping.is_set():
            due = start + self.sent / self.rate
            if self.stopping.wait(max(0.0, due - time.monotonic())):
                break
            self.receiver.send(track[self.sent % len(track)])
            self.sent += 1

    def stop(self):
        self.stopping.set()
        self.join()


def cpu_fraction(program, seconds):
    """CPU seconds per wall second over the next `seconds`."""
    cpu0, t0 = program.cpu_seconds(), time.monotonic()
    time.sleep(seconds)  # the measuring interval itself, not a synchronisation
    return (program.cpu_seconds() - cpu0) / (time.monotonic() - t0)


# --- figures ------------------------------------------------------------------
def latency(build, kind, count):
    """Last byte written until the clipboard has a new owner, and until its text is read."""
    with session(build, f"latency-{kind}") as s:
        receiver = s.receiver()
        monitor = harness.Monitor(s, receiver).wait_started()
        decoder = lines.Decoder(s.build)
        if kind == "ips":
            blocks = lines.ips_track(count)
            firsts = blocks
            wire = wire_ms(len(blocks[0]), 9600)
        else:
            firsts = [lines.rmc(time="%02d%02d%02d" % (12, i // 60 % 60, i % 60), lat="3539.%03d" % (i % 1000))
                      for i in range(count)]
            blocks = [lines.nmea_block(f) for f in firsts]
            wire = wire_ms(len(firsts[0]), 4800)  # the sentence itself
        expected = [row["clipboard"].encode() for row in decoder.decode(firsts)]
        expect_file = s.root / "expected.bin"
        expect_file.write_bytes(b"\0".join(expected))
        result = subprocess.run(
            [s.bin / "bench-clipboard-latency", "--master", str(receiver.master), "--device", receiver.device,
             "--pid", str(monitor.program.pid), "--expect", str(expect_file)],
            input=b"\0".join(blocks), pass_fds=(receiver.master,), env=s.env, capture_output=True,
            timeout=60 + count)
        if result.returncode != 0:
            raise RuntimeError(result.stderr.decode())
        rows = [line.split() for line in result.stdout.decode().splitlines()]
        sent = [r for r in rows if r[0] == "sent"]
        notify = [int(r[1]) / 1000.0 for r in sent]
        readable = [int(r[2]) / 1000.0 for r in sent]
        wrong = sum(1 for r in sent if r[3] != "ok")
        lost = sum(1 for r in rows if r[0] == "lost")
        return dict(median=statistics.median(notify), p99=percentile(notify, 99),
                    read_median=statistics.median(readable), wire=wire, count=len(sent), lost=lost, wrong=wrong)


def monitor_cpu(build, rate, seconds, runs):
    values = []
    for run in range(runs):
        with session(build, f"cpu-{rate}-{run}") as s:
            receiver = s.receiver()
            monitor = harness.Monitor(s, receiver).wait_started()
            feeder = Feeder(receiver, rate) if rate else None
            if feeder:
                feeder.start()
            time.sleep(3)  # past the start-up and the first records
            values.append(cpu_fraction(monitor.program, seconds))
            if feeder:
                feeder.stop()
    return statistics.median(values)


def nmea_log(path, seconds):
    with open(path, "wb") as f:
        for i in range(seconds):
            t = "%02d%02d%02d.00" % (12, i // 60 % 60, i % 60)
            f.write(lines.rmc(time=t, lat="3539.%03d" % (i % 1000), lon="13944.4700", date="120625"))
            f.write(lines.gga(time=t))


def gpsd_listening(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


class SideBySide:
    """The monitor and xgps, each on its own X server, both fed `rate` fixes
    a second: the monitor by records or sentence blocks on its COM1, xgps by
    gpsfake through gpsd."""

    def __init__(self, stack, build, kind, rate, run):
        self.kind, self.rate = kind, rate
        ours = stack.enter_context(session(build, f"side-by-side-{kind}-{rate}-{run}"))
        self.theirs = theirs = stack.enter_context(session(build, f"side-by-side-xgps-{kind}-{rate}-{run}"))
        log = theirs.work / "fixes.nmea"
        nmea_log(log, 3600)
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        # Two sentences a fix.
        theirs.start(["gpsfake", "-q", "-c", str(0.5 / rate), "-P", str(port), log], "gpsfake")
        # xgps connects once: gpsd must be listening first.
        harness.wait_for(lambda: gpsd_listening(port), "gpsd to listen", timeout=60)
        self.xgps = theirs.start(["xgps", f"localhost:{port}"], "xgps")
        receiver = ours.receiver()
        self.monitor = harness.Monitor(ours, receiver).wait_started().program
        self.feeder = Feeder(receiver, rate, kind)
        self.feeder.start()
        stack.callback(self.feeder.stop)
        harness.wait_for(lambda: theirs.windows(pid=self.xgps.pid), "the xgps window", timeout=60)

    def begin(self):
        self.start = (self.feeder.sent, self.monitor.scheduled_seconds(), self.xgps.scheduled_seconds(), time.monotonic())

    def end(self):
        sent0, ours0, theirs0, t0 = self.start
        wall = time.monotonic() - t0
        ours_cpu, theirs_cpu = self.monitor.scheduled_seconds() - ours0, self.xgps.scheduled_seconds() - theirs0
        if theirs_cpu == 0:
            raise RuntimeError(f"xgps used no CPU in {wall:.0f} s: it has no fixes; see {self.theirs.artifacts}")
        per_fix = ours_cpu / max(1, self.feeder.sent - sent0)
        reference = theirs_cpu / (self.rate * wall)
        return dict(ratio=per_fix / reference, ours=ours_cpu / wall, theirs=theirs_cpu / wall,
                    ours_ms=1000 * per_fix, theirs_ms=1000 * reference, hwm=self.xgps.memory_kib()["VmHWM"])


def cpu_against_xgps(build, cases, seconds, runs):
    """Every (kind, rate) case side by side at once, and both processes' CPU
    time of each read over the same interval, so that the ratios hold on a
    shared machine. Returns for each case the run with the median ratio of
    CPU per fix, with its absolute shares."""
    if not all(shutil.which(p) for p in ("xgps", "gpsfake", "gpsd")):
        return None
    results = {case: [] for case in cases}
    for run in range(runs):
        with contextlib.ExitStack() as stack:
            pairs = [SideBySide(stack, build, kind, rate, run) for kind, rate in cases]
            time.sleep(5)  # past the start-ups, into the steady rates
            for pair in pairs:
                pair.begin()
            time.sleep(seconds)  # the measuring interval itself, not a synchronisation
            for case, pair in zip(cases, pairs):
                results[case].append(pair.end())
    return {case: sorted(r, key=lambda x: x["ratio"])[len(r) // 2] for case, r in results.items()}


def memory(build, seconds, rate=10):
    """Peak resident memory over a run at `rate` records a second; RSS sampled as it goes."""
    with session(build, "memory") as s:
        receiver = s.receiver()
        monitor = harness.Monitor(s, receiver).wait_started()
        feeder = Feeder(receiver, rate)
        feeder.start()
        samples = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            samples.append(monitor.program.memory_kib()["VmRSS"])
            time.sleep(min(5.0, seconds / 12))
        hwm = monitor.program.memory_kib()["VmHWM"]
        feeder.stop()
        third = max(1, len(samples) // 3)
        return dict(hwm=hwm, first=statistics.median(samples[:third]), last=statistics.median(samples[-third:]),
                    records=feeder.sent)


def bare_window(build, runs):
    """Start-up time and peak memory of a bare Qt window with the Japanese font."""
    times, hwm = [], []
    for run in range(runs):
        with session(build, f"bare-{run}") as s:
            program = s.start([s.bin / "bench-bare-window"], "bare")
            s.window("bench bare window", pid=program.pid, interval=0.002)
            times.append(time.monotonic() - program.started)
            time.sleep(1)  # let it settle before reading its peak
            hwm.append(program.memory_kib()["VmHWM"])
    return dict(startup=statistics.median(times), hwm=statistics.median(hwm))


def startup_wait_seconds():
    """The title picture's wait, as the monitor's source sets it; an error if it moved."""
    header = ROOT / "monitor" / "receiver" / "clock_wait.h"
    match = re.search(r"kStartupWaitSeconds\s*=\s*([0-9.]+)", header.read_text())
    if not match:
        raise SystemExit(f"kStartupWaitSeconds is not in {header}: say where it is now")
    return float(match.group(1))


def monitor_startup(build, runs):
    """From exec to the main window shown, less the fixed title-picture wait."""
    wait = startup_wait_seconds()
    times = []
    for run in range(runs):
        with session(build, f"startup-{run}") as s:
            monitor = harness.Monitor(s, s.receiver())
            s.window(harness.MAIN_TITLE, pid=monitor.program.pid, interval=0.002)
            times.append(time.monotonic() - monitor.program.started - wait)
    return dict(startup=statistics.median(times), wait=wait)


def playback(build, line_count):
    """A record file at the highest speed with the largest skip interval."""
    with session(build, "playback") as s:
        receiver = s.receiver()
        monitor = harness.Monitor(s, receiver).wait_started()
        track = lines.ips_track(1000)
        with open(s.work / "LONG.IPS", "wb") as f:
            for i in range(line_count):
                f.write(track[i % len(track)])
        monitor_ui.set_skip_and_speed(monitor, skip=499, speed=10)
        cpu0 = monitor.program.cpu_seconds()
        started = monitor_ui.start_playback(monitor, "LONG.IPS")
        samples = []
        box = None
        # Ten times the timer's bound: a skip interval that did not take
        # would otherwise play one line a tick for hours.
        give_up = started + max(60.0, 10 * line_count / 5000)
        while box is None:
            if time.monotonic() > give_up:
                raise SystemExit("playback: no end message in ten times the timer's bound")
            samples.append(monitor.program.memory_kib()["VmRSS"])
            box = monitor_ui.end_message(monitor, timeout=1.0)
        elapsed = time.monotonic() - started
        cpu = (monitor.program.cpu_seconds() - cpu0) / elapsed
        box.key("Return")
        third = max(1, len(samples) // 3)
        return dict(rate=line_count / elapsed, seconds=elapsed, cpu=cpu, first=statistics.median(samples[:third]),
                    last=statistics.median(samples[-third:]))


def decode_throughput(quick):
    script = ROOT / "bench" / "decode" / "compare-gpsdecode.sh"
    if not script.exists():
        return None
    args = ["50000", "3"] if quick else []
    result = subprocess.run(["bash", str(script), *args], capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        return dict(error=result.stderr.strip() or result.stdout.strip())
    rates = dict(re.findall(r"^(rovantis-decode|gpsdecode -j)\s+[0-9.]+ s\s+([0-9]+) sentences/s", result.stdout, re.M))
    return dict(ours=int(rates["rovantis-decode"]), theirs=int(rates["gpsdecode -j"]))


def paint_counts(build, count):
    """Paint events per IPS-3000 record and per $GPRMC + $GPGGA block (build/bin/paint_count)."""
    result = subprocess.run([str(build / "bin" / "paint_count"), str(count)], capture_output=True, text=True,
                            timeout=600, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    found = dict(re.findall(r"^(IPS-3000 record|\$GPRMC \+ \$GPGGA): ([0-9.]+) paint events", result.stdout, re.M))
    if len(found) != 2:
        raise RuntimeError(f"paint_count said: {result.stdout}{result.stderr}")
    return dict(ips=float(found["IPS-3000 record"]), nmea=float(found["$GPRMC + $GPGGA"]))


def nmea_beside_readers(build, seconds):
    """bench/receiver/nmea-beside-ips.sh: the NMEA receiver's monitor beside the least and the floor reader."""
    script = ROOT / "bench" / "receiver" / "nmea-beside-ips.sh"
    result = subprocess.run(["xvfb-run", "-a", "bash", str(script), str(seconds)], capture_output=True, text=True,
                            timeout=seconds + 300, env={**os.environ, "ROVANTIS_BUILD": str(build)})
    shares = dict(re.findall(r"^(IPS-3000|NMEA at 9600|least reader|floor reader)[^:]*:\s+([0-9.]+)%",
                             result.stdout, re.M))
    if len(shares) != 4:
        raise RuntimeError(f"nmea-beside-ips.sh said: {result.stdout}{result.stderr}")
    return {k: float(v) / 100 for k, v in shares.items()}


# --- table --------------------------------------------------------------------
def main():
    # Leave through the normal path on either signal, so that every session
    # stops its X server and programs.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGINT, signal.default_int_handler)
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--quick", action="store_true", help="fewer records and a 1-minute memory run")
    parser.add_argument("--only", default="",
                        help="comma-separated: latency,cpu,nmea,paints,memory,startup,decode,playback")
    args = parser.parse_args()
    build = Path(args.build).resolve()
    only = set(filter(None, args.only.split(",")))
    wanted = lambda name: not only or name in only  # noqa: E731
    quick = args.quick
    rows = []
    xgps_hwm = None

    def row(figure, value, reference, goal):
        rows.append((figure, value, reference, goal))
        print(" | ".join(rows[-1]), file=sys.stderr, flush=True)

    if wanted("latency"):
        count = 200 if quick else 1000
        for kind, name in (("ips", "IPS-3000 record"), ("nmea", "$GPRMC block")):
            r = latency(build, kind, count)
            row(f"latency, {name}: median / p99 over {r['count']} (lost {r['lost']}, wrong {r['wrong']})",
                f"{r['median']:.2f} / {r['p99']:.2f} ms (text read: {r['read_median']:.2f} ms)",
                f"wire time {r['wire']:.1f} ms", f"median < {0.02 * r['wire']:.2f} ms (2 %)")
    if wanted("cpu"):
        seconds, runs = (20, 3) if quick else (60, 3)
        idle = monitor_cpu(build, 0, seconds, runs)
        row("CPU, idle", f"{100 * idle:.3f} %", "", "~0")
        names = {"ips": "IPS-3000 record", "nmea": "$GPRMC + $GPGGA block"}
        cases = [(kind, rate) for kind in names for rate in (1, 10)]
        # One fix a second is a few milliseconds of CPU a second: a longer window.
        measured = cpu_against_xgps(build, cases, 2 * seconds, runs)
        for kind, rate in cases:
            if measured is None:
                row(f"CPU per fix, {names[kind]}, {rate}/s", "not measured", "xgps/gpsfake/gpsd not installed", "")
                continue
            r = measured[(kind, rate)]
            xgps_hwm = r["hwm"]
            row(f"CPU per fix against xgps, {names[kind]}, {rate}/s (median of {runs} side-by-side runs)",
                f"{r['ratio']:.2f} x (this machine: {100 * r['ours']:.3f} %, {r['ours_ms']:.2f} ms a fix)",
                f"xgps {100 * r['theirs']:.3f} %, {r['theirs_ms']:.2f} ms a fix", "<= 0.3 x" if kind == "ips" else "")
    if wanted("nmea"):
        seconds = 20 if quick else 60
        n = nmea_beside_readers(build, seconds)
        row(f"CPU, NMEA receiver at 9600 bit/s, ten sentences (600 bytes) a second, every line handled ({seconds} s)",
            f"{n['NMEA at 9600'] / n['floor reader']:.2f} x the floor reader, "
            f"{n['NMEA at 9600'] / n['least reader']:.2f} x the least reader "
            f"(this machine: {100 * n['NMEA at 9600']:.3f} %)",
            f"floor reader {100 * n['floor reader']:.3f} %; least reader {100 * n['least reader']:.3f} %; "
            f"IPS-3000 at one record a second {100 * n['IPS-3000']:.3f} %", "<= 1.2 x the floor reader")
    if wanted("paints"):
        pc = paint_counts(build, 200 if quick else 1000)
        row("paint events (paint_count, four windows open)",
            f"IPS-3000 record {pc['ips']:.1f}, $GPRMC + $GPGGA block {pc['nmea']:.1f}", "",
            "<= 8 a record, <= 5 a block")
    if wanted("memory") or wanted("startup"):
        bare = bare_window(build, 5)
    if wanted("memory"):
        seconds = 60 if quick else 600
        m = memory(build, seconds)
        row(f"memory, peak RSS over {seconds} s at 10 records/s ({m['records']} records)",
            f"{m['hwm'] / 1024:.1f} MiB (RSS {m['first'] / 1024:.1f} -> {m['last'] / 1024:.1f} MiB)",
            f"bare Qt window {bare['hwm'] / 1024:.1f} MiB"
            + (f"; xgps {xgps_hwm / 1024:.1f} MiB" if xgps_hwm else ""), "not growing")
    if wanted("startup"):
        st = monitor_startup(build, 5)
        row(f"start-up, exec to main window less the {st['wait']:g} s title wait",
            f"{st['startup'] / bare['startup']:.2f} x the bare window "
            f"({(st['startup'] + st['wait']) / (bare['startup'] + st['wait']):.3f} x with the wait on both; "
            f"this machine: {1000 * st['startup']:.0f} ms)",
            f"bare Qt window {1000 * bare['startup']:.0f} ms", "<= 1.1 x the bare window plus the wait")
    if wanted("decode"):
        d = decode_throughput(quick)
        if d is None:
            row("decode throughput", "bench/decode/compare-gpsdecode.sh missing", "", "")
        elif "error" in d:
            row("decode throughput", "not measured: " + d["error"].splitlines()[-1], "", "")
        else:
            row("decode throughput, $GPRMC sentences/s", f"{d['ours']:,}", f"gpsdecode -j {d['theirs']:,}", "")
    if wanted("playback"):
        count = 100000
        p = playback(build, count)
        row(f"playback, {count:,}-line file at speed 10, skip 499",
            f"{p['rate']:,.0f} lines/s ({p['seconds']:.1f} s, CPU {100 * p['cpu']:.1f} %; "
            f"RSS {p['first'] / 1024:.1f} -> {p['last'] / 1024:.1f} MiB)",
            "timer bound: 500 lines x 10 ticks = 5,000 lines/s", "memory flat")

    print("| Figure | Value | Reference | Goal |")
    print("|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(cell.replace("|", "\\|") for cell in r) + " |")


if __name__ == "__main__":
    main()
