"""Drives the real programs as a user would: a private X server, keyboard
input through the X test extension, the clipboard read with xclip, a serial
receiver played through a pseudo-terminal.

Every wait polls the thing awaited with a deadline; nothing waits a fixed time.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import tty
import unittest
from pathlib import Path

DEADLINE = 30.0  # seconds; generous, since ctest runs the suites side by side
POLL = 0.02

MAIN_TITLE = "ROVANTIS β Ver. 0.46"
TWIPS_PER_PIXEL = 15  # at 96 dots per inch


class Timeout(AssertionError):
    pass


def wait_for(condition, what, timeout=DEADLINE, interval=POLL):
    """Polls condition() until it returns something true, and returns that."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Timeout(f"waited {timeout:.0f} s for {what}")
        time.sleep(interval)


def pixels(twips):
    return round(twips / TWIPS_PER_PIXEL)


def ere_escape(text):
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


def shows_caption(title, caption):
    """Whether a window title shows this caption. Qt on X11 may append " — "
    and the application's name to a window's title; that passes here, so that
    one such fault does not hide every other result, and the tests check the
    exact title where they mean to."""
    if title is None or not title.startswith(caption):
        return False
    rest = title[len(caption):]
    return rest == "" or (rest.startswith(" — ") and "—" not in rest[3:])


class Window:
    def __init__(self, session, wid):
        self.session = session
        self.wid = str(wid)

    def __repr__(self):
        return f"Window({self.wid}, {self.title()!r})"

    def __eq__(self, other):
        return isinstance(other, Window) and self.wid == other.wid

    def __hash__(self):
        return hash(self.wid)

    def title(self):
        result = self.session.x("xdotool", "getwindowname", self.wid, check=False)
        return result.stdout.rstrip("\n") if result.returncode == 0 else None

    def info(self):
        """xwininfo's fields: x, y, width, height, viewable."""
        result = self.session.x("xwininfo", "-id", self.wid, check=False)
        if result.returncode != 0:
            return None
        fields = {}
        for key, name in (("Absolute upper-left X", "x"), ("Absolute upper-left Y", "y"),
                          ("Width", "width"), ("Height", "height")):
            match = re.search(rf"^\s*{key}:\s*(-?\d+)", result.stdout, re.M)
            fields[name] = int(match.group(1))
        fields["viewable"] = "IsViewable" in result.stdout
        return fields

    def size(self):
        info = self.info()
        return (info["width"], info["height"]) if info else None

    def viewable(self):
        info = self.info()
        return bool(info and info["viewable"])

    def focus(self):
        self.session.x("xdotool", "windowfocus", "--sync", self.wid)

    def key(self, *keys):
        """Gives the window the keyboard and presses keys (xdotool key names)."""
        self.focus()
        self.session.x("xdotool", "key", "--clearmodifiers", "--delay", "30", *keys)

    def type(self, text):
        self.focus()
        self.session.x("xdotool", "type", "--clearmodifiers", "--delay", "20", text)

    def screenshot(self, name):
        path = self.session.artifacts / f"{name}.png"
        self.session.x("import", "-window", self.wid, str(path))
        return path

    def pixels(self):
        """The window's pixels as raw RGB bytes, to tell when it has changed."""
        return self.session.x("import", "-window", self.wid, "-depth", "8", "rgb:-", binary=True).stdout

    def wait_repainted(self, before, what, timeout=DEADLINE):
        wait_for(lambda: self.pixels() != before, f"{self!r} to show {what}", timeout, interval=0.05)


def colour_count(png):
    """How many colours a picture has: a window that was never drawn has one."""
    result = subprocess.run(["convert", str(png), "-format", "%k", "info:"], capture_output=True, text=True,
                            check=True, timeout=DEADLINE)
    return int(result.stdout.strip())


