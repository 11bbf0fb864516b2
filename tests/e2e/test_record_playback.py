#!/usr/bin/env python3
"""Recording live lines to a file, then playing it back at speed 10: the
file holds each received line, and the clipboard replays the same commands;
the end message comes once and live reception resumes after it."""

import harness
import monitor_ui
import receiver_lines as lines


def first_line(block):
    return block[:block.index(b"\r\n") + 2]


class RecordAndPlayback(harness.SessionTest):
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

        monitor_ui.set_skip_and_speed(monitor, skip=0, speed=10)
        monitor_ui.start_playback(monitor, "TRIP.IPS",
                                  inspect=lambda window: window.screenshot("Form7-playback"))
        seen = [self.session.clipboard()]

        def ended():
            command = self.session.clipboard()
            if command != seen[-1]:
                seen.append(command)
            return monitor_ui.message_boxes(monitor)
        harness.wait_for(ended, "the end of the playback", interval=0.005)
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
