"""The monitor's menus, settings window and file window, driven from the
keyboard as a user would."""

import time

import harness
from harness import CAPTIONS

# Message boxes have no caption of their own: they show the program's name.
MESSAGE_BOX_TITLE = "ROVANTIS"


def message_boxes(monitor):
    # The title picture has no caption either; it is told by its size.
    picture = harness.client_area_pixels("Form4")[2:]
    return [w for w in monitor.session.windows(pid=monitor.program.pid, title=MESSAGE_BOX_TITLE)
            if w.size() != picture]


def message_box(monitor, timeout=harness.DEADLINE):
    """The one message box of the monitor."""
    def one():
        boxes = message_boxes(monitor)
        return boxes[0] if len(boxes) == 1 else None
    return harness.wait_for(one, "a message box", timeout)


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


# The settings window's tab chain follows its design rows; an option group
# is one stop (its first button), arrow keys choose within a group, and
# disabled check boxes are passed over. It opens with the port group focused:
#   port group, ｷｬﾝｾﾙ, 設定, speed group, Check1..Check5, map mode group,
#   time group, skip scroll bar, speed scroll bar, receiver device box.
# "GPS時間をPCへ設定する" (Check5) is never checked: tests run as root and
# would set this machine's clock.


def choose_nmea_japan_time_with_labels(settings):
    settings.key("Tab", "Tab", "Tab", "space")  # speed group: 4800bps (NMEA FORMAT); Check1 turns off
    settings.key("Tab", "Tab", "Tab", "Tab", "Right")  # Check2, Check3, map mode group, time group: JST換算
    settings.key("shift+Tab", "shift+Tab", "shift+Tab", "space")  # back over the map group and Check5 to Check4


def confirm_settings(settings):
    """From Check4: back over Check3, Check2 and the speed group to 設定 (Check1 is off at 4800)."""
    settings.key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "Return")


def set_skip_and_speed(monitor, skip, speed):
    """Sets the two scroll bars from the keyboard and confirms."""
    settings = open_settings(monitor)
    # Back round past the device box to the speed scroll bar, then the skip bar.
    settings.key("shift+Tab", "shift+Tab", "Home", *["Right"] * (speed - 1))
    settings.key("shift+Tab", "End" if skip == 499 else "Home", *["Right"] * (skip if skip < 499 else 0))
    settings.key("Tab", "Tab", "Tab", "Tab", "Tab", "Return")  # speed bar, device box, port group, ｷｬﾝｾﾙ, 設定
    monitor.session.wait_window_gone(settings)