class Program:
    """A program started under the session's display; its output goes to a log."""

    def __init__(self, session, argv, name, cwd, env):
        self.session = session
        self.name = name
        self.log_path = session.artifacts / f"{name}.log"
        self.log = open(self.log_path, "wb")
        self.started = time.monotonic()
        self.process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.pid = self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=DEADLINE):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout(f"waited {timeout:.0f} s for {self.name} to end") from None

    def stop(self):
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def open_files(self):
        """The targets of the process's open file descriptors."""
        targets = set()
        try:
            entries = os.listdir(f"/proc/{self.pid}/fd")
        except OSError:
            return targets
        for entry in entries:
            try:
                targets.add(os.readlink(f"/proc/{self.pid}/fd/{entry}"))
            except OSError:
                pass
        return targets

    def cpu_seconds(self):
        """User plus system CPU time so far, from /proc/PID/stat."""
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def scheduled_seconds(self):
        """Time on a CPU so far over the process's live threads, from the
        scheduler's nanoseconds: fine enough for a few milliseconds a second,
        where /proc/PID/stat counts whole clock ticks."""
        total = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except FileNotFoundError:  # the thread ended meanwhile
                pass
        return total / 1e9

    def memory_kib(self):
        """VmRSS and VmHWM in KiB, from /proc/PID/status."""
        values = {}
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    values[key] = int(rest.split()[0])
        return values

    def output(self):
        self.log.flush()
        return self.log_path.read_bytes().decode("utf-8", "replace")


