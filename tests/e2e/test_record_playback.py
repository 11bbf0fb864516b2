#!/usr/bin/env python3
"""Recording live lines to a file, then playing it back at speed 10: the
file holds each received line, and the clipboard replays the same commands;
the end message comes once and live reception resumes after it."""

import csv
import io
import re
import subprocess
import threading

import harness
import monitor_ui
import receiver_lines as lines


def first_line(block):
    return block[:block.index(b"\r\n") + 2]


def shown_seconds(item):
    """The signed angle in seconds that a latitude or longitude item shows."""
    m = re.fullmatch(r" ([NSEW]) (\d{3})ﾟ(\d{2})'(\d{2}(?:\.\d)?)\"", item)
    return (-1 if m[1] in "SW" else 1) * ((int(m[2]) * 60 + int(m[3])) * 60 + float(m[4]))


class RecordAndPlayback(harness.SessionTest):
    def check_track(self, decoder, record):
        """The record file as GPX, read back by GPSBabel: a point for every
        valid fix, where and when the monitor showed it."""
        gpx = self.session.work / "TRIP.gpx"
        with open(record, "rb") as source, open(gpx, "wb") as out:
            subprocess.run([*decoder.argv, "--gpx"], stdin=source, stdout=out, check=True, timeout=30)
        babel = subprocess.run(["gpsbabel", "-t", "-i", "gpx", "-f", str(gpx), "-o", "unicsv,utc=0", "-F", "-"],
                               capture_output=True, text=True, check=True, timeout=30)
        points = list(csv.DictReader(io.StringIO(babel.stdout)))
        shown = [row for row in decoder.decode(record.read_bytes().split(b"\r\n")) if row["valid"] == 1]
        self.assertEqual(len(points), len(shown), "a point for every valid fix")
        for point, row in zip(points, shown):
            for value, item in ((point["Latitude"], row["items"][0]), (point["Longitude"], row["items"][1])):
                # Sentences show whole seconds, rounded; records tenths.
                self.assertLessEqual(abs(float(value) * 3600 - shown_seconds(item)), 0.5 + 1e-3, (value, item))
            date, time = re.search(r"(\d{4}/\d\d/\d\d).*(\d\d:\d\d:\d\d)$", row["items"][2]).groups()
            self.assertEqual((point["Date"], point["Time"]), (date, time))


    def test_recorded_lines_play_back_as_the_same_commands(self):
        receiver = self.session.receiver()
        monitor = harness.Monitor(self.session, receiver).wait_started()
        decoder = lines.Decoder(self.session.build)
        blocks = lines.ips_track(5) + [lines.nmea_block(lines.rmc(time="1235%02d" % i, lat="3539.%03d" % (100 * i)))
                                       for i in range(3)]

        def file_window(window):
            monitor.check_client_area(self, window, "Form7")
            window.screenshot("Form7-recording")
        monitor_ui.start_recording(monitor, "TRIP.IPS", inspect=file_window)
        live = []
        for block in blocks:
            live.append(decoder.clipboard(first_line(block)))
            monitor.send_expecting(block, live[-1])
        monitor_ui.close_record_file(monitor)
        record = self.session.work / "TRIP.IPS"
        # Every line of every block stored as received, then a line end of its own.
        expected_file = b"".join(line + b"\r\n" for b in blocks for line in b.splitlines(keepends=True))
        harness.wait_for(lambda: record.exists() and record.read_bytes() == expected_file,
                         "the record file to hold every line")
        self.check_track(decoder, record)

        monitor_ui.set_skip_and_speed(monitor, skip=0, speed=10)
        # The clipboard is watched on its own from before the start: the
        # window queries of the wait below are slow under load, and a command
        # stays for only 100 ms. Before the playback it holds the last live one.
        seen = [live[-1]]
        stop = threading.Event()

        def watch():
            while not stop.is_set():
                command = self.session.clipboard()
                if command != seen[-1]:
                    seen.append(command)
        watcher = threading.Thread(target=watch)
        watcher.start()
        try:
            monitor_ui.start_playback(monitor, "TRIP.IPS",
                                      inspect=lambda window: window.screenshot("Form7-playback"))
            harness.wait_for(lambda: monitor_ui.message_boxes(monitor), "the end of the playback", interval=0.05)
        finally:
            stop.set()
            watcher.join()
        self.assertEqual(seen[1:], live, "the commands played back")

        box = monitor_ui.message_box(monitor)
        box.screenshot("playback-ended")
        box.key("Return")
        self.session.wait_window_gone(box)
        receiver.wait_opened_by(monitor.program)
        self.assertEqual(monitor_ui.message_boxes(monitor), [], "one end message")

        # Live reception goes on after the playback.
        again = lines.ips_record(lat="3540000")
        monitor.send_expecting(again, decoder.clipboard(again))


if __name__ == "__main__":
    harness.main()
