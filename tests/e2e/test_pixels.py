#!/usr/bin/env python3
"""What the windows show, pixel for pixel: a fixed sequence of records and
sentences, and after each step a screenshot of every open window, raised in turn, compared
with its reference in tests/e2e/pixels/. A change that moves a pixel fails
here; one that means to writes new references with

  ROVANTIS_WRITE_PIXELS=1 tests/e2e/test_pixels.py build

and the new pictures are reviewed before they are committed."""

import os
import subprocess
from pathlib import Path

import harness
import receiver_lines as lines

REFERENCES = Path(__file__).resolve().parent / "pixels"
WRITING = os.environ.get("ROVANTIS_WRITE_PIXELS") == "1"
SETTLE = 10.0  # seconds for a window to finish painting what it was sent


def first_line(block):
    return block[:block.index(b"\r\n") + 2]


def differing_pixels(a, b):
    """How many pixels differ between two pictures; None when their sizes differ."""
    result = subprocess.run(["compare", "-metric", "AE", str(a), str(b), "null:"], capture_output=True, text=True,
                            timeout=harness.DEADLINE)
    if result.returncode == 2:
        return None
    return int(float(result.stderr.split()[0]))


class PictureChecks:
    """Sending a block and comparing a window with its reference; the test
    sets self.session, self.monitor, self.decoder and self.written."""

    def send(self, block):
        command = self.decoder.clipboard(first_line(block))
        if command is None or command == self.session.clipboard():
            self.monitor.send(block)
        else:
            self.monitor.send_expecting(block, command)

    def check(self, window, name):
        """The window matches its reference once it has painted; the last
        screenshot and the difference stay in the artifacts."""
        reference = REFERENCES / f"{name}.png"
        self.session.x("xdotool", "windowraise", window.wid)  # windows overlap: show this one whole
        if WRITING:
            # Two equal screenshots in a row: the window has finished painting.
            previous = None
            while True:
                shot = window.screenshot(name)
                if previous is not None and differing_pixels(previous, shot) == 0:
                    break
                previous = self.session.artifacts / f"{name}-previous.png"
                shot.replace(previous)
            REFERENCES.mkdir(exist_ok=True)
            subprocess.run(["convert", str(shot), "-strip", str(reference)], check=True,
                           timeout=harness.DEADLINE)
            self.written.append(name)
            return
        self.assertTrue(reference.exists(), f"no reference picture {reference.name}")
        last = []

        def matches():
            shot = window.screenshot(name)
            last[:] = [differing_pixels(reference, shot)]
            return last[0] == 0
        try:
            harness.wait_for(matches, f"{name} to look as {reference.name}", timeout=SETTLE, interval=0.1)
        except harness.Timeout:
            shot = self.session.artifacts / f"{name}.png"
            subprocess.run(["compare", str(reference), str(shot), str(self.session.artifacts / f"{name}-diff.png")],
                           capture_output=True, timeout=harness.DEADLINE)
            self.fail(f"{name}: {'a different size' if last[0] is None else f'{last[0]} pixels differ'}"
                      f" from {reference.name}; see {shot} and {name}-diff.png")



class Pixels(PictureChecks, harness.SessionTest):
    def setUp(self):
        super().setUp()
        self.receiver = self.session.receiver()
        self.monitor = harness.Monitor(self.session, self.receiver).wait_started()
        self.decoder = lines.Decoder(self.session.build)
        self.written = []

    def test_every_open_window_after_records_and_sentences(self):
        monitor, main = self.monitor, self.monitor.main
        track = lines.ips_track(6)
        for record in track[:3]:
            self.send(record)
        windows = {"Form1": main}
        for key, form in (("ctrl+g", "Form6"), ("ctrl+i", "Form5"), ("ctrl+s", "Form3")):
            main.key(key)
            windows[form] = monitor.window(harness.CAPTIONS[form])
        # A valid fix, one without a fix (its colours change), a valid one again.
        for block in (track[3], lines.ips_record(hemisphere="n"), track[4]):
            self.send(block)
        for form, window in windows.items():
            with self.subTest(form):
                self.check(window, f"ips-{form}")

        # A $GPRMC sentence closes the IPS-3000 windows.
        for block in (lines.rmc(), lines.rmc(time="123520", lat="3540.125")):
            self.send(block)
        self.session.wait_window_gone(windows.pop("Form5"))
        self.session.wait_window_gone(windows.pop("Form3"))
        for form, window in windows.items():
            with self.subTest(form):
                self.check(window, f"nmea-{form}")

        # Back to IPS-3000: the windows come back as loaded after the sentences.
        self.send(track[5])
        for key, form in (("ctrl+i", "Form5"), ("ctrl+s", "Form3")):
            main.key(key)
            windows[form] = monitor.window(harness.CAPTIONS[form])
        for form, window in windows.items():
            with self.subTest(form):
                self.check(window, f"ips-again-{form}")

        # The widest texts at the bevels: a two-digit counter (16 lines) and
        # the longest datum name, each to its last glyph clear of the line.
        self.session.x("xdotool", "windowraise", main.wid)  # its repaints show that a line was handled
        for second in range(7):
            self.send(lines.ips_record(datum="O", fix_time=f"950612b0304{20 + second}"))
        for form in ("Form1", "Form5"):
            with self.subTest(form):
                self.check(windows[form], f"ips-widest-{form}")
        if WRITING:
            print("wrote", ", ".join(self.written), "to", REFERENCES)


if __name__ == "__main__":
    harness.main()