class FakeReceiver:
    """A serial receiver played by the test: a pseudo-terminal whose slave is
    configured raw before anything is written, linked as a COM port."""

    def __init__(self, link, via=None):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave, termios.TCSANOW)
        self.device = os.ttyname(self.slave)
        link.parent.mkdir(parents=True, exist_ok=True)
        if via is not None:
            # A name of the test's choosing between the port's link and the
            # terminal: the settings window's device list then shows that name,
            # the same in every run, where the terminal's number is not.
            via.unlink(missing_ok=True)
            os.symlink(self.device, via)
            os.symlink(via, link)
        else:
            os.symlink(self.device, link)
        os.set_blocking(self.master, False)

    def close(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    def line_speed(self):
        """The speed set on the terminal (termios ospeed)."""
        return termios.tcgetattr(self.slave)[5]

    def opened_by(self, program):
        return self.device in program.open_files()

    def wait_opened_by(self, program, timeout=DEADLINE):
        wait_for(lambda: self.opened_by(program), f"{program.name} to open {self.device}", timeout)

    def send(self, data):
        view = memoryview(data)
        while view:
            try:
                view = view[os.write(self.master, view):]
            except BlockingIOError:
                time.sleep(POLL)


class Session:
    """One private X server, configuration, runtime and working directory."""

    def __init__(self, name, build_dir):
        self.name = name
        self.build = Path(build_dir).resolve()
        self.bin = self.build / "bin"
        self.artifacts = self.build / "e2e" / name
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.artifacts.mkdir(parents=True)
        self.root = Path(tempfile.mkdtemp(prefix="rovantis-e2e-"))
        self.config = self.root / "config"
        self.runtime = self.root / "runtime"
        self.home = self.root / "home"
        self.work = self.root / "work"
        for d in (self.config, self.home, self.work):
            d.mkdir()
        self.runtime.mkdir(mode=0o700)
        self.devices = self.config / "rovantis" / "devices"
        self.programs = []
        self.receivers = []
        self.clock_offset = time.time() - time.monotonic()
        self.display = None
        self.xvfb = None
        self._start_x()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.display,
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.config),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
        }
        info = self.x("xwininfo", "-root").stdout
        self.root_window = str(int(re.search(r"Window id: (0x[0-9a-f]+)", info).group(1), 16))

    def _start_x(self):
        read_end, write_end = os.pipe()
        with open(self.artifacts / "Xvfb.log", "wb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE
        while not number.endswith(b"\n"):
            if time.monotonic() > end or self.xvfb.poll() is not None:
                raise RuntimeError("Xvfb did not start; see " + str(self.artifacts / "Xvfb.log"))
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb closed its display pipe")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def close(self):
        for program in reversed(self.programs):
            program.stop()
        for receiver in self.receivers:
            receiver.close()
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        shutil.rmtree(self.root, ignore_errors=True)
        # Tests run as root: a program that set the computer's clock would
        # really have changed it. Say so loudly.
        moved = time.time() - time.monotonic() - self.clock_offset
        if abs(moved) > 30:
            raise AssertionError(f"the computer's clock moved by {moved:.0f} s during the test")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- X tools -----------------------------------------------------------
    def x(self, *argv, check=True, binary=False):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=DEADLINE, text=not binary)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr}")
        return result

    def windows(self, pid=None, title=None):
        """Viewable top-level windows, optionally of one process or one exact title."""
        argv = ["xdotool", "search", "--all", "--onlyvisible"]  # --all: every condition, not any
        if pid is not None:
            argv += ["--pid", str(pid)]
        if title is not None or pid is None:
            argv += ["--name", "^" + ere_escape(title) if title is not None else ""]
        result = self.x(*argv, check=False)
        found = [Window(self, wid) for wid in result.stdout.split() if wid != self.root_window]
        if title is not None:
            found = [w for w in found if shows_caption(w.title(), title)]
        # Qt keeps 1x1 helper windows; a window a user sees is larger.
        return [w for w in found if (info := w.info()) and info["viewable"] and info["width"] > 1]

    def window(self, title, pid=None, timeout=DEADLINE, interval=POLL):
        """The one viewable window with this caption."""
        def one():
            found = self.windows(pid=pid, title=title)
            return found[0] if len(found) == 1 else None
        try:
            return wait_for(one, f"the window {title!r}", timeout, interval)
        except Timeout as e:
            shown = [w.title() for w in self.windows(pid=pid)]
            raise Timeout(f"{e}; windows shown: {shown}") from None

    def wait_window_gone(self, window, timeout=DEADLINE):
        wait_for(lambda: not window.viewable(), f"{window!r} to close", timeout)

    def new_window(self, before, pid=None, timeout=DEADLINE):
        """The viewable window that appears beside those in `before`."""
        def appeared():
            fresh = [w for w in self.windows(pid=pid) if w not in before]
            return fresh[0] if len(fresh) == 1 else None
        return wait_for(appeared, "a new window", timeout)

    def screenshot(self, name):
        path = self.artifacts / f"{name}.png"
        self.x("import", "-window", "root", str(path))
        return path

    # --- clipboard ---------------------------------------------------------
    def clipboard(self):
        """The clipboard's text as bytes, or None while it holds none."""
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                                env=self.env, capture_output=True, timeout=DEADLINE)
        return result.stdout if result.returncode == 0 else None

    def wait_clipboard(self, expected, timeout=DEADLINE):
        last = []

        def holds():
            last[:] = [self.clipboard()]
            return last[0] == expected
        try:
            wait_for(holds, f"the clipboard to hold {expected!r}", timeout)
        except Timeout as e:
            raise Timeout(f"{e}; it holds {last[0]!r}") from None

    def wait_clipboard_change(self, old, timeout=DEADLINE):
        return wait_for(lambda: (c := self.clipboard()) != old and (c,), "the clipboard to change",
                        timeout)[0]

    # --- programs ----------------------------------------------------------
    def start(self, argv, name, cwd=None, env=None):
        program = Program(self, [str(a) for a in argv], name, cwd or self.work, dict(self.env, **(env or {})))
        self.programs.append(program)
        return program

    def receiver(self, port=1, config=None, via=None):
        devices = Path(config) / "rovantis" / "devices" if config else self.devices
        fake = FakeReceiver(devices / f"com{port}", via)
        self.receivers.append(fake)
        return fake


_build_dir = None


class SessionTest(unittest.TestCase):
    """A test with its own session; artifacts under build/e2e/<script>/<test>."""

    def setUp(self):
        script = Path(sys.argv[0]).stem.removeprefix("test_")
        self.session = Session(f"{script}/{self._testMethodName.removeprefix('test_')}", build_dir())
        self.addCleanup(self.session.close)


def build_dir():
    return _build_dir


