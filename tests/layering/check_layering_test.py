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
        g = graph(("rovantis_a", "STATIC_LIBRARY", "monitor/a", ["rovantis_b"]),
                  ("rovantis_b", "STATIC_LIBRARY", "monitor/b", ["rovantis_a"]))
        self.assertEqual(layering.link_breaches(g),
                         ["monitor/a/CMakeLists.txt: library cycle rovantis_a -> rovantis_b -> rovantis_a"])

    def test_serial_links_only_the_comm_driver(self):
        g = graph(("rs232c", "SHARED_LIBRARY", "serial", ["rovantis_comm", "rovantis_abi", "rovantis_forms", "m"]),
                  ("rovantis_comm", "STATIC_LIBRARY", "platform/comm", []),
                  ("rovantis_abi", "INTERFACE_LIBRARY", "platform/abi", []),
                  ("rovantis_forms", "STATIC_LIBRARY", "platform/forms", []))
        self.assertEqual(layering.link_breaches(g),
                         ["serial/CMakeLists.txt: serial/ target rs232c links rovantis_forms, not the comm driver"])


    def test_programs_link_no_test_support(self):
        g = graph(("rovantis", "EXECUTABLE", "monitor/program", ["monitor_app"]),
                  ("monitor_app", "STATIC_LIBRARY", "monitor/app", ["rovantis_test_services", "monitor_windows"]),
                  ("monitor_windows", "STATIC_LIBRARY", "monitor/windows", []),
                  ("rovantis_test_services", "STATIC_LIBRARY", "platform/forms/services", []),
                  ("playback_test", "EXECUTABLE", "tests/monitor/recording", ["rovantis_test_services", "support"]),
                  ("support", "STATIC_LIBRARY", "tests/support", []),
                  ("rovantis-sim", "EXECUTABLE", "tools/sim", ["support"]))
        self.assertEqual(layering.link_breaches(g), [
            "monitor/program/CMakeLists.txt: program rovantis links test support rovantis_test_services",
            "tools/sim/CMakeLists.txt: program rovantis-sim links test support support",
        ])

    def test_monitor_prefix_says_whether_the_windows_are_linked(self):
        g = graph(("monitor_windows", "STATIC_LIBRARY", "monitor/windows", []),
                  ("monitor_receiver", "STATIC_LIBRARY", "monitor/receiver", ["monitor_gate"]),
                  ("monitor_gate", "STATIC_LIBRARY", "monitor/gate", ["monitor_windows"]),
                  ("rovantis_command_line", "STATIC_LIBRARY", "monitor/program", ["monitor_receiver"]),
                  ("monitor_rules", "STATIC_LIBRARY", "monitor/receiver", ["rovantis_state"]),
                  ("rovantis_state", "STATIC_LIBRARY", "monitor/state", []),
                  ("rovantis", "EXECUTABLE", "monitor/program", ["monitor_receiver"]))
        self.assertEqual(layering.link_breaches(g), [
            "monitor/receiver/CMakeLists.txt: monitor_rules links no windows; its name is to start rovantis_",
            "monitor/program/CMakeLists.txt: rovantis_command_line links the windows; its name is to start monitor_",
        ])

    def test_pure_rules_reach_no_qt(self):
        g = graph(("rovantis_settings_rules", "STATIC_LIBRARY", "monitor/settings", ["rovantis_services"]),
                  ("rovantis_services", "STATIC_LIBRARY", "platform/forms/services", ["Qt6::Widgets"]),
                  ("monitor_windows", "STATIC_LIBRARY", "monitor/windows", ["Qt6::Widgets"]))
        self.assertEqual(layering.link_breaches(g), [
            "platform/forms/services/CMakeLists.txt: rovantis_services reaches Qt6::Widgets; it is to stay free of Qt",
            "monitor/settings/CMakeLists.txt: rovantis_settings_rules reaches Qt6::Widgets; it is to stay free of Qt",
        ])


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

    def test_header_names_are_unique(self):
        P = pathlib.PurePosixPath
        rows = [
            ("all different", [P("monitor/state/a.h"), P("tools/sim/b.h")], []),
            ("one name in two layers", [P("monitor/state/ips_record.h"), P("tools/sim/x.h"), P("tools/sim/ips_record.h")],
             ["monitor/state/ips_record.h and tools/sim/ips_record.h: two headers named ips_record.h"]),
        ]
        for label, headers, want in rows:
            with self.subTest(label):
                self.assertEqual(layering.same_named_headers(headers), want)


class IncludeRules(unittest.TestCase):
    def test_qt_headers(self):
        rows = [
            ("monitor/windows/form1.cpp", '#include <QWidget>\n', ["monitor/windows/form1.cpp:1: Qt header QWidget under monitor/"]),
            ("monitor/windows/a.h", '#include "x.h"\n  #  include <QtCore/qglobal.h>\n',
             ["monitor/windows/a.h:2: Qt header QtCore/qglobal.h under monitor/"]),
            ("monitor/windows/a.h", '// QWidget is not used here\n#include <queue>\n', []),
            ("platform/forms/form.cpp", '#include <QWidget>\n', []),
        ]
        for path, text, want in rows:
            with self.subTest(path=path, text=text):
                self.assertEqual(layering.include_breaches(pathlib.PurePosixPath(path), text), want)

    def test_layers(self):
        rows = [
            ("monitor/receiver/reception.cpp", '#include "monitor/run_state/run_state.h"\n', []),
            ("monitor/receiver/reception.cpp", '#include "monitor/receiver/line_assembler.h"\n', []),
            ("monitor/windows/form1.cpp", '#include "monitor/receiver/reception_part.h"\n',
             ["monitor/windows/form1.cpp:1: monitor/windows (layer 7) includes monitor/receiver/reception_part.h "
              "of monitor/receiver above it (layer 10)"]),
            ("monitor/recording/playback.cpp", '\n#include "monitor/receiver/line_store.h"\n',
             ["monitor/recording/playback.cpp:2: monitor/recording includes monitor/receiver/line_store.h "
              "of its peer monitor/receiver"]),
            ("monitor/settings/form2_handlers.cpp", '#include "monitor/recording/playback_decisions.h"\n', []),
            ("serial/events.cpp", '#include "platform/forms/form.h"\n',
             ["serial/events.cpp:1: serial includes platform/forms/form.h of its peer platform/forms"]),
            ("tools/decode/main.cpp", '#include "monitor/display/line_decisions.h"\n', []),
            ("tools/decode/main.cpp", '#include "tools/sim/vehicle_motion.h"\n',
             ["tools/decode/main.cpp:1: tools/decode includes tools/sim/vehicle_motion.h of its peer tools/sim"]),
            ("monitor/state/x.cpp", '#include "tests/support/temp_dir.h"\n',
             ["monitor/state/x.cpp:1: includes test code tests/support/temp_dir.h"]),
            ("monitor/new/x.cpp", '#include <string>\n',
             ["monitor/new: folder not in the layer map (LAYERS in tests/layering/check_layering.py)"]),
            ("monitor/receiver/sub/x.cpp", '#include "monitor/receiver/line_assembler.h"\n', []),
        ]
        for path, text, want in rows:
            with self.subTest(path=path, text=text):
                self.assertEqual(layering.include_breaches(pathlib.PurePosixPath(path), text), want)


if __name__ == "__main__":
    unittest.main()
