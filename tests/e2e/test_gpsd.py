#!/usr/bin/env python3
"""The monitor beside a real gpsd of the test's own (never the system's):
gpsd holds the simulator's terminal, the monitor's COM1 is a gpsd:// link.
Every fix reaches the monitor while gpsd's own clients keep getting every
fix; gpsd going away is told once."""

import json
import os
import re
import socket
import subprocess
import time

import harness
import monitor_ui
import receiver_lines as lines


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def gpsd_devices(port):
    """The paths gpsd on localhost:port reports, or None if it does not answer."""
    try:
        with socket.create_connection(("localhost", port), timeout=0.5) as s:
            s.sendall(b"?DEVICES;\n")
            got = b""
            end = time.monotonic() + 1
            while time.monotonic() < end:
                got += s.recv(4096)
                for line in got.split(b"\r\n"):
                    if b'"class":"DEVICES"' in line:
                        return [d["path"] for d in json.loads(line)["devices"]]
    except OSError:
        return None
    return None


def rmc_seconds(text):
    """The UTC seconds of the $GPRMC sentences in text, in order."""
    return [m.group(1) for m in re.finditer(rb"\$GPRMC,(\d{6})", text)]


class WithGpsd(harness.SessionTest):
    def setUp(self):
        super().setUp()
        link = self.session.root / "sim-terminal"
        self.simulator = self.session.start([self.session.bin / "rovantis-sim", "--link", link, "--kind", "nmea",
                                             "--no-pace", "--invalid-start", "0"], "rovantis-sim")
        harness.wait_for(link.exists, "the simulator's terminal")
        self.device = os.path.realpath(link)
        self.port = free_port()
        # Read-only (-b): gpsd sends the receiver nothing. Foreground, holding
        # the device from the start.
        self.gpsd = self.session.start(["gpsd", "-N", "-n", "-b", "-S", self.port, self.device], "gpsd")
        harness.wait_for(lambda: self.device in (gpsd_devices(self.port) or []), "gpsd to hold the terminal")
        self.session.devices.mkdir(parents=True)
        os.symlink(f"gpsd://localhost:{self.port}", self.session.devices / "com1")

    def start_nmea_monitor(self):
        monitor = harness.Monitor(self.session, None).wait_started()
        settings = monitor_ui.open_settings(monitor)
        monitor_ui.choose_nmea_japan_time_with_labels(settings)
        monitor_ui.confirm_settings(settings)
        self.session.wait_window_gone(settings)
        harness.wait_for(self.session.clipboard, "a command from gpsd's stream")
        return monitor

    def test_every_fix_reaches_the_monitor_while_gpsd_clients_read(self):
        watcher = self.session.start(["gpspipe", "-w", f"localhost:{self.port}"], "gpspipe")
        monitor = self.start_nmea_monitor()
        self.assertFalse(monitor.program.open_files() & {self.device}, "the monitor does not open gpsd's device")
        monitor_ui.start_recording(monitor, "GPSD.NMA")
        start = time.monotonic()
        harness.wait_for(lambda: time.monotonic() - start > 6, "six seconds of fixes", timeout=10)
        self.simulator.stop()  # no more fixes: the record and the clipboard end with the same one
        monitor_ui.close_record_file(monitor)
        record = self.session.work / "GPSD.NMA"
        harness.wait_for(record.exists, "the record file")
        recorded = record.read_bytes()
        seconds = rmc_seconds(recorded)
        self.assertGreaterEqual(len(seconds), 5, recorded)
        as_numbers = [int(s[:2]) * 3600 + int(s[2:4]) * 60 + int(s[4:]) for s in seconds]
        self.assertEqual(as_numbers, list(range(as_numbers[0], as_numbers[0] + len(as_numbers))),
                         "a fix every second, none lost")
        stored = [line for line in recorded.split(b"\r\n") if line]
        self.assertTrue(all(line.startswith(b"$") and line[-3:-2] == b"*" for line in stored), "each sentence whole")
        # The clipboard holds the command of the last fix the monitor handled.
        rows = lines.Decoder(self.session.build, "--jst", "--time-labels").decode(
            [l + b"\r\n" for l in recorded.split(b"\r\n") if l.startswith(b"$")])
        valid = [r["clipboard"].encode() for r in rows if r["valid"] == 1]
        self.assertTrue(valid, recorded)
        self.session.wait_clipboard(valid[-1])

        # gpsd's own client got a report for each of those seconds.
        reports = [json.loads(l) for l in watcher.output().splitlines() if '"class":"TPV"' in l]
        reported = {r["time"][11:19].replace(":", "") for r in reports if r.get("mode", 0) >= 2 and "time" in r}
        missing = [s.decode() for s in seconds if s.decode() not in reported]
        self.assertEqual(missing, [], "seconds gpspipe did not get while the monitor read")

    def test_gpsd_going_away_is_told_once_and_the_monitor_goes_on(self):
        monitor = self.start_nmea_monitor()
        self.gpsd.stop()
        box = monitor_ui.message_box(monitor)
        box.screenshot("gpsd-gone")
        self.assertTrue(monitor.program.running())
        box.key("Return")
        self.session.wait_window_gone(box)
        self.assertEqual(monitor_ui.message_boxes(monitor), [], "said once")
        self.assertTrue(monitor.program.running())


if __name__ == "__main__":
    harness.main()
