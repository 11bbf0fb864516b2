#!/usr/bin/env python3
"""The settings window through the keyboard: the NMEA receiver at 4800 bit/s,
Japan time with time labels. The port follows the setting; the clipboard
carries "/tex=" on whole minutes."""

import re
import termios

import harness
import monitor_ui
import receiver_lines as lines


class Settings(harness.SessionTest):
    def open_and_choose_nmea_japan_time_labels(self, monitor):
        settings = monitor_ui.open_settings(monitor)
        monitor.check_client_area(self, settings, "Form2")
        settings.screenshot("Form2")
        monitor_ui.choose_nmea_japan_time_with_labels(settings)
        settings.screenshot("Form2-chosen")
        self.assertFalse(monitor.receiver and monitor.receiver.opened_by(monitor.program),
                         "the port is closed while the settings window is open")
        monitor_ui.confirm_settings(settings)
        self.session.wait_window_gone(settings)

    def test_time_labels_on_whole_minutes_in_japan_time(self):
        receiver = self.session.receiver()
        monitor = harness.Monitor(self.session, receiver).wait_started()
        # The IPS-3000 windows are open before the change of receiver.
        monitor.main.key("ctrl+i")
        status = monitor.window(harness.CAPTIONS["Form5"])

        self.open_and_choose_nmea_japan_time_labels(monitor)
        receiver.wait_opened_by(monitor.program)
        self.assertEqual(receiver.line_speed(), termios.B4800, "the port follows the chosen speed")
        self.session.wait_window_gone(status)

        times = ("030558", "030559", "030600", "030601", "030602")
        sentences = [lines.rmc(time=t, lat="3539.%03d" % (400 + i)) for i, t in enumerate(times)]
        expected = [row["clipboard"].encode() for row in
                    lines.Decoder(self.session.build, "--jst", "--time-labels").decode(sentences)]
        # The label comes with the line after the whole minute, in Japan time.
        self.assertEqual([bool(re.search(rb"/tex=12:06/", e)) for e in expected],
                         [False, False, False, True, False])
        for sentence, command in zip(sentences, expected):
            with self.subTest(sentence.decode().strip()):
                monitor.send_expecting(lines.nmea_block(sentence), command)

        # The IPS-3000 views stay shut: once the grid locator shows, Ctrl+I was refused.
        monitor.main.key("ctrl+i", "ctrl+g")
        monitor.window(harness.CAPTIONS["Form6"])
        self.assertFalse(monitor.visible(harness.CAPTIONS["Form5"]))

    def test_the_simulator_follows_with_nmea_sentences(self):
        # The simulator writes each line at once (--no-pace): a port that
        # opens while a paced line is half sent takes its tail as the first
        # line of the next block, and since only that line counts and the
        # port drops what comes while a line is handled, the blocks can stay
        # out of step for a long time. Its first fix is 15 s before a whole
        # minute, UTC.
        link = self.session.devices / "com1"
        link.parent.mkdir(parents=True)
        simulator = self.session.start([self.session.bin / "rovantis-sim", "--link", link, "--no-pace",
                                        "--start-time", "1995-06-12T03:04:45Z", "--invalid-start", "0"],
                                       "rovantis-sim")
        harness.wait_for(link.exists, "the simulator's terminal")
        monitor = harness.Monitor(self.session, None).wait_started()
        ips = re.compile(rb"^ORD=CLS\r\nORD=POI/ido=\d\d'\d\d'\d\d'\d/kei=\d{3}'\d\d'\d\d'\d/col=1[24]\r\n$")
        first = harness.wait_for(self.session.clipboard, "a command from the simulator's records")
        self.assertRegex(first, ips)

        self.open_and_choose_nmea_japan_time_labels(monitor)
        harness.wait_for(lambda: "sending NMEA" in simulator.output(), "the simulator to follow the line speed")
        # $GPRMC positions are whole seconds (tenths 0); the label is the
        # Japan time of the whole minute, 03:05 UTC.
        nmea = re.compile(rb"^ORD=CLS\r\nORD=POI/ido=\d\d'\d\d'\d\d'0/kei=\d{3}'\d\d'\d\d'0(/tex=12:05)?/col=14\r\n$")
        seen = [first]

        def labelled():
            command = self.session.clipboard()
            if command != seen[-1]:
                seen.append(command)
            return b"/tex=" in command
        harness.wait_for(labelled, "a command with a time label", timeout=90)
        for command in seen:
            self.assertTrue(ips.match(command) or nmea.match(command), command)
        self.assertRegex(seen[-1], nmea)
        self.assertEqual(sum(b"/tex=" in c for c in seen), 1)
        # The next fix has no label.
        after = self.session.wait_clipboard_change(seen[-1])
        self.assertRegex(after, nmea)
        self.assertNotIn(b"/tex=", after)


if __name__ == "__main__":
    harness.main()
