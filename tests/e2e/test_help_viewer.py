#!/usr/bin/env python3
"""The help viewer as a user meets it: its window, keyboard navigation, and
the message for a help file that is not there, and files made to cost it
time."""

import harness


class HelpViewer(harness.SessionTest):
    def setUp(self):
        super().setUp()
        self.help_file = self.session.build / "share" / "ROVANTIS.HLP"

    def test_keyboard_moves_between_topics_and_back(self):
        viewer = self.session.start([self.session.bin / "rovantis-help", self.help_file], "rovantis-help")
        window = self.session.window("ROVANTIS ヘルプ - 目次", pid=viewer.pid)
        window.screenshot("contents")
        # Tab gives the contents tree the keyboard; the next entry opens its topic.
        window.key("Tab", "Down", "Return")
        overview = "ROVANTIS ヘルプ - ROVANTIS の概要"
        harness.wait_for(lambda: window.title() == overview, f"the title {overview!r}")
        window.key("alt+Left")
        harness.wait_for(lambda: window.title() == "ROVANTIS ヘルプ - 目次", "the way back to the contents")
        window.key("ctrl+q")
        self.assertEqual(viewer.wait_exit(), 0)

    def test_missing_help_file_is_reported_and_ends_the_viewer(self):
        viewer = self.session.start([self.session.bin / "rovantis-help", self.session.work / "NONE.HLP"],
                                    "rovantis-help")
        box = self.session.window("ROVANTIS ヘルプ", pid=viewer.pid)
        width, height = box.size()
        self.assertLess(width, 900, "a message box, not the viewer")
        box.screenshot("missing-file")
        box.key("Return")
        self.assertEqual(viewer.wait_exit(), 1)

    def test_hostile_files_are_shown_or_refused_at_once(self):
        """Files made to cost the viewer time: thousands of topics each under
        the one before, a file's worth of unclosed marks, lines as long as
        the format allows, and one line of 6 MB. Each is shown or refused
        within a few CPU seconds (the bound is generous: linear work takes a
        fraction of one)."""
        chain = "@topic t0 Top\ntext\n" + "".join(
            f"@topic t{i} Topic {i}\n@parent t{i - 1}\nsome [[t0]] text\n" for i in range(1, 3000))
        longest_lines = "@topic t0 Top\n" + ("[[" * 2048 + "\n") * 200 + ("*" * 4096 + "\n") * 50
        cases = [("chain", chain, "Top - Top", 0),
                 ("longest-lines", longest_lines, "Top - Top", 0),
                 ("one-line", "@topic t0 Top\n" + "[[" * 3_000_000 + "\n", "ROVANTIS ヘルプ", 1),
                 ("too-large", "@topic t0 Top\n" + ("*" * 100 + "\n") * 60_000, "ROVANTIS ヘルプ", 1)]
        for name, text, title, status in cases:
            with self.subTest(name):
                path = self.session.work / f"{name}.HLP"
                path.write_text(text, encoding="utf-8")
                viewer = self.session.start([self.session.bin / "rovantis-help", path], "rovantis-help")
                window = self.session.window(title, pid=viewer.pid)
                self.assertLess(viewer.cpu_seconds(), 5.0, "CPU seconds to show it")
                window.key("Return" if status else "ctrl+q")
                self.assertEqual(viewer.wait_exit(), status)


if __name__ == "__main__":
    harness.main()
