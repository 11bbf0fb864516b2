#!/usr/bin/env python3
"""Today's NMEA receivers, played by rovantis-sim: a receiver whose second
opens with GGA, one whose sentences all come from the $GN talker, one that
sends only 65 bytes a second, and one at 38400 bit/s that the monitor has to
find. Every fix reaches the clipboard, every line is stored whole, and the
fix of a receiver that sends little is shown at once, not a second late."""

import time

import harness
import monitor_ui
import receiver_lines as lines

WATCH = 6.0  # seconds of fixes watched per receiver


def good_checksum(line):
    body, _, tail = line.rstrip(b"\r\n").partition(b"*")
    if not body.startswith(b"$") or len(tail) != 2:
        return False
    total = 0
    for c in body[1:]:
        total ^= c
    return tail.upper() == b"%02X" % total


class NmeaReceivers(harness.SessionTest):
    def watch(self, options):
        """Starts the receiver and the monitor in NMEA mode, waits for the first
        fix, records WATCH seconds and returns (clipboard changes with their
        times, the record file's entries)."""
        session = self.session
        sim = session.start([session.bin / "rovantis-sim", "--link", session.devices / "com1", "--kind", "nmea",
                             "--invalid-start", "0", *options], "rovantis-sim")
        harness.wait_for(lambda: (session.devices / "com1").is_symlink(), "the simulator's link")
        monitor = self.monitor = harness.Monitor(session).wait_started()
        settings = monitor_ui.open_settings(monitor)
        settings.key("Tab", "Tab", "Tab", "space")  # speed group: 4800bps (NMEA FORMAT)
        settings.key("shift+Tab", "Return")  # 設定
        session.wait_window_gone(settings)
        first = session.wait_clipboard_change(session.clipboard(), timeout=45)
        monitor_ui.start_recording(monitor, "NMEA.LOG")
        seen = [(time.time(), first)]
        until = time.monotonic() + WATCH
        while time.monotonic() < until:
            text = session.clipboard()
            if text != seen[-1][1]:
                seen.append((time.time(), text))
            time.sleep(0.01)
        monitor_ui.close_record_file(monitor)
        record = session.work / "NMEA.LOG"
        harness.wait_for(lambda: record.exists() and record.stat().st_size > 0, "the record file")
        time.sleep(0.3)
        entries = record.read_bytes().split(b"\r\n\r\n")
        self.assertEqual(entries[-1], b"", "every entry ends with its line end and an empty line")
        self.assertTrue(sim.running(), sim.output())
        return seen, [e + b"\r\n" for e in entries[:-1]], lines.Decoder(session.build)

    def check(self, options, talker=b"$GP"):
        seen, stored, decoder = self.watch(options)
        self.assertGreater(len(stored), 0)
        for entry in stored:
            self.assertTrue(good_checksum(entry), f"stored whole: {entry!r}")
        fixes = [e for e in stored if e[3:6] == b"RMC"]
        self.assertGreaterEqual(len(fixes), WATCH - 2, "a fix a second")
        self.assertTrue(all(f.startswith(talker) for f in fixes), fixes[0])
        shown = {text for _, text in seen}
        for fix in fixes:
            self.assertIn(decoder.clipboard(fix), shown, f"every fix shown: {fix!r}")
        return seen

    def test_a_receiver_whose_second_opens_with_gga(self):
        self.check(["--opener", "gga"])

    def test_a_multi_gnss_receiver_talking_gn(self):
        self.check(["--talker", "gn", "--opener", "zda"], talker=b"$GN")

    def test_a_receiver_of_65_bytes_a_second_is_shown_at_once(self):
        seen = self.check(["--cycle-bytes", "65"])
        # Its second starts on the whole second and its 65 bytes take 135 ms at
        # 4800 bit/s: shown well before the next second, not held for 110 bytes.
        late = [t % 1.0 for t, _ in seen[1:] if t % 1.0 > 0.6]
        self.assertLessEqual(len(late), 1, [round(t % 1.0, 3) for t, _ in seen])

    def test_a_receiver_at_38400_is_found(self):
        self.check(["--nmea-speed", "38400", "--talker", "mixed"], talker=b"$GN")
        # The settings window shows the speed found, for a look at its place.
        settings = monitor_ui.open_settings(self.monitor)
        settings.screenshot("Form2-speed")
        settings.key("Escape")
        self.session.wait_window_gone(settings)


if __name__ == "__main__":
    harness.main()
