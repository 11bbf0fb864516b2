#pragma once
// The desktop clipboard (plain text).

#include <string>
#include <string_view>

#include "platform/forms/services/services.h"

namespace forms {

// Needs a QGuiApplication. X11 lets a program that is not in front set the
// clipboard; a native Wayland session does not (see PreferX11UnderWayland).
class QtClipboard final : public Clipboard {
 public:
  void SetText(std::string_view utf8) override;
  std::string Text() override;
};

// True when Qt would pick native Wayland although X11 (XWayland) is at hand:
// no platform chosen by the user, a Wayland display and an X11 display.
bool ShouldPreferX11(const char* qpaPlatform, const char* waylandDisplay, const char* x11Display);
// Applies the above to this process's environment; call before the
// QApplication is made, so that map commands reach the clipboard while
// another program is in front.
void PreferX11UnderWayland();

}  // namespace forms
