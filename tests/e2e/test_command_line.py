#!/usr/bin/env python3
"""The programs' command lines: the monitor's options and their answers
without a display, each program's options as its man page lists them, and
under a display a record file named on the command line played back and
--device taking COM1 for the run."""

import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import harness
import receiver_lines as lines

SOURCE = Path(__file__).resolve().parents[2]
NO_DISPLAY = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}
OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")
MAN_OPTION = re.compile(r"\\-\\-[a-z](?:[a-z0-9]|\\-)*")


def bin_dir():
    return Path(harness.build_dir()).resolve() / "bin"


def run(program, *argv, env=None, cwd=None):
    return subprocess.run([str(bin_dir() / program), *argv], capture_output=True, text=True, timeout=60,
                          env=env or NO_DISPLAY, cwd=cwd)


class WithoutDisplay(unittest.TestCase):
    def test_each_option_answers_without_a_display(self):
        version = re.search(r"project\(rovantis VERSION ([0-9.]+)", (SOURCE / "CMakeLists.txt").read_text())[1]
        with tempfile.TemporaryDirectory() as folder:
            config = {"HOME": folder, "XDG_CONFIG_HOME": folder, "XDG_RUNTIME_DIR": folder}
            record = Path(folder) / "TRIP.IPS"
            record.write_bytes(lines.ips_record())
            unset = dict(NO_DISPLAY, **config)
            rows = [
                # argv, extra environment, exit status, stdout check, stderr check
                (["--help"], {}, 0, lambda out: out.startswith("usage: rovantis "), ""),
                (["-h"], {}, 0, lambda out: out.startswith("usage: rovantis "), ""),
                (["--version"], {}, 0, lambda out: out == f"rovantis {version}\n", ""),
                (["--help", "-platform", "xcb"], {}, 0, lambda out: out.startswith("usage:"), ""),
                (["--bogus"], {}, 2, lambda out: out == "", "rovantis: unknown option --bogus\nusage:"),
                (["A.IPS", "B.IPS"], {}, 2, lambda out: out == "", "rovantis: one record file at most\nusage:"),
                ([], {}, 1, lambda out: out == "", "rovantis: no display: "),
                (["--defaults"], {}, 1, lambda out: out == "", "rovantis: no display: "),
                (["--device", "/dev/null"], {}, 1, lambda out: out == "", "rovantis: no display: "),
                ([str(record)], {}, 1, lambda out: out == "", "rovantis: no display: "),
                ([], {"QT_QPA_PLATFORM": "xcb"}, 1, lambda out: out == "", "rovantis: no display: "),
                ([], {"QT_QPA_PLATFORM": "wayland"}, 1, lambda out: out == "", "rovantis: no display: "),
                # A display named but not there: Qt's own failure, in one line.
                ([], {"DISPLAY": ":4711"}, 1, lambda out: out == "", "rovantis: cannot open the display: "),
            ]
            for argv, extra, status, stdout_ok, stderr_start in rows:
                with self.subTest(argv=argv, env=extra):
                    result = run("rovantis", *argv, env=dict(unset, **extra))
                    self.assertEqual(result.returncode, status, result.stderr)
                    self.assertTrue(stdout_ok(result.stdout), result.stdout)
                    if stderr_start:
                        self.assertTrue(result.stderr.startswith(stderr_start), result.stderr)
                    else:
                        self.assertEqual(result.stderr, "")
                    if status == 1:
                        self.assertEqual(result.stderr.count("\n"), 1, "one line: " + result.stderr)

    def test_man_pages_list_the_options_that_help_names(self):
        for program in ("rovantis", "rovantis-sim", "rovantis-decode", "rovantis-help"):
            with self.subTest(program=program):
                shown = run(program, "--help")
                self.assertEqual(shown.returncode, 0, shown.stderr)
                helped = set(OPTION.findall(shown.stdout))
                page = (SOURCE / "packaging/man" / f"{program}.1").read_text()
                paged = {option.replace("\\", "") for option in MAN_OPTION.findall(page)}
                self.assertGreater(len(helped), 0, shown.stdout)
                self.assertEqual(sorted(helped - paged), [], f"in --help, not in {program}(1)")
                self.assertEqual(sorted(paged - helped), [], f"in {program}(1), not in --help")


class WithDisplay(harness.SessionTest):
    def test_a_record_file_argument_plays_it_back(self):
        receiver = self.session.receiver()
        track = lines.ips_track(3)
        (self.session.work / "TRIP.IPS").write_bytes(b"".join(track))
        decoder = lines.Decoder(self.session.build)
        # Named relative to the folder the monitor starts in.
        monitor = harness.Monitor(self.session, receiver, arguments=["TRIP.IPS"])
        self.session.wait_clipboard(decoder.clipboard(track[-1]))
        self.assertFalse(receiver.opened_by(monitor.program), "the port is closed while the file plays")

    def test_device_is_com1_for_the_run_and_the_link_is_left(self):
        elsewhere = self.session.receiver(port=1)
        given = self.session.receiver(port=2)
        link = os.readlink(self.session.devices / "com1")
        monitor = harness.Monitor(self.session, given, arguments=["--device", given.device]).wait_started()
        self.assertFalse(elsewhere.opened_by(monitor.program))
        block = lines.ips_record()
        monitor.send_expecting(block, lines.Decoder(self.session.build).clipboard(block))
        self.assertEqual(os.readlink(self.session.devices / "com1"), link, "the kept link is unchanged")
        self.assertEqual(monitor.quit(), 0)


if __name__ == "__main__":
    harness.main()
