#!/usr/bin/env python3
"""The sky (衛星配置) and scatter (測位分布) windows of the real program, fed
what rovantis-sim sends: an IPS-3000 and a multi-GNSS NMEA receiver. Both
windows are opened from the 表示 menu (Ctrl+K, Ctrl+D), their pictures kept
and held to references in tests/e2e/pixels/ (written as test_pixels.py
writes them, with ROVANTIS_WRITE_PIXELS=1); a second run finds them open
where they were left, as kept."""

import os
import select
import subprocess
import time
import tty

import harness
from test_pixels import PictureChecks

SKY = "ROVANTIS [衛星配置]"
SCATTER = "ROVANTIS [測位分布]"


def simulated(build, lines_wanted, *options):
    """The first lines that rovantis-sim sends for its options, read from its
    own terminal (a hundred fixes a second, unpaced): the sky and track of a
    seed are the same on every run. `lines_wanted(lines)` says when enough."""
    sim = subprocess.Popen([str(build / "bin" / "rovantis-sim"), "--no-pace", "--rate", "100", "--invalid-start", "0",
                            *options], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        path = sim.stdout.readline().decode().strip()
        fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(fd)
        data = b""
        end = time.monotonic() + harness.DEADLINE
        while time.monotonic() < end:
            ready, _, _ = select.select([fd], [], [], 0.2)
            if ready:
                data += os.read(fd, 65536)
            got = [line + b"\r\n" for line in data.split(b"\r\n")[:-1] if line]
            if lines_wanted(got):
                return got
        raise AssertionError("the simulator sent too little")
    finally:
        sim.terminate()
        sim.wait(timeout=harness.DEADLINE)


def seconds(sentences):
    """NMEA sentences grouped by the receiver's second, each opening at RMC."""
    out = []
    for s in sentences:
        if s[3:6] == b"RMC" or not out:
            out.append(b"")
        out[-1] += s
    return out


class PictureWindows(PictureChecks, harness.SessionTest):
    def setUp(self):
        super().setUp()
        self.written = []

    def conf(self):
        return self.session.config / "rovantis" / "rovantis.conf"

    def open_both(self, monitor):
        monitor.main.key("ctrl+k")
        sky = monitor.window(SKY)
        monitor.main.key("ctrl+d")
        scatter = monitor.window(SCATTER)
        return sky, scatter

    def test_an_ips3000s_sky_and_fixes(self):
        records = simulated(self.session.build, lambda got: len(got) >= 40, "--kind", "ips", "--seed", "5")[:40]
        monitor = harness.Monitor(self.session, self.session.receiver()).wait_started()
        sky, scatter = self.open_both(monitor)
        for record in records:
            monitor.send(record)
        self.check(sky, "pictures-ips-Form8")
        self.check(scatter, "pictures-ips-Form9")
        # Kept: the next run opens both where they stood.
        placed = {w.title(): (w.info()["x"], w.info()["y"]) for w in (sky, scatter)}
        sizes = {w.title(): w.size() for w in (sky, scatter)}
        self.assertEqual(monitor.quit(), 0)
        text = self.conf().read_text()
        self.assertIn("sky_open=1", text)
        self.assertIn("scatter_open=1", text)
        again = harness.Monitor(self.session, self.session.receivers[0], name="again").wait_started()
        for title in (SKY, SCATTER):
            window = again.window(title)
            self.assertEqual((window.info()["x"], window.info()["y"]), placed[title], title)
        self.assertEqual(again.quit(), 0)

        # On a screen scaled by two the pictures are drawn at its pixels: twice
        # the size, kept for a look (sky@2x.png, scatter@2x.png).
        scaled = harness.Monitor(self.session, self.session.receivers[0], name="scaled",
                                 env={"QT_SCALE_FACTOR": "2"}).wait_started()
        for record in records[:20]:
            scaled.send(record)
        for title, name in ((SKY, "sky@2x"), (SCATTER, "scatter@2x")):
            window = scaled.window(title)
            self.session.x("xdotool", "windowmove", "--sync", window.wid, "0", "0")  # whole on the screen
            self.session.x("xdotool", "windowraise", window.wid)
            time.sleep(0.5)
            window.screenshot(name)
            self.assertEqual(window.size(), tuple(2 * v for v in sizes[title]), title)

    def test_a_multi_gnss_receivers_sky_and_fixes(self):
        self.conf().parent.mkdir(parents=True, exist_ok=True)
        self.conf().write_text("[receiver]\nport=COM1:\nspeed=4800\n")
        # Thirty whole seconds: the 31st RMC closes the 30th.
        sentences = simulated(self.session.build, lambda got: len(seconds(got)) > 30, "--kind", "nmea", "--talker",
                              "gnss", "--seed", "8")
        cycles = seconds(sentences)[:30]
        monitor = harness.Monitor(self.session, self.session.receiver()).wait_started()
        sky, scatter = self.open_both(monitor)
        for cycle in cycles:
            monitor.send(cycle)
        self.check(sky, "pictures-gnss-Form8")
        self.check(scatter, "pictures-gnss-Form9")


if __name__ == "__main__":
    harness.main()
