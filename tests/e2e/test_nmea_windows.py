#!/usr/bin/env python3
"""A multi-GNSS NMEA receiver on a pseudo-terminal: its GGA, GSA and GSV fill
the satellite and receiver status windows of the real program. The channel
frames' colours and which of their labels carry text are read off the
screen and checked against rovantis-decode (the same decisions); pictures of
both windows are kept."""

import subprocess

import harness
import receiver_lines as lines

# One second of a receiver of four systems: the fix sentences from $GN, one
# GSA for each system (NMEA 4.1 system ids), the satellites in view per talker.
SECOND = [
    lines.nmea("GNRMC,123519.00,A,3539.4917,N,13944.4717,E,000.5,54.7,120695,,,A"),
    lines.nmea("GNGGA,123519.00,3539.4917,N,13944.4717,E,1,07,1.1,40.4,M,39.0,M,,"),
    lines.nmea("GNGSA,A,3,09,17,04,,,,,,,,,,1.9,1.1,1.5,1"),
    lines.nmea("GNGSA,A,3,65,,,,,,,,,,,,1.9,1.1,1.5,2"),
    lines.nmea("GNGSA,A,3,11,,,,,,,,,,,,1.9,1.1,1.5,3"),
    lines.nmea("GNGSA,A,3,23,,,,,,,,,,,,1.9,1.1,1.5,4"),
    lines.nmea("GPGSV,2,1,06,09,88,089,31,17,67,200,45,04,45,123,42,12,-3,300,"),
    lines.nmea("GPGSV,2,2,06,31,12,120,22,25,30,045,"),
    lines.nmea("GLGSV,1,1,02,65,40,120,25,66,20,250,33"),
    lines.nmea("GAGSV,1,1,01,11,45,300,33"),
    lines.nmea("GBGSV,1,1,01,23,20,355,19"),
    lines.nmea("GQGSV,1,1,01,02,80,010,44"),
]


def pixel(png, x, y):
    """The colour at (x, y) of a picture as '#rrggbb'."""
    out = subprocess.run(["convert", str(png), "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    return "#" + out.strip().splitlines()[-1].split("#")[1][:6].lower()  # after the header line


def colours_in(png, x, y, width, height):
    """How many colours a rectangle of a picture holds: one for an empty label."""
    out = subprocess.run(["convert", str(png), "-crop", f"{width}x{height}+{x}+{y}", "-format", "%k", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return int(out.strip())


def label_rect(channel, row):
    """Form3's Label6..Label10 of a channel, in pixels of the window's client area."""
    left = 720 + 1920 * (channel % 4)
    top = 120 if channel < 4 else 2040
    return [harness.pixels(v) for v in (left + 120, top + 360 + 240 * row, 1695, 255)]


def open_window(monitor, key, form):
    """Presses the window's key until it opens: its menu item is enabled once
    the receiver's GGA, GSA or GSV has come after the RMC the test waited for."""
    def opened():
        monitor.main.key(key)
        return monitor.visible(harness.CAPTIONS[form])
    harness.wait_for(opened, f"{key} to open {form}", interval=0.5)
    return monitor.window(harness.CAPTIONS[form])


class NmeaWindows(harness.SessionTest):
    def test_a_multi_gnss_receiver_fills_the_satellite_and_status_windows(self):
        session = self.session
        receiver = session.receiver()
        monitor = harness.Monitor(session, receiver).wait_started()
        decoder = lines.Decoder(session.build)
        shown = decoder.decode(SECOND)[-1]
        monitor.send_expecting(b"".join(SECOND), decoder.clipboard(SECOND[0]))

        satellites = open_window(monitor, "ctrl+s", "Form3")
        status = open_window(monitor, "ctrl+i", "Form5")
        self.assertTrue(satellites.viewable() and status.viewable(), "both windows open for an NMEA receiver")

        want = shown["sat_colours"]
        self.assertEqual(want[:4], ["#00ff00"] * 4, "used satellites first")
        self.assertIn("#00ffff", want, "satellites with an SNR")

        def matches():
            picture = satellites.screenshot("nmea-Form3")
            for k in range(8):
                x, y, w, h = label_rect(k, 3)
                if pixel(picture, x + 3, y + h // 2) != want[k]:
                    return False
            return True

        harness.wait_for(matches, "the satellite window's colours")
        picture = satellites.screenshot("nmea-Form3")
        for k in range(8):
            for row in range(5):
                x, y, w, h = label_rect(k, row)
                with self.subTest(channel=k, row=row):
                    self.assertEqual(pixel(picture, x + 3, y + h // 2), want[k], "background")
                    has_text = colours_in(picture, x, y, w, h) > 1
                    self.assertEqual(has_text, shown["satellites"][k][row] != "",
                                     f"caption {shown['satellites'][k][row]!r}")
        self.assertEqual([c[0] for c in shown["satellites"]], ["SV 17", "SV  4", "GA 11", "SV  9", "GL 65", "BD 23", "QZ 02", "GL 66"],
                         "used first, then by SNR")
        self.assertEqual(shown["items"][7:9], ["1 ", " 7 SATELLITES"])
        status_picture = status.screenshot("nmea-Form5")
        self.assertGreater(harness.colour_count(status_picture), 4, "the status window is drawn")
        self.assertEqual((shown["items"][3], shown["fix_colours"][3]), (" 00040m", "#00ff00"), "altitude, 3D")

    def test_the_simulators_multi_gnss_receiver_fills_the_satellite_window(self):
        session = self.session
        session.start([session.bin / "rovantis-sim", "--link", session.devices / "com1", "--kind", "nmea",
                       "--talker", "gnss", "--invalid-start", "0"], "rovantis-sim")
        harness.wait_for(lambda: (session.devices / "com1").is_symlink(), "the simulator's link")
        monitor = harness.Monitor(session).wait_started()
        session.wait_clipboard_change(session.clipboard(), timeout=45)
        satellites = open_window(monitor, "ctrl+s", "Form3")
        status = open_window(monitor, "ctrl+i", "Form5")
        green, cyan, white, grey = "#00ff00", "#00ffff", "#ffffff", "#c0c0c0"
        state = {}

        def filled():
            picture = satellites.screenshot("gnss-Form3")
            colours = []
            for k in range(8):
                x, y, w, h = label_rect(k, 3)
                colours.append(pixel(picture, x + 3, y + h // 2))
            state.update(picture=picture, colours=colours)
            return colours.count(green) >= 4
        harness.wait_for(filled, "eight channels, used satellites green", timeout=45)
        colours = state["colours"]
        self.assertTrue(set(colours) <= {green, cyan, white, grey}, colours)
        self.assertEqual(colours, sorted(colours, key=[green, cyan, white, grey].index), "used ones first")
        for k in range(8):
            x, y, w, h = label_rect(k, 0)
            self.assertEqual(colours_in(state["picture"], x, y, w, h) > 1, colours[k] != grey,
                             f"channel {k}: a number where a satellite is")
        self.assertGreater(harness.colour_count(status.screenshot("gnss-Form5")), 4)


if __name__ == "__main__":
    harness.main()
