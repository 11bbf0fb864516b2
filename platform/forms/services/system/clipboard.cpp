/*
 * Moves UTF-8 text to and from the Qt clipboard, and can steer Qt to X11 through the environment
 * before the application object exists.
 */
#include "platform/forms/services/system/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <cstdlib>

namespace forms {

void QtClipboard::SetText(std::string_view utf8) {
  // The length is passed along because a string_view need not end in a NUL.
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                                        QClipboard::Clipboard);
}

std::string QtClipboard::Text() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString(); }

bool ShouldPreferX11(const char* qpaPlatform, const char* waylandDisplay, const char* x11Display) {
  const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  return !set(qpaPlatform) && set(waylandDisplay) && set(x11Display);
}

void PreferX11UnderWayland() {
  if (ShouldPreferX11(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"))) {
    // Overwriting matters: a variable that is present but empty counts as not set above, and must
    // be replaced.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
}

}  // namespace forms
