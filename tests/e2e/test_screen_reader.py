#!/usr/bin/env python3
"""The main window through the accessibility bus, as a screen reader meets
it: a session bus, the bus launcher and registry of the test's own, the
monitor with accessibility on, and the tree read with pyatspi. Each value is
named by its caption, related to it, and read with the degree sign; the
received line is named and read only; no unnamed filler stands for a line."""

import json
import os
import subprocess
from pathlib import Path

import harness
import receiver_lines as lines

SYSTEM_PYTHON = "/usr/bin/python3"  # the interpreter pyatspi is installed for
WALKER = Path(__file__).resolve().parent / "atspi_tree.py"


class ScreenReader(harness.SessionTest):
    def setUp(self):
        super().setUp()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        self.addCleanup(self.stop, bus)
        address = bus.stdout.readline().strip()
        self.assertTrue(address, "the session bus did not start")
        self.env = dict(self.session.env, DBUS_SESSION_BUS_ADDRESS=address,
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for daemon in (["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                       ["/usr/libexec/at-spi2-registryd", "--use-gnome-session=false"]):
            process = subprocess.Popen(daemon, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
            self.addCleanup(self.stop, process)

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def tree(self):
        result = subprocess.run([SYSTEM_PYTHON, str(WALKER), "rovantis"], env=self.env, capture_output=True,
                                text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_values_are_heard_with_their_captions(self):
        receiver = self.session.receiver()
        monitor = harness.Monitor(self.session, receiver, env=self.env).wait_started()
        block = lines.ips_record()
        monitor.send_expecting(block, lines.Decoder(self.session.build).clipboard(block))

        def value_named(name):
            nodes = [n for n in self.tree() if n["role"] == "label" and n["name"] == name
                     and ["labelled-by", name] in n["relations"]]
            return nodes[0] if nodes and nodes[0]["text"] else None
        latitude = harness.wait_for(lambda: value_named("緯度"), "the latitude through the accessibility bus")
        self.assertEqual(latitude["text"], " N 035°39'29.5\"")
        nodes = self.tree()
        (self.session.artifacts / "atspi-tree.json").write_text(json.dumps(nodes, ensure_ascii=False, indent=1))
        for caption in ("経度", "時間", "高度", "速度", "方位", "受信カウント", "ストアカウント"):
            with self.subTest(caption=caption):
                values = [n for n in nodes if n["name"] == caption and ["labelled-by", caption] in n["relations"]]
                labels = [n for n in nodes if n["name"] == caption and ["label-for", caption] in n["relations"]]
                self.assertEqual((len(values), len(labels)), (1, 1), "the value and its caption, related")
                self.assertNotIn("ﾟ", values[0]["text"] or "")
        received = [n for n in nodes if n["role"] == "text"]
        self.assertEqual(len(received), 1)
        self.assertEqual(received[0]["name"], "受信データ")
        # Read through the bus: the line as the box shows it, not an older one.
        self.assertEqual(received[0]["text"], block.decode("ascii").rstrip("\r\n"))
        self.assertTrue(received[0]["read_only"])
        self.assertFalse(received[0]["editable"])
        fillers = [n for n in nodes if n["role"] == "filler" and not n["name"]]
        self.assertLess(len(fillers), 10, "no filler for every bevel line")
        self.assertEqual(monitor.quit(), 0)


if __name__ == "__main__":
    harness.main()
