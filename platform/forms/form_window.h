#pragma once
// The window of one loaded form: the top-level widget, its client area and
// every control built from the design rows. It belongs to its Form until the
// form unloads; then it is detached (no more events reach the form) and
// deleted once control returns to the event loop, so that a handler may
// unload the form whose widget raised it.

#include <QMainWindow>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"

class QAction;
class QTimer;

namespace forms::detail {

class FormWindow : public QMainWindow {
 public:
  explicit FormWindow(Form& form);
  ~FormWindow() override;

  Form* form() const { return form_; }
  // Stops timers, drops custom controls, hides; deleted later.
  void detach();
  // As detach(), for a form object that goes away now.
  void detachAndDelete();

  // A window never shown since it was built, whose handles changed nothing
  // but labels and lines, can serve its form's next load: those few go back
  // to their design, which costs a fraction of building every widget again
  // (a hidden window unloaded and loaded for each received line).
  bool canServeAgain() const;
  // Unloaded: no events reach the form until serveAgain().
  void park();
  void serveAgain(Form& form);
  // Something beyond labels and lines changed (the window, its menu, a
  // widget reached from outside the handles): the next load builds anew.
  void markChanged() const { changed_ = true; }

  QWidget* client() const { return client_; }
  QWidget* widget(const ControlKey& key) const;  // throws for a control without a widget
  QTimer* timer(const ControlKey& key) const;
  QAction* action(std::string_view menuName) const;
  CustomControlInstance& custom(const ControlKey& key) const;
  const ControlDesign& row(const ControlKey& key) const;
  const std::vector<ControlKey>& tabOrder() const { return tabOrder_; }

  QRect toPixels(const TwipsRect& twips) const;
  TwipsRect toTwips(const QRect& pixels) const;
  int menuBarHeight() const;

  // Custom controls: makes sure the named event of `key` reaches the form.
  void hookTextEvent(const ControlKey& key, const std::string& event);
  void hookIntegerEvent(const ControlKey& key, const std::string& event);

  // Moves the focus to the first control after `key` in tab order that can take it.
  void focusAfter(const ControlKey& key);

  // Timers: applies the enabled state and interval; a tick handler in progress
  // keeps further ticks of the same timer from being raised.
  void restartTimer(const ControlKey& key);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void applyWindowDesign();
  void buildMenu();
  void buildControl(const ControlDesign& row);
  QWidget* makeWidget(const ControlDesign& row, const ControlKey& key, QWidget* parent);
  void buildLine(const ControlDesign& row, const ControlKey& key, QWidget* parent);
  void buildTimer(const ControlDesign& row, const ControlKey& key);
  void buildCustom(const ControlDesign& row, const ControlKey& key);
  // What detach() and detachAndDelete() share: no more events reach the form.
  void release();
  void stackGraphicalControlsBelow();
  void setTabChain();
  void connectEvents(const ControlDesign& row, QWidget* w);
  void fire(const ControlKey& key, std::function<void()> ControlEvents::*event);
  void tick(const ControlKey& key);
  QWidget* containerOf(const ControlDesign& row) const;
  QWidget* buttonMarked(bool ControlDesign::*mark) const;

  Form* form_;
  const FormDesign& design_;
  double dpi_;
  QWidget* client_ = nullptr;
  std::map<ControlKey, const ControlDesign*> rows_;
  std::map<ControlKey, QWidget*> widgets_;
  std::map<ControlKey, QTimer*> timers_;
  std::set<ControlKey> ticking_;
  std::map<std::string_view, QAction*, std::less<>> actions_;
  std::map<ControlKey, std::unique_ptr<CustomControlInstance>> customs_;
  std::set<std::pair<ControlKey, std::string>> hooked_;
  std::map<const QObject*, ControlKey> focusWatched_;
  std::vector<ControlKey> tabOrder_;
  // What the handles reached since the window was built or served again.
  mutable std::set<ControlKey> touched_;
  mutable bool changed_ = false;
  bool shown_ = false;
};

QColor toQColor(Color color);
Color fromQColor(const QColor& color);
QFont toQFont(const FontSpec& font);
// Key codes of KeyDown from a Qt key.
int keyCodeOf(int qtKey);
int shiftMaskOf(Qt::KeyboardModifiers modifiers);

// The provider that later loads take custom controls from.
CustomControlProvider* customControlProvider();

}  // namespace forms::detail
