#!/usr/bin/env python3
"""The real program in English: started with English as the user's language, every one
of its windows matches its English reference picture after a fixed run
of records (tests/e2e/pixels/en-*.png, written like the Japanese ones with
ROVANTIS_WRITE_PIXELS=1); and with the simulator on COM1 every window, the
help viewer and a message box are kept as pictures while what the program
writes for machines stays the design's: the record file as received, the
clipboard's map command as rovantis-decode makes it, the decoder's JSON in
Japanese, the kept settings as in a Japanese run."""

import json
import subprocess
import tempfile
from pathlib import Path

import harness
import monitor_ui
import receiver_lines as lines
import test_pixels

# English through LANGUAGE, which Qt reads before the locale; the locale
# itself stays the session's C.UTF-8, the one this machine has installed
# (an uninstalled en_US.UTF-8 would leave the process in the C locale).
ENGLISH = {"LANGUAGE": "en_US:en"}
CAPTIONS = {
    "Form2": "ROVANTIS [Settings]",
    "Form3": "ROVANTIS [Satellites]",
    "Form5": "ROVANTIS [IPS-3000 status]",
    "Form6": "ROVANTIS [Grid locator]",
    "Form7 playback": "ROVANTIS [File to play back]",
    "Form7 recording": "ROVANTIS [File to record to]",
    "Form8": "ROVANTIS [Sky view]",
    "Form9": "ROVANTIS [Fix distribution]",
}
HELP_CONTENTS = "ROVANTIS Help - Contents"


def title_picture(session, program):
    """The title picture: the program's first window, told by its size."""
    size = harness.client_area_pixels("Form4")[2:]
    return harness.wait_for(lambda: next((w for w in session.windows(pid=program.pid) if w.size() == size), None),
                            "the title picture")


class EnglishPixels(test_pixels.PictureChecks, harness.SessionTest):
    """The seven windows in English against their references."""

    def setUp(self):
        super().setUp()
        # The receiver is linked through a fixed name, which the settings
        # window's device list shows, for the same picture in every run.
        fixed = Path(tempfile.gettempdir()) / "rovantis-english-receiver"
        fixed.mkdir(exist_ok=True)
        self.receiver = self.session.receiver(via=fixed / "receiver")
        self.decoder = lines.Decoder(self.session.build)
        self.written = []

    def test_every_window_in_english(self):
        # The file window shows the folder the monitor runs in: one of a fixed
        # name, empty, for the same picture in every run.
        folder = Path(tempfile.gettempdir()) / "rovantis-english-pictures"
        folder.mkdir(exist_ok=True)
        monitor = self.monitor = harness.Monitor(self.session, self.receiver, env=ENGLISH, cwd=folder)
        main = monitor.wait_started().main
        # The title picture, from the Help menu: it stays until a key.
        main.key("alt+h")
        main.key("a")
        picture = title_picture(self.session, monitor.program)
        self.check(picture, "en-Form4")
        picture.key("q")
        self.session.wait_window_gone(picture)
        track = lines.ips_track(4)
        for record in track[:3]:
            self.send(record)
        windows = {"Form1": main}
        for key, form in (("ctrl+g", "Form6"), ("ctrl+i", "Form5"), ("ctrl+s", "Form3"), ("ctrl+k", "Form8"),
                          ("ctrl+d", "Form9")):
            main.key(key)
            windows[form] = monitor.window(CAPTIONS[form])
        self.send(track[3])
        for form, window in windows.items():
            with self.subTest(form):
                self.check(window, f"en-{form}")
        # The two windows that stop reception, as they open.
        main.key("alt+s")
        settings = monitor.window(CAPTIONS["Form2"])
        self.check(settings, "en-Form2")
        settings.key("Escape")
        self.session.wait_window_gone(settings)
        main.key("alt+f")
        main.key("n")
        files = monitor.window(CAPTIONS["Form7 recording"])
        self.check(files, "en-Form7")
        files.key("Escape")
        self.session.wait_window_gone(files)
        if test_pixels.WRITING:
            print("wrote", ", ".join(self.written), "to", test_pixels.REFERENCES)


