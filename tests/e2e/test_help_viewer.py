#!/usr/bin/env python3
"""The help viewer as a user meets it: its window, keyboard navigation, and
the message for a help file that is not there."""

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


if __name__ == "__main__":
    harness.main()
