"""The monitor's menus, settings window and file window, driven from the
keyboard as a user would."""

import time

import harness
from harness import CAPTIONS

KNOWN_TITLES = {harness.MAIN_TITLE, *CAPTIONS.values()}


def message_box(monitor, timeout=harness.DEADLINE):
    """The monitor's message box (they carry no caption of their own)."""
    picture = harness.client_area_pixels("Form4")[2:]

    def box():
        for window in monitor.session.windows(pid=monitor.program.pid):
            if window.title() not in KNOWN_TITLES and window.size() != picture:
                return window
        return None
    return harness.wait_for(box, "a message box", timeout)


def end_message(monitor, timeout):
    """The end-of-playback message, or None if it has not come within timeout."""
    try:
        return message_box(monitor, timeout)
    except harness.Timeout:
        return None


def open_settings(monitor):
    monitor.main.key("alt+s")
    return monitor.window(CAPTIONS["Form2"])


def choose_file(monitor, menu_key, caption, name, inspect=None):
    """File menu item, then the file name typed into the file window and OK.
    inspect(window) sees the window first. Returns the time OK was pressed."""
    monitor.main.key("alt+f")
    monitor.main.key(menu_key)
    window = monitor.window(caption)
    if inspect:
        inspect(window)
    window.type(name)
    pressed = time.monotonic()
    window.key("Return")
    monitor.session.wait_window_gone(window)
    return pressed


def start_recording(monitor, name, inspect=None):
    return choose_file(monitor, "n", CAPTIONS["Form7 recording"], name, inspect)


def start_playback(monitor, name, inspect=None):
    return choose_file(monitor, "l", CAPTIONS["Form7 playback"], name, inspect)


def close_record_file(monitor):
    monitor.main.key("alt+f")
    monitor.main.key("c")
