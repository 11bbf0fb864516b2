#pragma once
// The widgets behind forms, for tests and screenshots only: program code
// reaches forms through form.h and controls.h.

#include <QAction>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <string_view>

#include "platform/forms/form.h"

namespace forms::inspect {

QWidget* windowOf(Form& form);  // the top-level window (loads the form)
QWidget* clientOf(Form& form);  // the client area below the menu bar
QWidget* widgetOf(Form& form, std::string_view name, int index = -1);
QAction* actionOf(Form& form, std::string_view menuName);
// The window as drawn, menu bar included.
QImage grab(Form& form);
// Deletes the windows of unloaded forms now instead of at the next return to
// the event loop.
void deleteUnloadedWindows();

}  // namespace forms::inspect
