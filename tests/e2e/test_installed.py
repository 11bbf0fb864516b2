#!/usr/bin/env python3
"""The program as installed: `cmake --install` into a scratch prefix under a
DESTDIR, the installed monitor started from another folder (its library, its
help file and its pictures found from where it is), the desktop files checked
by the desktop's own validators, the man pages rendered, and the Debian
package built, inspected and unpacked into a scratch root that runs too."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import harness

PROGRAMS = ["rovantis", "rovantis-sim", "rovantis-decode", "rovantis-help"]
MAN_PAGES = [f"share/man/man1/{p}.1.gz" for p in PROGRAMS]
DESKTOP_ID = "org.rovantis.Rovantis"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
HELP_CONTENTS = "ROVANTIS ヘルプ - 目次"
RECORD_TYPE = "application/x-rovantis-record"


def expected_files(libdir):
    """What the installation holds, relative to the prefix."""
    return ([f"bin/{p}" for p in PROGRAMS] + [f"{libdir}/librs232c.so", "share/rovantis/ROVANTIS.HLP",
                                               "share/rovantis/ROVANTIS_EN.HLP",
                                               "share/rovantis/translations/rovantis_en.qm",
                                               f"share/applications/{DESKTOP_ID}.desktop",
                                               f"share/metainfo/{DESKTOP_ID}.metainfo.xml",
                                               f"share/mime/packages/{DESKTOP_ID}.xml",
                                               "share/doc/rovantis/copyright", "share/doc/rovantis/changelog.Debian.gz"]
            + [f"share/icons/hicolor/{n}x{n}/apps/rovantis.png" for n in ICON_SIZES] + MAN_PAGES)


def run(*argv, **kwargs):
    result = subprocess.run([str(a) for a in argv], capture_output=True, text=True, timeout=120, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, argv))} failed ({result.returncode}):\n"
                             f"{result.stdout}\n{result.stderr}")
    return result


def cache_value(build, name):
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    raise AssertionError(f"{name} not in the build's cache")


class Installed(harness.SessionTest):
    def setUp(self):
        super().setUp()
        self.scratch = Path(tempfile.mkdtemp(prefix="rovantis-install-"))
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        self.libdir = cache_value(self.session.build, "ROVANTIS_PRIVATE_LIBDIR")

    def window_pid(self, window):
        return int(self.session.x("xdotool", "getwindowpid", window.wid).stdout)

    def check_runs_from(self, prefix, name):
        """Starts <prefix>/bin/rovantis from a folder without a help file: the
        title picture, the main window on the open port, the library from the
        private folder, and the help menu opening the installed help file."""
        self.assertFalse((self.session.work / "ROVANTIS.HLP").exists())
        receiver = self.session.receiver()
        monitor = harness.Monitor(self.session, receiver, name=name, executable=prefix / "bin" / "rovantis")
        picture = harness.wait_for(lambda: self.session.windows(pid=monitor.program.pid), "the title picture")[0]
        self.assertEqual(picture.size(), harness.client_area_pixels("Form4")[2:], "title picture size")
        self.assertGreater(harness.colour_count(picture.screenshot(f"{name}-title")), 4, "the title picture is drawn")
        monitor.wait_started()
        # Docks match the window to the menu entry by the class its StartupWMClass names.
        wm_class = self.session.x("xprop", "-id", monitor.main.wid, "WM_CLASS").stdout
        self.assertIn('"ROVANTIS"', wm_class)
        maps = Path(f"/proc/{monitor.program.pid}/maps").read_text()
        library = prefix / self.libdir / "librs232c.so"
        self.assertIn(str(library.resolve()), maps, "the control library of this installation")

        monitor.main.key("alt+h")
        monitor.main.key("h")
        viewer = self.session.window(HELP_CONTENTS)
        argv = Path(f"/proc/{self.window_pid(viewer)}/cmdline").read_bytes().split(b"\0")[:-1]
        self.assertEqual(Path(argv[0].decode()).resolve(), (prefix / "bin" / "rovantis-help").resolve())
        self.assertEqual(Path(argv[1].decode()).resolve(), (prefix / "share/rovantis/ROVANTIS.HLP").resolve())
        viewer.key("ctrl+q")
        self.session.wait_window_gone(viewer)
        self.assertEqual(monitor.quit(), 0)
        self.assertEqual(monitor.program.output(), "", "nothing on standard error")

    def test_installed_under_a_destdir_runs_from_another_folder(self):
        destdir = self.scratch / "dest"
        run("cmake", "--install", self.session.build, "--prefix", "/usr",
            env=dict(os.environ, DESTDIR=str(destdir)))
        prefix = destdir / "usr"
        missing = [f for f in expected_files(self.libdir) if not (prefix / f).is_file()]
        self.assertEqual(missing, [], "installed files")
        for program in PROGRAMS:
            self.assertTrue(os.access(prefix / "bin" / program, os.X_OK), program)
        self.check_runs_from(prefix, "installed")

    def test_desktop_entry_metainfo_and_man_pages_pass_their_checkers(self):
        prefix = self.scratch / "prefix"
        run("cmake", "--install", self.session.build, "--prefix", prefix)
        desktop = prefix / f"share/applications/{DESKTOP_ID}.desktop"
        run("desktop-file-validate", desktop)
        entry = desktop.read_text()
        for line in ("Exec=rovantis %f", f"MimeType={RECORD_TYPE};", "StartupWMClass=ROVANTIS", "Icon=rovantis", "Categories=Utility;Geography;", "Name=ROVANTIS GPS Monitor",
                     "Name[ja]=ROVANTIS GPS モニタ"):
            self.assertIn(line + "\n", entry)
        metainfo = prefix / f"share/metainfo/{DESKTOP_ID}.metainfo.xml"
        run("appstreamcli", "validate", "--no-net", metainfo)
        for tag in ("<developer id=", "<content_rating "):
            self.assertIn(tag, metainfo.read_text())
        for page in MAN_PAGES:
            with self.subTest(page=page):
                shown = run("man", "--warnings", "-l", prefix / page,
                            env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="", LANG="C.UTF-8"))
                self.assertEqual(shown.stderr, "", "no warnings from groff")
                name = Path(page).name.removesuffix(".1.gz")
                self.assertIn("NAME", shown.stdout)
                self.assertIn(name, shown.stdout)
                self.assertGreater(len(shown.stdout.splitlines()), 15)

    def test_record_files_are_known_by_name_and_content_and_open_in_the_monitor(self):
        prefix = self.scratch / "prefix"
        run("cmake", "--install", self.session.build, "--prefix", prefix)
        run("update-mime-database", prefix / "share/mime")
        run("update-desktop-database", prefix / "share/applications")
        env = dict(os.environ, XDG_DATA_DIRS=f"{prefix / 'share'}:/usr/share", XDG_DATA_HOME=str(self.scratch / "none"),
                   XDG_CONFIG_HOME=str(self.scratch / "config"), XDG_CURRENT_DESKTOP="", DE="")
        files = self.scratch / "files"
        files.mkdir()
        rows = [  # name, content, type
            ("TRIP.IPS", b"SONY0195061", RECORD_TYPE),
            ("TRIP.NME", b"$GPGGA,123519", RECORD_TYPE),  # by name, whatever opens it
            ("trip.nme", b"$GNRMC,123519", RECORD_TYPE),
            ("drive", b"SONY0195061", RECORD_TYPE),  # by content alone
            ("sentences", b"$GPRMC,123519", RECORD_TYPE),
            ("game.ips", b"PATCH\0\0\0EOF", "application/x-ips-patch"),  # another program's .ips
            ("notes.txt", b"SONY is a name\n", "text/plain"),
            ("gga", b"$GPGGA,123519,3539.491\n", "text/plain"),
        ]
        for name, content, expected in rows:
            with self.subTest(file=name):
                (files / name).write_bytes(content + b"\r\n")
                found = run("xdg-mime", "query", "filetype", files / name, env=env).stdout.strip()
                self.assertEqual(found, expected)
        default = run("xdg-mime", "query", "default", RECORD_TYPE, env=env).stdout.strip()
        self.assertEqual(default, f"{DESKTOP_ID}.desktop")

    def test_debian_package_holds_the_files_and_runs_unpacked(self):
        out = self.scratch / "package"
        run("cpack", "-G", "DEB", "-B", out, "--config", self.session.build / "CPackConfig.cmake")
        debs = list(out.glob("rovantis_*.deb"))
        self.assertEqual(len(debs), 1, f"one package in {out}")
        info = run("dpkg-deb", "--info", debs[0]).stdout
        fields = {}
        for line in info.splitlines():
            key, sep, value = line.strip().partition(": ")
            if sep and not line.startswith("  "):
                fields[key] = value
        self.assertEqual(fields.get("Package"), "rovantis")
        self.assertEqual(fields.get("Architecture"), run("dpkg", "--print-architecture").stdout.strip())
        depends = fields.get("Depends", "")
        for needed in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libstdc++6", "libc6", "fonts-ipafont-gothic"):
            self.assertIn(needed, depends, "Depends")
        self.assertEqual(fields.get("Recommends"), "xdg-utils")
        self.assertTrue(fields.get("Maintainer", "").endswith("@rovantis.org>"), fields.get("Maintainer"))
        if shutil.which("lintian"):
            checked = subprocess.run(["lintian", "--fail-on", "error,warning", str(debs[0])], capture_output=True,
                                     text=True, timeout=240)
            hints = [line for line in checked.stdout.splitlines() if line[:2] in ("E:", "W:")]
            self.assertEqual((checked.returncode, hints), (0, []), checked.stdout + checked.stderr)
        listed = {line.split()[-1].removeprefix("./") for line in run("dpkg-deb", "--contents", debs[0]).stdout.splitlines()}
        missing = [f for f in expected_files(self.libdir) if "usr/" + f not in listed]
        self.assertEqual(missing, [], "files in the package")

        root = self.scratch / "root"
        run("dpkg-deb", "-x", debs[0], root)
        self.check_runs_from(root / "usr", "unpacked")


if __name__ == "__main__":
    harness.main()
