#!/usr/bin/env python3
"""Live data through a pseudo-terminal: the clipboard after each line holds
the command that rovantis-decode (the same decoding core) gives for it, and
the IPS-3000 windows follow the kind of receiver."""

import harness
import monitor_ui
import receiver_lines as lines


def first_line(block):
    return block[:block.index(b"\r\n") + 2]


class LiveData(harness.SessionTest):
    def setUp(self):
        super().setUp()
        self.receiver = self.session.receiver()
        self.monitor = harness.Monitor(self.session, self.receiver).wait_started()
        self.decoder = lines.Decoder(self.session.build)

    def test_each_line_puts_its_command_on_the_clipboard(self):
        track = lines.ips_track(4)
        cases = [
            ("valid IPS-3000 record", track[0]),
            ("record without a fix", lines.ips_record(hemisphere="n")),
            ("record followed by the start of the next", track[1] + track[2][:40]),
            ("the rest of that record", track[2][40:], track[2]),
            ("southern record, not a valid fix", lines.ips_record(hemisphere="S", lat="3539000")),
            ("another valid record", track[3]),
            ("valid $GPRMC", lines.nmea_block(lines.rmc())),
            ("$GPRMC whose rounded second carries into the degrees", lines.nmea_block(lines.rmc(lat="3559.9999"))),
            ("southern $GPRMC: the same digits, no sign", lines.nmea_block(lines.rmc(ns="S", ew="W"))),
            ("$GPRMC with a wrong checksum", lines.nmea_block(lines.rmc(lat="3541.000").replace(b"*", b"*0"))),
            ("IPS-3000 again after NMEA", track[0]),
        ]
        previous = None
        for name, block, *line in cases:
            with self.subTest(name):
                expected = self.decoder.clipboard(line[0] if line else first_line(block))
                self.assertIsNotNone(expected)
                self.assertNotEqual(expected, previous, "each case must change the clipboard")
                self.monitor.send_expecting(block, expected)
                previous = expected
        self.monitor.main.screenshot("main-window")

    def test_lines_without_a_fix_or_not_first_leave_the_clipboard(self):
        valid = lines.nmea_block(lines.rmc())
        command = self.decoder.clipboard(first_line(valid))
        self.monitor.send_expecting(valid, command)
        cases = [
            ("$GPRMC with status V", lines.nmea_block(lines.rmc(status="V"))),
            ("$GPRMC cut after its ninth comma", lines.nmea_block(lines.nmea("GPRMC,123519,A,3539.491,N,13944.470,E,000.5,054.7"))),
            ("tail of a sentence, then one without a fix", b"470,E,000.5,054.7,120695,003.1,W*6A\r\n" + lines.nmea_block(lines.rmc(lat="3540.000", status="V"))),
            ("an IPS-3000 record one byte short", lines.ips_record()[:107] + b"\r\n" + lines.gga()),
        ]
        for name, block in cases:
            with self.subTest(name):
                self.monitor.send(block)  # returns once the window shows the line
                self.assertEqual(self.session.clipboard(), command)

    def test_view_windows_follow_the_receiver(self):
        monitor, main = self.monitor, self.monitor.main
        record = lines.ips_record()
        monitor.send_expecting(record, self.decoder.clipboard(record))

        shown = {}
        for key, form in (("ctrl+g", "Form6"), ("ctrl+i", "Form5"), ("ctrl+s", "Form3")):
            with self.subTest(key):
                main.key(key)
                window = monitor.window(harness.CAPTIONS[form])
                monitor.check_client_area(self, window, form)
                window.screenshot(form)
                shown[form] = window
        self.assertGreater(harness.colour_count(self.session.screenshot("all-windows")), 4)
        titles = {form: w.title() for form, w in shown.items()}

        # The grid locator's OFF button is its cancel button: Esc hides it.
        shown["Form6"].key("Escape")
        self.session.wait_window_gone(shown["Form6"])

        # A $GPRMC sentence closes the IPS-3000 windows and disables their keys.
        sentence = lines.nmea_block(lines.rmc())
        monitor.send_expecting(sentence, self.decoder.clipboard(first_line(sentence)))
        self.session.wait_window_gone(shown["Form5"])
        self.session.wait_window_gone(shown["Form3"])
        main.key("ctrl+i", "ctrl+s", "ctrl+g")
        # Keys are handled in order: once the grid locator shows, the other two were refused.
        monitor.window(harness.CAPTIONS["Form6"])
        self.assertFalse(monitor.visible(harness.CAPTIONS["Form5"]), "Ctrl+I after $GPRMC")
        self.assertFalse(monitor.visible(harness.CAPTIONS["Form3"]), "Ctrl+S after $GPRMC")
        self.assertEqual(titles, {form: harness.CAPTIONS[form] for form in shown}, "window titles")

    def test_help_menu_shows_the_title_picture_and_the_version(self):
        monitor, main = self.monitor, self.monitor.main
        before = self.session.windows(pid=monitor.program.pid)
        main.key("alt+h")
        main.key("a")  # ROVANTIS(&A)...: the title picture, centred, until a key
        picture = self.session.new_window(before, pid=monitor.program.pid)
        width, height = harness.client_area_pixels("Form4")[2:]
        info = picture.info()
        self.assertEqual((info["width"], info["height"]), (width, height), "title picture size")
        self.assertEqual((info["x"], info["y"]), ((1280 - width) // 2, (1024 - height) // 2), "centred")
        self.assertGreater(harness.colour_count(picture.screenshot("Form4")), 4)
        picture.key("space")
        self.session.wait_window_gone(picture)

        main.key("alt+h")
        main.key("v")  # ﾊﾞｰｼﾞｮﾝ情報(&V)...
        box = monitor_ui.message_box(monitor)
        box.screenshot("version")
        box.key("Return")
        self.session.wait_window_gone(box)


if __name__ == "__main__":
    harness.main()
