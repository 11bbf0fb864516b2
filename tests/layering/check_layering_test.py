#!/usr/bin/env python3
"""The layering rules against small graphs and files that break them or not."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layering as layering  # noqa: E402


def graph(*rows):
    return {name: (kind, folder, linked) for name, kind, folder, linked in rows}


class LinkRules(unittest.TestCase):
    def test_cycles(self):
        rows = [
            ("no links", graph(("a", "STATIC_LIBRARY", "monitor/a", [])), []),
            ("a chain", graph(("a", "STATIC_LIBRARY", "m/a", ["b"]), ("b", "STATIC_LIBRARY", "m/b", ["Qt6::Core"])), []),
            ("two that link each other",
             graph(("a", "STATIC_LIBRARY", "m/a", ["b"]), ("b", "STATIC_LIBRARY", "m/b", ["a"])), [["a", "b", "a"]]),
            ("three round",
             graph(("a", "STATIC_LIBRARY", "m/a", ["b"]), ("b", "STATIC_LIBRARY", "m/b", ["c"]),
                   ("c", "STATIC_LIBRARY", "m/c", ["a"])), [["a", "b", "c", "a"]]),
            ("a diamond is no cycle",
             graph(("a", "EXECUTABLE", "m/a", ["b", "c"]), ("b", "STATIC_LIBRARY", "m/b", ["d"]),
                   ("c", "STATIC_LIBRARY", "m/c", ["d"]), ("d", "STATIC_LIBRARY", "m/d", [])), []),
        ]
        for label, g, want in rows:
            with self.subTest(label):
                self.assertEqual(layering.find_cycles(g), want)

    def test_a_cycle_is_reported_with_its_file(self):
        g = graph(("a", "STATIC_LIBRARY", "monitor/a", ["b"]), ("b", "STATIC_LIBRARY", "monitor/b", ["a"]))
        self.assertEqual(layering.link_breaches(g), ["monitor/a/CMakeLists.txt: library cycle a -> b -> a"])

    def test_serial_links_only_the_comm_driver(self):
        g = graph(("rs232c", "SHARED_LIBRARY", "serial", ["rovantis_comm", "rovantis_abi", "rovantis_forms", "m"]),
                  ("rovantis_comm", "STATIC_LIBRARY", "platform/comm", []),
                  ("rovantis_abi", "INTERFACE_LIBRARY", "platform/abi", []),
                  ("rovantis_forms", "STATIC_LIBRARY", "platform/forms", []))
        self.assertEqual(layering.link_breaches(g),
                         ["serial/CMakeLists.txt: serial/ target rs232c links rovantis_forms, not the comm driver"])


class FolderRules(unittest.TestCase):
    def test_every_cmake_lists_is_read(self):
        P = pathlib.PurePosixPath
        lists = [P("CMakeLists.txt"), P("monitor/CMakeLists.txt"), P("monitor/new/CMakeLists.txt"),
                 P("bench/decode/CMakeLists.txt")]
        rows = [
            ("all read", ["", "monitor", "monitor/new", "bench/decode"], [], []),
            ("a folder nobody adds", ["", "monitor", "bench/decode"], [],
             ["monitor/new/CMakeLists.txt: not added by the add_subdirectory list of monitor/CMakeLists.txt"]),
            ("left out by an option", ["", "monitor", "monitor/new"], [P("bench")], []),
        ]
        for label, read, skipped, want in rows:
            with self.subTest(label):
                self.assertEqual(layering.unread_folders(lists, read, skipped), want)


class IncludeRules(unittest.TestCase):
    def test_qt_headers(self):
        rows = [
            ("monitor/windows/form1.cpp", '#include <QWidget>\n', ["monitor/windows/form1.cpp:1: Qt header QWidget under monitor/"]),
            ("monitor/a.h", '#include "x.h"\n  #  include <QtCore/qglobal.h>\n',
             ["monitor/a.h:2: Qt header QtCore/qglobal.h under monitor/"]),
            ("monitor/a.h", '// QWidget is not used here\n#include <queue>\n', []),
            ("platform/forms/form.cpp", '#include <QWidget>\n', []),
        ]
        for path, text, want in rows:
            with self.subTest(path=path, text=text):
                self.assertEqual(layering.include_breaches(pathlib.PurePosixPath(path), text), want)


if __name__ == "__main__":
    unittest.main()
