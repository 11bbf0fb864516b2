#!/usr/bin/env python3
"""Start-up as a user sees it: the title picture, then the main window; a
second copy refuses to run and leaves its port alone."""

import termios
import time

import harness
import monitor_ui
import receiver_lines


class StartUp(harness.SessionTest):
    def test_title_picture_then_main_window_then_reception(self):
        receiver = self.session.receiver()
        monitor = harness.Monitor(self.session, receiver)
        program = monitor.program
        first = harness.wait_for(lambda: self.session.windows(pid=program.pid), "the first window")
        self.assertEqual(len(first), 1, f"one window at first, the title picture: {first}")
        picture = first[0]
        shown = time.monotonic()
        self.assertEqual(picture.size(), harness.client_area_pixels("Form4")[2:], "title picture size")

        # A loaded machine may show the window a moment before it is drawn.
        def drawn():
            shot = picture.screenshot("title-picture")
            return harness.colour_count(shot) > 4
        harness.wait_for(drawn, "the title picture drawn during the wait", timeout=1.5)

        main = monitor.wait_started().main
        self.assertFalse(picture.viewable(), "the title picture is gone when the main window shows")
        self.assertGreater(time.monotonic() - shown, 0.5, "the title picture stays for the start-up wait")
        monitor.check_client_area(self, main, "Form1", menu_bar=True)
        main.screenshot("main-window")
        title = main.title()

        # The port is open at 9600 bit/s and a record goes straight to the clipboard.
        self.assertEqual(receiver.line_speed(), termios.B9600)
        record = receiver_lines.ips_record()
        monitor.send_expecting(record, receiver_lines.Decoder(self.session.build).clipboard(record))
        main.screenshot("main-window-with-record")

        self.assertEqual(monitor.quit(), 0)
        self.assertFalse(receiver.opened_by(program))
        self.assertEqual(title, harness.MAIN_TITLE, "window title")

    def test_second_copy_refuses_and_leaves_its_port_alone(self):
        receiver = self.session.receiver()
        first = harness.Monitor(self.session, receiver, name="first").wait_started()

        # The second copy gets its own COM1, so that any opening of it shows.
        other_config = self.session.root / "other-config"
        other = self.session.receiver(config=other_config)
        speed_before = other.line_speed()
        second = harness.Monitor(self.session, other, name="second",
                                 env={"XDG_CONFIG_HOME": str(other_config)}).program
        opened = []

        def refusal_shown():
            if other.opened_by(second):
                opened.append(True)
            windows = self.session.windows(pid=second.pid)
            boxes = [w for w in windows if w.size() != harness.client_area_pixels("Form4")[2:]]
            return boxes[0] if boxes else None
        box = harness.wait_for(refusal_shown, "the second copy's message")
        box.screenshot("second-copy-message")
        self.assertEqual(box.title(), monitor_ui.MESSAGE_BOX_TITLE)
        self.assertEqual(len(self.session.windows(pid=second.pid)), 1, "the message alone, no main window")

        box.key("Return")
        self.assertEqual(second.wait_exit(), 1, "a refused copy exits with status 1")
        self.assertEqual(opened, [], "the second copy opened its port")
        self.assertEqual(other.line_speed(), speed_before, "the second copy configured its port")

        # The first copy goes on receiving.
        record = receiver_lines.ips_record()
        first.send_expecting(record, receiver_lines.Decoder(self.session.build).clipboard(record))


if __name__ == "__main__":
    harness.main()
