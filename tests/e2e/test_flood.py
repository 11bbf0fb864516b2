#!/usr/bin/env python3
"""A flood on the line, against the real program: records written to the
pseudo-terminal as fast as it takes them for several seconds. The monitor
never shows more than one message box at a time, keeps its memory, answers
its menu throughout, and shows the last record once the flood ends."""

import threading
import time

import harness
import monitor_ui
import receiver_lines

FLOOD_SECONDS = 8


class Flood(harness.SessionTest):
    def test_a_flood_keeps_one_box_at_most_and_the_window_answering(self):
        receiver = self.session.receiver()
        monitor = harness.Monitor(self.session, receiver).wait_started()
        program = monitor.program
        decoder = receiver_lines.Decoder(self.session.build)
        record = receiver_lines.ips_record()
        monitor.send_expecting(record, decoder.clipboard(record))
        before = program.memory_kib()["VmRSS"]

        stop = threading.Event()
        block = record * 64
        sent = [0]

        def flood():
            while not stop.is_set():
                receiver.send(block)
                sent[0] += len(block)

        feeder = threading.Thread(target=flood, daemon=True)
        feeder.start()
        most_boxes = 0
        end = time.monotonic() + FLOOD_SECONDS
        try:
            while time.monotonic() < end:
                boxes = monitor_ui.message_boxes(monitor)
                most_boxes = max(most_boxes, len(boxes))
                for box in boxes:  # the user answers what is shown
                    box.key("Return")
                self.assertTrue(program.running(), "the monitor survives the flood")
                time.sleep(0.3)
            # The window answers its menu during the flood: the version box opens and closes.
            for box in monitor_ui.message_boxes(monitor):
                box.key("Return")
                self.session.wait_window_gone(box)
            monitor.main.key("alt+h")
            monitor.main.key("v")
            version = monitor_ui.message_box(monitor)
            version.key("Return")
            self.session.wait_window_gone(version)
        finally:
            stop.set()
            feeder.join(10)

        self.assertGreater(sent[0], 100 * len(record), "the flood was written")
        self.assertLessEqual(most_boxes, 1, "never more than one message box at a time")
        grown = program.memory_kib()["VmRSS"] - before
        self.assertLess(grown, 20 * 1024, f"resident memory grew {grown} KiB over the flood")

        # After it, a record with other digits reaches the clipboard.
        for box in monitor_ui.message_boxes(monitor):
            box.key("Return")
            self.session.wait_window_gone(box)
        last = receiver_lines.ips_record(lat="3539301")
        monitor.send_expecting(last, decoder.clipboard(last))
        self.assertEqual(monitor.quit(), 0)


if __name__ == "__main__":
    harness.main()
