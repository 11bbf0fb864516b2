#include "platform/forms/widget_access.h"

#include <QCoreApplication>

#include "platform/forms/form_window.h"

namespace forms::inspect {

// What a caller does with the window itself is not known: its next load builds anew.
QWidget* WindowOf(Form& form) {
  form.Window().MarkChanged();
  return &form.Window();
}

QWidget* ClientOf(Form& form) {
  form.Window().MarkChanged();
  return form.Window().Client();
}

QWidget* WidgetOf(Form& form, std::string_view name, int index) {
  form.Window().MarkChanged();
  return form.Window().Widget({name, index});
}

QAction* ActionOf(Form& form, std::string_view menuName) { return form.Window().Action(menuName); }

QImage Grab(Form& form) { return form.Window().grab().toImage(); }

void DeleteUnloadedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace forms::inspect
