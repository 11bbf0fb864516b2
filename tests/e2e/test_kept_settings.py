#!/usr/bin/env python3
"""Settings kept between runs, as the real program keeps them: confirmed in
one run, found by the next in $XDG_CONFIG_HOME/rovantis/rovantis.conf; a
hostile file and --defaults start from the defaults."""

import termios

import harness
import monitor_ui


class KeptSettings(harness.SessionTest):
    def conf(self):
        return self.session.config / "rovantis" / "rovantis.conf"

    def start(self, name, arguments=()):
        receiver = self.session.receiver() if not self.session.receivers else self.session.receivers[0]
        return harness.Monitor(self.session, receiver, name=name, arguments=arguments).wait_started()

    def test_a_confirmed_receiver_speed_is_the_next_runs_and_defaults_forget_it(self):
        first = self.start("first")
        self.assertEqual(first.receiver.line_speed(), termios.B9600)
        settings = monitor_ui.open_settings(first)
        settings.key("Tab", "Tab", "Tab", "space")  # the speed group: 4800bps (NMEA FORMAT)
        settings.key("shift+Tab", "Return")  # back to 設定
        self.session.wait_window_gone(settings)
        harness.wait_for(lambda: first.receiver.line_speed() == termios.B4800, "the port at 4800 bit/s")
        self.assertEqual(first.quit(), 0)
        text = self.conf().read_text()
        self.assertIn("speed=4800", text)
        self.assertNotIn("clock", text, "the clock option is never kept")

        second = self.start("second")
        harness.wait_for(lambda: second.receiver.line_speed() == termios.B4800, "the kept 4800 bit/s")
        self.assertEqual(second.quit(), 0)

        third = self.start("third", arguments=["--defaults"])
        harness.wait_for(lambda: third.receiver.line_speed() == termios.B9600, "the default 9600 bit/s")
        self.assertEqual(third.quit(), 0)
        self.assertEqual(third.program.output(), "")

    def test_a_hostile_file_is_told_once_and_the_program_runs_with_the_defaults(self):
        self.conf().parent.mkdir(parents=True, exist_ok=True)
        self.conf().write_text("[receiver]\nspeed=4800\nport=../../../dev/sda\n")
        monitor = self.start("hostile")
        self.assertEqual(monitor.receiver.line_speed(), termios.B9600)
        self.assertEqual(monitor.quit(), 0)
        told = [line for line in monitor.program.output().splitlines() if line.startswith("rovantis:")]
        self.assertEqual(len(told), 1, monitor.program.output())
        self.assertIn("receiver/port", told[0])


if __name__ == "__main__":
    harness.main()
