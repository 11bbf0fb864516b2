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

  Form* GetForm() const { return form_; }
  // Stops timers, drops custom controls, hides; deleted later.
  void Detach();
  // As Detach(), for a form object that goes away now.
  void DetachAndDelete();

  // A window never shown since it was built, whose handles changed nothing
  // but labels and lines, can serve its form's next load: those few go back
  // to their design, which costs a fraction of building every widget again
  // (a hidden window unloaded and loaded for each received line).
  bool CanServeAgain() const;
  // Unloaded: no events reach the form until ServeAgain().
  void Park();
  void ServeAgain(Form& form);
  // Something beyond labels and lines changed (the window, its menu, a
  // widget reached from outside the handles): the next load builds anew.
  void MarkChanged() const { changed_ = true; }

  QWidget* Client() const { return client_; }
  QWidget* Widget(const ControlKey& key) const;  // throws for a control without a widget
  QTimer* GetTimer(const ControlKey& key) const;
  QAction* Action(std::string_view menuName) const;
  CustomControlInstance& Custom(const ControlKey& key) const;
  const ControlDesign& Row(const ControlKey& key) const;
  const std::vector<ControlKey>& TabOrder() const { return tabOrder_; }

  QRect ToPixels(const TwipsRect& twips) const;
  TwipsRect ToTwips(const QRect& pixels) const;
  int MenuBarHeight() const;

  // Custom controls: makes sure the named event of `key` reaches the form.
  void HookTextEvent(const ControlKey& key, const std::string& event);
  void HookIntegerEvent(const ControlKey& key, const std::string& event);

  // Moves the focus to the first control after `key` in tab order that can take it.
  void FocusAfter(const ControlKey& key);

  // Timers: applies the enabled state and interval; a tick handler in progress
  // keeps further ticks of the same timer from being raised.
  void RestartTimer(const ControlKey& key);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ApplyWindowDesign();
  void BuildMenu();
  void BuildControl(const ControlDesign& row);
  QWidget* MakeWidget(const ControlDesign& row, const ControlKey& key, QWidget* parent);
  void BuildLine(const ControlDesign& row, const ControlKey& key, QWidget* parent);
  void BuildTimer(const ControlDesign& row, const ControlKey& key);
  void BuildCustom(const ControlDesign& row, const ControlKey& key);
  // What Detach() and DetachAndDelete() share: no more events reach the form.
  void Release();
  void StackGraphicalControlsBelow();
  static QMargins MarginsCoveredByLines(const QWidget* label);
  void SetTabChain();
  void ConnectEvents(const ControlDesign& row, QWidget* w);
  void Fire(const ControlKey& key, std::function<void()> ControlEvents::*event);
  void Tick(const ControlKey& key);
  QWidget* ContainerOf(const ControlDesign& row) const;
  QWidget* ButtonMarked(bool ControlDesign::*mark) const;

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

QColor ToQColor(Color color);
Color FromQColor(const QColor& color);
QFont ToQFont(const FontSpec& font);
// Key codes of KeyDown from a Qt key.
int KeyCodeOf(int qtKey);
int ShiftMaskOf(Qt::KeyboardModifiers modifiers);

// The provider that later loads take custom controls from.
CustomControlProvider* GetCustomControlProvider();

}  // namespace forms::detail
