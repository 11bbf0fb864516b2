/*
 * Passes UTF-8 text to and from Qt's application clipboard, and picks Qt's xcb platform when both
 * display servers are on offer.
 */
#include "platform/forms/services/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <cstdlib>

namespace forms {

void QtClipboard::setText(std::string_view utf8) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                                        QClipboard::Clipboard);
}

std::string QtClipboard::text() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString(); }

bool shouldPreferX11(const char* qpaPlatform, const char* waylandDisplay, const char* x11Display) {
  // An empty variable counts as unset, just as a null one does.
  const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  return !set(qpaPlatform) && set(waylandDisplay) && set(x11Display);
}

// Qt reads QT_QPA_PLATFORM while QGuiApplication is constructed, so this has to run before that.
void preferX11UnderWayland() {
  if (shouldPreferX11(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"))) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
}

}  // namespace forms
