#!/usr/bin/env python3
"""Files that are not record files, chosen in the real program's file
window: a FIFO (for recording and for playback) and a link to /dev/zero are
refused at once with the message that the file cannot be opened, the window
staying there for another name; a sparse file of 20 GiB (an ordinary file
under "*.*", one line of zeros) plays without holding the window, which
stops it on the next menu command."""

import os
import time

import harness
import monitor_ui
from harness import CAPTIONS


class SpecialFiles(harness.SessionTest):
    def setUp(self):
        super().setUp()
        self.receiver = self.session.receiver()
        self.monitor = harness.Monitor(self.session, self.receiver).wait_started()

    def refused(self, menu_key, caption, name):
        """Chooses name in the file window: the refusal comes as one box while
        the window stays; Return closes the box, Escape the window."""
        self.monitor.main.key("alt+f")
        self.monitor.main.key(menu_key)
        window = self.monitor.window(caption)
        window.type(name)
        window.key("Return")
        box = monitor_ui.message_box(self.monitor)
        self.assertTrue(self.monitor.visible(caption), "the file window stays for another name")
        box.key("Return")
        self.session.wait_window_gone(box)
        window.key("Escape")
        self.session.wait_window_gone(window)

    def test_fifo_and_device_are_refused_at_once(self):
        work = self.session.work
        os.mkfifo(work / "PIPE.IPS")
        os.symlink("/dev/zero", work / "ZERO.IPS")
        # Recording first: after a playback choice the window stays in playback mode.
        for menu_key, caption, name in [("n", CAPTIONS["Form7 recording"], "PIPE.IPS"),
                                        ("n", CAPTIONS["Form7 recording"], "ZERO.IPS"),
                                        ("l", CAPTIONS["Form7 playback"], "PIPE.IPS"),
                                        ("l", CAPTIONS["Form7 playback"], "ZERO.IPS")]:
            with self.subTest(f"{name} from {menu_key}"):
                self.refused(menu_key, caption, name)
        opened = self.monitor.program.open_files()
        self.assertFalse({str(work / "PIPE.IPS"), "/dev/zero"} & opened, "nothing of them is held open")
        self.assertTrue(self.monitor.program.running)

    def test_a_sparse_file_of_20_gib_plays_without_holding_the_window(self):
        big = self.session.work / "BIG.DAT"
        with open(big, "wb") as f:
            f.truncate(20 << 30)
        monitor_ui.set_skip_and_speed(self.monitor, skip=0, speed=10)
        monitor_ui.start_playback(self.monitor, "BIG.DAT")
        harness.wait_for(lambda: str(big) in self.monitor.program.open_files(), "the playback to open the file")
        time.sleep(1.0)  # ten ticks, each reading its share of the zeros
        cpu_before = self.monitor.program.cpu_seconds()
        pressed = time.monotonic()
        monitor_ui.close_record_file(self.monitor)
        harness.wait_for(lambda: str(big) not in self.monitor.program.open_files(),
                         "fileclose to stop the playback", timeout=10)
        self.assertLess(time.monotonic() - pressed, 10)
        self.assertLess(self.monitor.program.cpu_seconds() - cpu_before, 5, "no tick read on for long")
        self.assertEqual(monitor_ui.message_boxes(self.monitor), [], "no end message")


if __name__ == "__main__":
    harness.main()
