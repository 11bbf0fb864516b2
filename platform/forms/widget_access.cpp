#include "platform/forms/widget_access.h"

#include <QCoreApplication>

#include "platform/forms/form_window.h"

namespace forms::inspect {

// What a caller does with the window itself is not known: its next load builds anew.
QWidget* windowOf(Form& form) {
  form.window().markChanged();
  return &form.window();
}

QWidget* clientOf(Form& form) {
  form.window().markChanged();
  return form.window().client();
}

QWidget* widgetOf(Form& form, std::string_view name, int index) {
  form.window().markChanged();
  return form.window().widget({name, index});
}

QAction* actionOf(Form& form, std::string_view menuName) { return form.window().action(menuName); }

QImage grab(Form& form) { return form.window().grab().toImage(); }

void deleteUnloadedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace forms::inspect