class EnglishWithTheSimulator(harness.SessionTest):
    def test_every_window_with_the_simulator_and_machine_output_unchanged(self):
        session = self.session
        sim = session.start([session.bin / "rovantis-sim", "--link", session.devices / "com1", "--kind", "ips",
                             "--rate", "2"], "rovantis-sim")
        harness.wait_for(lambda: (session.devices / "com1").is_symlink(), "the simulator's link")
        monitor = harness.Monitor(session, env=ENGLISH).wait_started()
        main = monitor.main
        main.key("alt+h")
        main.key("a")
        picture = title_picture(session, monitor.program)
        picture.screenshot("Form4")
        picture.key("q")
        session.wait_window_gone(picture)
        command = session.wait_clipboard_change(session.clipboard(), timeout=30)
        self.assertTrue(command.startswith((b"ORD=CLS\r\nORD=POI/ido=", b"ORD=POI/ido=")), command)

        monitor_ui.choose_file(monitor, "n", CAPTIONS["Form7 recording"], "ENGLISH.IPS",
                               inspect=lambda w: w.screenshot("Form7-recording"))
        # A few fixes more, then a picture of each window (the main one before
        # the others cover it).
        for _ in range(2):
            session.wait_clipboard_change(session.clipboard(), timeout=10)
        main.screenshot("Form1")
        shots = {}
        for key, form in (("ctrl+g", "Form6"), ("ctrl+i", "Form5"), ("ctrl+s", "Form3"), ("ctrl+k", "Form8"),
                          ("ctrl+d", "Form9")):
            main.key(key)
            shots[form] = monitor.window(CAPTIONS[form])
        session.wait_clipboard_change(session.clipboard(), timeout=10)
        for form, window in shots.items():
            session.x("xdotool", "windowraise", window.wid)
            window.screenshot(form)
        monitor_ui.close_record_file(monitor)

        # The clipboard's command is the decoder's for the last line stored.
        record = session.work / "ENGLISH.IPS"
        harness.wait_for(lambda: record.exists() and record.stat().st_size > 0, "the record file")
        entries = [e + b"\r\n" for e in record.read_bytes().split(b"\r\n\r\n")[:-1]]
        self.assertGreaterEqual(len(entries), 3)
        self.assertTrue(all(e.startswith(b"SONY") for e in entries), "records stored as received")
        decoder = lines.Decoder(session.build)
        self.assertIn(session.clipboard(), [decoder.clipboard(e) for e in entries[-2:]])
        decoded = subprocess.run([session.bin / "rovantis-decode"], input=entries[-1], capture_output=True,
                                 env=dict(session.env, **ENGLISH), timeout=harness.DEADLINE, check=True)
        shown = json.dumps(json.loads(decoded.stdout.decode().splitlines()[0]), ensure_ascii=False)
        self.assertRegex(shown, "衛星(探査|同期|不健康|使用)中|計測可能|電波遮断", "the decoder's texts are the design's")

        # The settings window, confirmed: the kept file holds values, no captions.
        main.key("alt+s")
        settings = monitor.window(CAPTIONS["Form2"])
        settings.screenshot("Form2")
        settings.key("Tab", "Tab", "Return")  # port group, Cancel, OK
        session.wait_window_gone(settings)
        kept = (session.config / "rovantis" / "rovantis.conf").read_text(encoding="utf-8")
        for caption in ("Position mode", "Track mode", "Receiving", "位置モード"):
            self.assertNotIn(caption, kept)

        # The version box and the help viewer, in English too.
        main.key("alt+h")
        main.key("v")
        box = monitor_ui.message_box(monitor)
        box.screenshot("version-box")
        box.key("Return")
        session.wait_window_gone(box)
        main.key("alt+h")
        main.key("h")
        viewer = session.window(HELP_CONTENTS)
        viewer.screenshot("help-viewer")
        viewer.key("ctrl+q")
        session.wait_window_gone(viewer)

        self.assertTrue(sim.running(), sim.output())
        self.assertEqual(monitor.quit(), 0)


class LanguageOption(harness.SessionTest):
    def test_only_ja_and_en_are_languages(self):
        for value in ("de", ""):
            with self.subTest(value=value):
                run = subprocess.run([self.session.bin / "rovantis", f"--language={value}"], capture_output=True,
                                     env=self.session.env, timeout=harness.DEADLINE)
                self.assertEqual(run.returncode, 2)
                self.assertIn(f"--language={value}: the language is ja or en", run.stderr.decode())
                self.assertIn("usage: rovantis", run.stderr.decode())
        # Taken before the other options: --help still answers, in English.
        run = subprocess.run([self.session.bin / "rovantis", "--language", "ja", "--help"], capture_output=True,
                             env=self.session.env, timeout=harness.DEADLINE)
        self.assertEqual(run.returncode, 0)
        self.assertIn("--language ja|en", run.stdout.decode())


if __name__ == "__main__":
    harness.main()
