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

QWidget* WindowOf(Form& form);  // the top-level window (loads the form)
QWidget* ClientOf(Form& form);  // the client area below the menu bar
QWidget* WidgetOf(Form& form, std::string_view name, int index = -1);
QAction* ActionOf(Form& form, std::string_view menuName);
// The window as drawn, menu bar included.
QImage Grab(Form& form);
// Deletes the windows of unloaded forms now instead of at the next return to
// the event loop.
void DeleteUnloadedWindows();

}  // namespace forms::inspect