def main():
    """Runs the calling script's test cases; argv[1] is the build directory."""
    global _build_dir
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} BUILD_DIR [unittest arguments]")
    _build_dir = sys.argv[1]
    # ctest's timeout sends SIGTERM: leave through the normal path so that the
    # X server and the programs are stopped.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    unittest.main(module="__main__", argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


# --- the monitor ------------------------------------------------------------
# Client areas of the windows in twips (left, top, width, height).
CLIENT_AREAS = {
    "Form1": (45, 675, 7575, 4095),
    "Form2": (990, 1020, 6645, 6255),
    "Form3": (45, 660, 8535, 3840),
    "Form4": (7470, 4140, 4800, 3585),
    "Form5": (45, 4905, 8535, 2535),
    "Form6": (5655, 390, 2940, 390),
    "Form7": (90, 1020, 8280, 4560),
}
CAPTIONS = {
    "Form2": "ROVANTIS [設定画面]",
    "Form3": "ROVANTIS [衛星状態]",
    "Form5": "ROVANTIS [IPS-3000状態]",
    "Form6": "ROVANTIS [ｸﾞﾘｯﾄﾞﾛｹｰﾀ]",
    "Form7 playback": "ROVANTIS [読込みﾌｧｲﾙ設定]",
    "Form7 recording": "ROVANTIS [記録先ﾌｧｲﾙ設定]",
}


def client_area_pixels(form):
    return tuple(pixels(v) for v in CLIENT_AREAS[form])


class Monitor:
    """build/bin/rovantis (or another copy of the program) with a receiver on COM1."""

    def __init__(self, session, receiver=None, name="rovantis", env=None, executable=None, arguments=(), cwd=None):
        self.session = session
        self.receiver = receiver
        self.program = session.start([executable or session.bin / "rovantis", *arguments], name, cwd=cwd, env=env)
        self.main = None

    def wait_started(self):
        """Waits for the main window (after the title picture) and the open port."""
        self.main = self.session.window(MAIN_TITLE, pid=self.program.pid)
        if isinstance(self.receiver, FakeReceiver):
            self.receiver.wait_opened_by(self.program)
        return self

    def window(self, caption, timeout=DEADLINE):
        return self.session.window(caption, pid=self.program.pid, timeout=timeout)

    def visible(self, caption):
        return bool(self.session.windows(pid=self.program.pid, title=caption))

    def send(self, block, attempts=3):
        """Writes one block once the port is open, and waits until the main
        window shows that a line was handled (its text and counter change).
        The port drops what arrives while it opens, so a block that shows
        nothing is sent again."""
        for attempt in range(attempts):
            self.receiver.wait_opened_by(self.program)
            before = self.main.pixels()
            self.receiver.send(block)
            try:
                self.main.wait_repainted(before, "a handled line", timeout=DEADLINE / 3)
                return
            except Timeout:
                if attempt + 1 == attempts:
                    raise

    def send_expecting(self, block, command):
        """Sends a block and waits for its command on the clipboard."""
        self.receiver.wait_opened_by(self.program)
        before = self.session.clipboard()
        self.receiver.send(block)
        try:
            self.session.wait_clipboard(command, timeout=DEADLINE / 3)
        except Timeout:
            if self.session.clipboard() != before:
                raise  # a wrong command, not a dropped block
            self.send(block)  # dropped while the port opened: once more
            self.session.wait_clipboard(command)

    def check_client_area(self, test, window, form, menu_bar=False, placed=True):
        """The window's client area (below the menu bar) against its design:
        the size, and the place unless the window places itself."""
        info = window.info()
        left, top, width, height = client_area_pixels(form)
        bar = top - info["y"] if menu_bar else 0
        test.assertEqual((info["width"], info["height"] - bar), (width, height),
                         f"{form} client area (width, height) in pixels")
        if placed:
            test.assertEqual((info["x"], info["y"] + bar), (left, top), f"{form} client area (x, y) in pixels")
        if menu_bar:
            test.assertTrue(10 < bar < 60, f"{form} menu bar of {bar} pixels")

    def quit(self):
        """Ends the monitor through its File menu, 終了(&X)."""
        self.main.key("alt+f")
        self.main.key("x")
        return self.program.wait_exit()
