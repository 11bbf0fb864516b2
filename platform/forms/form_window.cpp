/*
 * Builds the real window of a form from its design tables and carries events between its widgets
 * and the form's handlers. The constructor makes the menu, the controls in table order, the
 * stacking and the tab chain, and connects signals last. Each event then goes through the form_
 * pointer to the handlers stored in the form, so setting form_ to null silences the window. Uses
 * that could change the window are recorded, and that record decides whether an unloaded window
 * can be parked and serve again or has to be deleted.
 */
#include "platform/forms/form_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/forms/accessibility.h"
#include "platform/forms/drawing_widget.h"
#include "platform/forms/services/translation.h"
#include "platform/forms/twips.h"
#include "platform/forms/widgets.h"

namespace forms::detail {
namespace {

// Held but not deleted here, so the provider must outlive the forms that use it.
CustomControlProvider* installedProvider = nullptr;

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A design table's text in the running language; the form's name is its
// context in the catalogue.
QString DesignText(std::string_view form, std::string_view source) {
  return source.empty() ? QString() : Text(Tr(form, source));
}

// {"Label8", -1} gives "Label8" and {"Option1", 2} gives "Option1(2)"; the text serves as object
// name and in error messages.
std::string KeyText(const ControlKey& key) {
  return std::string(key.first) + (key.second >= 0 ? "(" + std::to_string(key.second) + ")" : "");
}

// Labels and lines are drawn on their container's surface, below the
// controls that have windows of their own.
bool IsGraphical(ControlKind kind) { return kind == ControlKind::Label || kind == ControlKind::Line; }

// CustomizeWindowHint switches off the default title bar hints, so a window gets just the buttons
// listed. A sizable border leaves the switch and adds minimize and maximize as the design asks.
Qt::WindowFlags FlagsFor(const FormDesign& design) {
  switch (design.border) {
    case Border::None: return Qt::Window | Qt::FramelessWindowHint;
    case Border::FixedDialog:
      return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    case Border::Sizable: break;
  }
  Qt::WindowFlags flags =
      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (design.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (design.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// Colours of a text-bearing control for every state, so that a disabled box
// keeps its own colours.
void SetColours(QWidget* w, QPalette::ColorRole groundRole, const std::optional<Color>& ground,
                QPalette::ColorRole textRole, const std::optional<Color>& fore) {
  // Starts from the widget's present palette, so a colour the design leaves out stays as it was.
  QPalette pal = w->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (ground) pal.setColor(group, groundRole, ToQColor(*ground));
    if (fore) pal.setColor(group, textRole, ToQColor(*fore));
  }
  w->setPalette(pal);
}

// Also puts a label back to its design when its window serves again.
void ApplyLabelDesign(std::string_view form, const ControlDesign& row, LabelWidget* label) {
  label->SetCaption(DesignText(form, row.caption));
  // A transparent label gets an invalid colour as its fill; one without a ground colour gets the
  // application's window colour.
  label->SetFill(row.transparent
                     ? QColor()
                     : ToQColor(row.back.value_or(FromQColor(QApplication::palette().color(QPalette::Window)))));
  label->SetTextColor(ToQColor(row.fore.value_or(Rgb(0, 0, 0))));
  label->SetTextAlignment(row.align == Alignment::Right    ? Qt::AlignRight
                          : row.align == Alignment::Center ? Qt::AlignHCenter
                                                           : Qt::AlignLeft);
  label->SetBorder(row.border);
  label->SetElideLeft(row.elideLeft);
}

LabelWidget* MakeLabel(std::string_view form, const ControlDesign& row, QWidget* parent) {
  auto* label = new LabelWidget(parent);
  ApplyLabelDesign(form, row, label);
  return label;
}

// Option buttons, check boxes and command buttons.
QAbstractButton* MakeButton(std::string_view form, const ControlDesign& row, QWidget* parent) {
  if (row.kind == ControlKind::CommandButton) {
    auto* button = new QPushButton(DesignText(form, row.caption), parent);
    // Keeps Qt from making a focused button the default on its own; keyPressEvent decides which
    // button Enter presses.
    button->setAutoDefault(false);
    button->setDefault(row.isDefault);
    return button;
  }
  QAbstractButton* button = row.kind == ControlKind::OptionButton
                                ? static_cast<QAbstractButton*>(new QRadioButton(DesignText(form, row.caption), parent))
                                : new QCheckBox(DesignText(form, row.caption), parent);
  // Set before ConnectEvents has run, so the design's value raises no click.
  button->setChecked(row.value != 0);
  SetColours(button, QPalette::Window, row.back, QPalette::WindowText, row.fore);
  button->setAutoFillBackground(row.back.has_value());
  return button;
}

QWidget* MakeTextBox(std::string_view form, const ControlDesign& row, QWidget* parent) {
  QWidget* w = nullptr;
  if (row.multiLine) {
    auto* box = new TextBoxWidget(parent);
    box->SetText(DesignText(form, row.caption));
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    w = box;
  } else {
    w = new QLineEdit(DesignText(form, row.caption), parent);
  }
  // Text defaults to black here, while option buttons and check boxes without a colour keep the
  // palette's.
  SetColours(w, QPalette::Base, row.back, QPalette::Text, row.fore.value_or(Rgb(0, 0, 0)));
  if (row.readOnly) {
    if (auto* box = dynamic_cast<QPlainTextEdit*>(w)) box->setReadOnly(true);
    if (auto* line = dynamic_cast<QLineEdit*>(w)) line->setReadOnly(true);
  }
  return w;
}

// The handler a custom control's event calls: the form's handler for it as
// the form has it when the event comes, while the window belongs to a form.
template <class Argument, class Table>
std::function<void(Argument&)> ForwardEvent(Form* const& form, const ControlKey& key, const std::string& event,
                                            Table ControlEvents::*table) {
  // The form is captured by reference to the window's own form_ pointer, so the forwarder sees
  // Release at once. The handler is looked up at each event, so one wired anew takes effect
  // without another hook; the call goes through a copy in case the handler rewires itself.
  return [&form, key, event, table](Argument& argument) {
    if (!form) return;
    const ControlEvents* ev = form->FindEvents(key);
    if (!ev) return;
    auto it = (ev->*table).find(event);
    if (it == (ev->*table).end() || !it->second) return;
    auto handler = it->second;
    handler(argument);
  };
}

}  // namespace

QColor ToQColor(Color color) { return QColor(color.red, color.green, color.blue); }

Color FromQColor(const QColor& color) { return Rgb(color.red(), color.green(), color.blue()); }

// Without a family the whole request falls back to the application font: its size is used, and the
// wanted points and bold are ignored.
QFont ToQFont(const FontSpec& wanted) {
  QFont font = QApplication::font();
  // Every attribute set explicitly, so that nothing is inherited from the
  // container: each control has its own font.
  font.setFamily(wanted.family.empty() ? font.family() : Text(wanted.family));
  font.setPointSizeF(wanted.family.empty() ? font.pointSizeF() : wanted.points);
  font.setBold(!wanted.family.empty() && wanted.bold);
  font.setItalic(false);
  return font;
}

int KeyCodeOf(int qtKey) {
  // Qt numbers these keys by their ASCII codes, A to Z as 65 to 90 and 0 to 9 as 48 to 57, so they
  // pass unchanged.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  // F3 is two past F1 in Qt's numbering and becomes kKeyF1 + 2.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return kKeyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab: return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    default: return kKeyOther;
  }
}

// Combines the masks of the modifiers held, so Shift with Ctrl gives kShiftMask | kCtrlMask; the
// keypad and Meta modifiers are dropped.
int ShiftMaskOf(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? kShiftMask : 0) | (modifiers & Qt::ControlModifier ? kCtrlMask : 0) |
         (modifiers & Qt::AltModifier ? kAltMask : 0);
}

CustomControlProvider* GetCustomControlProvider() { return installedProvider; }

// The order of the steps matters. The menu comes before the window design because the bar's height
// enters the geometry, and the controls come before stacking and tab order, which look their
// widgets up.
FormWindow::FormWindow(Form& form)
    : QMainWindow(nullptr, FlagsFor(form.Design())),
      form_(&form),
      design_(form.Design()),
      dpi_(QGuiApplication::primaryScreen()->logicalDotsPerInchX()) {
  client_ = new QWidget(this);
  setCentralWidget(client_);
  // The entries point into the design's control table, which must stay in place as long as the
  // window.
  for (const ControlDesign& row : design_.controls) rows_[{row.name, row.index}] = &row;
  BuildMenu();
  ApplyWindowDesign();
  for (const ControlDesign& row : design_.controls) BuildControl(row);
  StackGraphicalControlsBelow();
  SetTabChain();
  // Connected once all the widgets hold their design values, so that building the window raises no
  // click or change.
  for (const ControlDesign& row : design_.controls) {
    if (auto it = widgets_.find({row.name, row.index}); it != widgets_.end()) ConnectEvents(row, it->second);
  }
  // A pass of its own, since a caption may stand later in the table than the control it labels. A
  // missing partner is a design error and throws.
  for (const ControlDesign& row : design_.controls) {
    if (row.labelledBy.name.empty()) continue;
    auto value = widgets_.find({row.name, row.index});
    auto caption = widgets_.find({row.labelledBy.name, row.labelledBy.index});
    if (value == widgets_.end() || caption == widgets_.end()) {
      throw std::logic_error(std::string(design_.name) + ": " + KeyText({row.name, row.index}) + " labelled by " +
                             KeyText({row.labelledBy.name, row.labelledBy.index}) + ", which is missing");
    }
    LinkCaption(value->second, caption->second);
  }
}

FormWindow::~FormWindow() = default;

void FormWindow::ApplyWindowDesign() {
  setWindowTitle(DesignText(design_.name, design_.caption));
  setFont(ToQFont(design_.font.value_or(kSystemFont)));
  // menuBar() would create a bar where there is none; menuWidget() just tells whether BuildMenu
  // made one.
  if (menuWidget()) menuBar()->setFont(ToQFont(kSystemFont));
  QPixmap icon;
  // An unreadable icon is passed over and the default stays, whereas an unreadable picture in
  // MakeWidget throws.
  if (!design_.icon.empty() && icon.loadFromData(design_.icon.data(), static_cast<uint>(design_.icon.size()))) {
    setWindowIcon(QIcon(icon));
  }
  QPalette ground = client_->palette();
  ground.setColor(QPalette::Window, ToQColor(design_.back));
  client_->setPalette(ground);
  client_->setAutoFillBackground(true);

  QRect area = ToPixels(design_.client);
  int bar = MenuBarHeight();
  // The design gives the client area, so the window grows upwards by the bar: an area at (100,
  // 100) of 400 x 300 with a 20 pixel bar gives a window at (100, 80) of 400 x 320.
  setGeometry(area.x(), area.y() - bar, area.width(), area.height() + bar);
  if (design_.border == Border::FixedDialog) setFixedSize(area.width(), area.height() + bar);
  // Place the menu bar and the client area now: a hidden form has its
  // geometry too.
  layout()->activate();
}

// Turns the flat menu table into nested menus. An item whose successor has a higher level becomes
// a submenu. The first level must be 0, a level may exceed the one before by one at most, and
// separators need an open menu to go into.
void FormWindow::BuildMenu() {
  if (design_.menu.empty()) return;
  QMenuBar* bar = menuBar();
  std::vector<QMenu*> open;  // open[level] holds the items of that level + 1
  for (size_t i = 0; i < design_.menu.size(); ++i) {
    const MenuDesign& item = design_.menu[i];
    ControlKey key{item.name, -1};
    bool hasItems = i + 1 < design_.menu.size() && design_.menu[i + 1].level > item.level;
    // Closes the submenus deeper than this item. For File (0), Open (1), Edit (0), the list holds
    // File when Open is added and is emptied again for Edit.
    open.resize(static_cast<size_t>(item.level));
    QAction* action = nullptr;
    if (hasItems) {
      QMenu* menu = item.level == 0 ? bar->addMenu(DesignText(design_.name, item.caption))
                                    : open.back()->addMenu(DesignText(design_.name, item.caption));
      // A submenu has no triggered signal of its own to use, so its click is raised when it is
      // about to open.
      connect(menu, &QMenu::aboutToShow, this, [this, key] { Fire(key, &ControlEvents::click); });
      action = menu->menuAction();
      open.push_back(menu);
    } else if (item.caption == "-") {
      action = open.back()->addSeparator();
    } else {
      action = item.level == 0 ? bar->addAction(DesignText(design_.name, item.caption))
                               : open.back()->addAction(DesignText(design_.name, item.caption));
      if (!item.shortcut.empty()) action->setShortcut(QKeySequence(Text(item.shortcut)));
      connect(action, &QAction::triggered, this, [this, key] { Fire(key, &ControlEvents::click); });
    }
    action->setEnabled(item.enabled);
    action->setVisible(item.visible);
    actions_[item.name] = action;
  }
}

// Controls without a container sit on the client area. A container must come earlier in the table,
// because it is found among the widgets already built.
QWidget* FormWindow::ContainerOf(const ControlDesign& row) const {
  if (row.in.name.empty()) return client_;
  auto it = widgets_.find({row.in.name, row.in.index});
  if (it == widgets_.end()) {
    throw std::logic_error(std::string(design_.name) + ": " + std::string(row.name) + " placed in " +
                           KeyText({row.in.name, row.in.index}) + ", which comes later or is missing");
  }
  return it->second;
}

// Lines, timers and custom controls have builders of their own; the other kinds share the placing,
// font and state set below.
void FormWindow::BuildControl(const ControlDesign& row) {
  const ControlKey key{row.name, row.index};
  QWidget* parent = ContainerOf(row);
  switch (row.kind) {
    case ControlKind::Line: BuildLine(row, key, parent); return;
    case ControlKind::Timer: BuildTimer(row, key); return;
    case ControlKind::Custom: BuildCustom(row, key); return;
    default: break;
  }
  QWidget* w = MakeWidget(row, key, parent);
  w->setObjectName(Text(KeyText(key)));
  w->setGeometry(ToPixels(row.at));
  if (!row.accessibleName.empty()) w->setAccessibleName(DesignText(design_.name, row.accessibleName));
  // The first font given wins: the control's own, the design's font for controls, the form's font,
  // then the system font.
  w->setFont(ToQFont(row.font.value_or(design_.controlFont.value_or(design_.font.value_or(kSystemFont)))));
  w->setEnabled(row.enabled);
  w->setVisible(row.visible);
  widgets_[key] = w;
}

// The controls with a widget of their own rectangle, with their design
// values; BuildControl places them.
QWidget* FormWindow::MakeWidget(const ControlDesign& row, const ControlKey& key, QWidget* parent) {
  // The drive, folder and file lists start in the folder that is current when the window is built.
  const std::string here = std::filesystem::current_path().string();
  switch (row.kind) {
    case ControlKind::Label: {
      LabelWidget* label = MakeLabel(design_.name, row, parent);
      // A label takes no focus itself, so its access key passes the focus to the next control that
      // can.
      label->onAccessKey = [this, key] { FocusAfter(key); };
      return label;
    }
    case ControlKind::Frame: {
      auto* frame = new FrameWidget(parent);
      frame->SetCaption(DesignText(design_.name, row.caption));
      if (row.back) frame->SetFill(ToQColor(*row.back));
      return frame;
    }
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
    case ControlKind::CommandButton: return MakeButton(design_.name, row, parent);
    case ControlKind::TextBox: return MakeTextBox(design_.name, row, parent);
    case ControlKind::HScrollBar: {
      auto* bar = new ScrollBarWidget(parent);
      // The range goes first because Qt clamps the value to it: with the initial range of 0 to 99,
      // a design value of 150 would end as 99.
      bar->setRange(row.min, row.max);
      bar->setSingleStep(row.smallChange);
      bar->setPageStep(row.largeChange);
      bar->setValue(row.value);
      return bar;
    }
    case ControlKind::PictureBox: {
      auto* picture = new PictureWidget(parent);
      QPixmap pixmap;
      // A design without picture data shows an empty pixmap; data that is present but cannot be
      // decoded stops the load.
      if (!row.picture.empty() && !pixmap.loadFromData(row.picture.data(), static_cast<uint>(row.picture.size()))) {
        throw std::runtime_error(std::string(design_.name) + "." + KeyText(key) + ": picture data cannot be read");
      }
      picture->SetPicture(pixmap);
      return picture;
    }
    case ControlKind::DriveList: {
      auto* drives = new DriveListWidget(parent);
      drives->SetDrive(here);
      return drives;
    }
    case ControlKind::DirList: {
      auto* dirs = new DirListWidget(parent);
      dirs->SetPath(here);
      return dirs;
    }
    case ControlKind::FileList: {
      auto* files = new FileListWidget(parent);
      files->SetPath(here);
      return files;
    }
    case ControlKind::ComboList: return new ComboListWidget(parent);
    case ControlKind::Drawing: return new DrawingWidget(parent);
    case ControlKind::Line:
    case ControlKind::Timer:
    case ControlKind::Custom: break;
  }
  // BuildControl sends these three kinds elsewhere, so arriving here means that a kind was added
  // without a widget.
  throw std::logic_error(std::string(design_.name) + "." + KeyText(key) + ": no widget of its own");
}

// A line is placed by its ends.
void FormWindow::BuildLine(const ControlDesign& row, const ControlKey& key, QWidget* parent) {
  // Each end is converted as a rectangle without size, so it is scaled just as the controls'
  // corners are.
  QRect a = ToPixels({row.ends.x1, row.ends.y1, 0, 0});
  QRect b = ToPixels({row.ends.x2, row.ends.y2, 0, 0});
  widgets_[key] =
      new LineWidget(parent, a.topLeft(), b.topLeft(), row.lineWidth, ToQColor(row.lineColor.value_or(Rgb(0, 0, 0))));
  widgets_[key]->setObjectName(Text(KeyText(key)));
  widgets_[key]->setVisible(row.visible);
}

void FormWindow::BuildTimer(const ControlDesign& row, const ControlKey& key) {
  auto* t = new QTimer(this);
  // The enabled state is kept apart from whether the QTimer runs, because a timer may be enabled
  // while its interval is 0. RestartTimer combines the two.
  t->setProperty("formsEnabled", row.enabled);
  t->setInterval(row.interval);
  timers_[key] = t;
  connect(t, &QTimer::timeout, this, [this, key] { Tick(key); });
  RestartTimer(key);
}

void FormWindow::BuildCustom(const ControlDesign& row, const ControlKey& key) {
  if (!installedProvider) {
    throw std::runtime_error(std::string(design_.name) + "." + KeyText(key) + ": no control library provides " +
                             std::string(row.className));
  }
  // Stored before the hooks are made, since they find the instance through customs_. Handlers
  // wired before the load are hooked here.
  customs_[key] = installedProvider->Create(row.className, row.name, row.saved);
  if (const ControlEvents* ev = form_->FindEvents(key)) {
    for (const auto& [event, handler] : ev->textEvents) HookTextEvent(key, event);
    for (const auto& [event, handler] : ev->integerEvents) HookIntegerEvent(key, event);
  }
}

// A window may serve again if it was never shown, has no timers or custom controls, and had no use
// that ServeAgain cannot undo. Reaching a label or line is allowed; merely reading a text box is
// enough to refuse.
bool FormWindow::CanServeAgain() const {
  if (shown_ || changed_ || !timers_.empty() || !customs_.empty()) return false;
  return std::all_of(touched_.begin(), touched_.end(),
                     [this](const ControlKey& key) { return IsGraphical(Row(key).kind); });
}

// Keeps the widgets and the touched_ set, which ServeAgain needs later.
void FormWindow::Park() {
  Release();
  hide();
}

void FormWindow::ServeAgain(Form& form) {
  // Restores just the controls that were reached, and CanServeAgain admitted none but labels and
  // lines, which the casts below rely on.
  for (const ControlKey& key : touched_) {
    const ControlDesign& design = Row(key);
    QWidget* w = widgets_.at(key);
    if (design.kind == ControlKind::Label) {
      ApplyLabelDesign(design_.name, design, static_cast<LabelWidget*>(w));
      w->setEnabled(design.enabled);
    } else {
      static_cast<LineWidget*>(w)->SetLineColor(ToQColor(design.lineColor.value_or(Rgb(0, 0, 0))));
      // BuildLine leaves lines enabled, so that is the state to go back to.
      w->setEnabled(true);
    }
    w->setVisible(design.visible);
  }
  touched_.clear();
  // Set last, so that nothing fires into the form while the widgets are put back.
  form_ = &form;
}

void FormWindow::showEvent(QShowEvent* e) {
  shown_ = true;
  QMainWindow::showEvent(e);
}

void FormWindow::StackGraphicalControlsBelow() {
  // lower() sends a widget to the very bottom, so going backwards keeps the table's order: for A,
  // B, C the last call puts A lowest, with B and C above it and the other controls on top.
  for (auto row = design_.controls.rbegin(); row != design_.controls.rend(); ++row) {
    if (!IsGraphical(row->kind)) continue;
    widgets_.at({row->name, row->index})->lower();
  }
  // Runs after the stacking is final, because the covered margins depend on which lines lie above
  // a label.
  for (const ControlDesign& row : design_.controls) {
    if (row.kind != ControlKind::Label) continue;
    auto* label = static_cast<LabelWidget*>(widgets_.at({row.name, row.index}));
    label->SetCoveredMargins(MarginsCoveredByLines(label));
    if (row.border) label->KeepBorderAboveLines();
  }
}

// The strips along a label's edges that lines stacked above it cover, as
// bevels do.
QMargins FormWindow::MarginsCoveredByLines(const QWidget* label) {
  QMargins covered;
  const QRect own = label->geometry();
  bool above = false;
  // Qt keeps the children in stacking order, bottom first, so siblings met after the label lie
  // above it.
  for (QObject* child : label->parentWidget()->children()) {
    if (child == label) above = true;
    auto* line = dynamic_cast<LineWidget*>(child);
    if (!above || !line) continue;
    // The overlap in the label's own coordinates; a line counts below only where it spans a full
    // edge.
    QRect strip = (line->geometry() & own).translated(-own.topLeft());
    if (strip.isEmpty()) continue;
    const int w = own.width(), h = own.height();
    // In a label of 100 x 20, a 2 pixel line along the top gives bottom() = 1 and a margin of 2;
    // along the bottom it starts at 18, and 20 - 18 gives 2. Several lines on one edge give the
    // deepest margin, not the sum.
    if (strip.width() == w && strip.top() == 0) covered.setTop(std::max(covered.top(), strip.bottom() + 1));
    if (strip.width() == w && strip.bottom() == h - 1) covered.setBottom(std::max(covered.bottom(), h - strip.top()));
    if (strip.height() == h && strip.left() == 0) covered.setLeft(std::max(covered.left(), strip.right() + 1));
    if (strip.height() == h && strip.right() == w - 1) covered.setRight(std::max(covered.right(), w - strip.left()));
  }
  return covered;
}

// Fills tabOrder_ from the design's list, or in table order when that is empty. A name stands for
// all elements of a control array, and names without a widget drop out.
void FormWindow::SetTabChain() {
  auto addAll = [this](std::string_view name) {
    for (const ControlDesign& row : design_.controls) {
      if (row.name == name && widgets_.count({row.name, row.index})) tabOrder_.push_back({row.name, row.index});
    }
  };
  if (design_.tabOrder.empty()) {
    for (const ControlDesign& row : design_.controls) {
      if (widgets_.count({row.name, row.index})) tabOrder_.push_back({row.name, row.index});
    }
  } else {
    for (std::string_view name : design_.tabOrder) addAll(name);
  }
  QWidget* previous = nullptr;
  for (const ControlKey& key : tabOrder_) {
    QWidget* w = widgets_.at(key);
    // Labels stay in tabOrder_, where FocusAfter starts from them, but are left out of Qt's own
    // chain.
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void FormWindow::ConnectEvents(const ControlDesign& row, QWidget* w) {
  ControlKey key{row.name, row.index};
  auto click = [this, key] { Fire(key, &ControlEvents::click); };
  auto change = [this, key] { Fire(key, &ControlEvents::change); };
  switch (row.kind) {
    case ControlKind::CommandButton: connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this, click); break;
    case ControlKind::OptionButton:
      // Choosing one option also switches another off; reacting to "on" alone raises one click for
      // the pair.
      connect(static_cast<QRadioButton*>(w), &QRadioButton::toggled, this, [click](bool on) {
        if (on) click();
      });
      break;
    // Fires in both directions, and also when the program changes the value, since toggled does
    // not tell the two apart.
    case ControlKind::CheckBox: connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, click); break;
    case ControlKind::TextBox:
      if (auto* line = dynamic_cast<QLineEdit*>(w)) connect(line, &QLineEdit::textChanged, this, change);
      if (auto* box = dynamic_cast<QPlainTextEdit*>(w)) connect(box, &QPlainTextEdit::textChanged, this, change);
      // Widgets have no signal for gaining or losing focus, so text boxes are watched through
      // eventFilter, which finds the control's key in this map.
      focusWatched_[w] = key;
      w->installEventFilter(this);
      break;
    case ControlKind::HScrollBar: connect(static_cast<QScrollBar*>(w), &QScrollBar::valueChanged, this, change); break;
    case ControlKind::PictureBox: {
      auto* picture = static_cast<PictureWidget*>(w);
      picture->onClick = click;
      picture->onKey = [this, key](QKeyEvent* e) {
        if (!form_) return;
        const ControlEvents* ev = form_->FindEvents(key);
        if (!ev || !ev->keyDown) return;
        auto handler = ev->keyDown;
        handler(KeyCodeOf(e->key()), ShiftMaskOf(e->modifiers()));
      };
      break;
    }
    case ControlKind::DriveList:
      // Also emitted when the program selects another entry, so a handler that does so is entered
      // again.
      connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this, change);
      break;
    case ControlKind::DirList: static_cast<DirListWidget*>(w)->onChange = change; break;
    case ControlKind::FileList:
      static_cast<FileListWidget*>(w)->onClick = click;
      static_cast<FileListWidget*>(w)->onDblClick = [this, key] { Fire(key, &ControlEvents::dblClick); };
      break;
    case ControlKind::ComboList:
      connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this, click);
      static_cast<ComboListWidget*>(w)->onDropDown = [this, key] { Fire(key, &ControlEvents::dropDown); };
      break;
    default: break;
  }
}

// The way events without arguments reach the form. It does nothing when the window is released or
// the event has no handler, and it touches no member after the call, as the handler may have
// unloaded the form.
void FormWindow::Fire(const ControlKey& key, std::function<void()> ControlEvents::*event) {
  if (!form_) return;
  const ControlEvents* ev = form_->FindEvents(key);
  if (!ev || !(ev->*event)) return;
  auto handler = ev->*event;  // a copy: the handler may rewire or unload
  handler();
}

void FormWindow::RestartTimer(const ControlKey& key) {
  QTimer* t = timers_.at(key);
  // Qt fires a timer with interval 0 whenever its queue is empty; here such a timer is stopped
  // instead. A timer that may run starts its full interval afresh.
  bool on = t->property("formsEnabled").toBool() && t->interval() > 0 && form_;
  if (on) {
    t->start();
  } else {
    t->stop();
  }
}

void FormWindow::Tick(const ControlKey& key) {
  // A handler that lets messages through can be overtaken by its own timer. Such a tick is
  // dropped, not queued; other timers still fire.
  if (ticking_.count(key)) return;  // its previous tick is still being handled
  ticking_.insert(key);
  Fire(key, &ControlEvents::timer);
  ticking_.erase(key);
}

QWidget* FormWindow::Widget(const ControlKey& key) const {
  auto it = widgets_.find(key);
  if (it == widgets_.end()) throw std::logic_error(std::string(design_.name) + "." + KeyText(key) + " has no widget");
  // The caller may change the widget unseen, so even a read is noted for CanServeAgain.
  touched_.insert(key);
  return it->second;
}

QTimer* FormWindow::GetTimer(const ControlKey& key) const { return timers_.at(key); }

QAction* FormWindow::Action(std::string_view menuName) const {
  // ServeAgain does not restore menu items, so any access to one rules out reuse.
  MarkChanged();
  auto it = actions_.find(menuName);
  if (it == actions_.end())
    throw std::logic_error(std::string(design_.name) + ": no menu item " + std::string(menuName));
  return it->second;
}

CustomControlInstance& FormWindow::Custom(const ControlKey& key) const { return *customs_.at(key); }

const ControlDesign& FormWindow::Row(const ControlKey& key) const { return *rows_.at(key); }

// At 96 dpi a pixel is 15 twips, so {1500, 750, 3000, 300} becomes position (100, 50) and size 200
// x 20.
QRect FormWindow::ToPixels(const TwipsRect& t) const {
  return QRect(TwipsToPixels(t.left, dpi_), TwipsToPixels(t.top, dpi_), TwipsToPixels(t.width, dpi_),
               TwipsToPixels(t.height, dpi_));
}

TwipsRect FormWindow::ToTwips(const QRect& p) const {
  return {PixelsToTwips(p.x(), dpi_), PixelsToTwips(p.y(), dpi_), PixelsToTwips(p.width(), dpi_),
          PixelsToTwips(p.height(), dpi_)};
}

int FormWindow::MenuBarHeight() const {
  // Returns early because menuBar() would create a bar for a form without a menu. The height is
  // asked for the design's width, which works before any layout and allows for a bar that wraps.
  if (design_.menu.empty()) return 0;
  return menuBar()->heightForWidth(ToPixels(design_.client).width());
}

void FormWindow::HookTextEvent(const ControlKey& key, const std::string& event) {
  // One forwarder per event is enough, as it finds the current handler itself; a second would call
  // that handler twice. The prefix keeps a text event and an integer event of the same name apart.
  if (!hooked_.insert({key, "text:" + event}).second) return;
  Custom(key).OnText(event, ForwardEvent<std::string>(form_, key, event, &ControlEvents::textEvents));
}

void FormWindow::HookIntegerEvent(const ControlKey& key, const std::string& event) {
  if (!hooked_.insert({key, "integer:" + event}).second) return;
  Custom(key).OnInteger(event, ForwardEvent<std::int16_t>(form_, key, event, &ControlEvents::integerEvents));
}

void FormWindow::FocusAfter(const ControlKey& key) {
  auto at = std::find(tabOrder_.begin(), tabOrder_.end(), key);
  if (at == tabOrder_.end()) return;
  // Walks on from the label and wraps round, without coming back to it: from index 3 of 4 it tries
  // 0, 1 and 2. Controls that are disabled, hidden or outside the tab order are passed over, and
  // the focus stays put if none fits.
  for (size_t step = 1; step < tabOrder_.size(); ++step) {
    const ControlKey& next = tabOrder_[(static_cast<size_t>(at - tabOrder_.begin()) + step) % tabOrder_.size()];
    QWidget* w = widgets_.at(next);
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
      w->setFocus(Qt::ShortcutFocusReason);
      return;
    }
  }
}

// Takes the first marked button in table order that can be pressed now; null leaves the key to the
// ordinary handling.
QWidget* FormWindow::ButtonMarked(bool ControlDesign::*mark) const {
  for (const ControlDesign& row : design_.controls) {
    if (row.kind != ControlKind::CommandButton || !(row.*mark)) continue;
    QWidget* w = widgets_.at({row.name, row.index});
    if (w->isEnabled() && w->isVisibleTo(this)) return w;
  }
  return nullptr;
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Enter on the keypad carries the keypad modifier, which must not count as a held key.
  bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (form_ && plain && enter) {
    auto* focused = dynamic_cast<QPushButton*>(focusWidget());
    // A focused button that is enabled wins over the default one, so Enter presses what the user
    // sees selected.
    QWidget* target = focused && focused->isEnabled() ? focused : ButtonMarked(&ControlDesign::isDefault);
    if (target) {
      static_cast<QPushButton*>(target)->click();
      return;
    }
  }
  if (form_ && plain && e->key() == Qt::Key_Escape) {
    if (QWidget* target = ButtonMarked(&ControlDesign::isCancel)) {
      static_cast<QPushButton*>(target)->click();
      return;
    }
  }
  QMainWindow::keyPressEvent(e);
}

void FormWindow::closeEvent(QCloseEvent* e) {
  // Visibility is the form's business: a close request is a QueryUnload.
  e->ignore();
  // The event stays ignored whatever the handlers answer: a granted request hides the window
  // through Park or Detach, and a cancelled one leaves it open.
  if (form_) form_->CloseRequested();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
    auto it = focusWatched_.find(watched);
    if (it != focusWatched_.end()) {
      Fire(it->second, e->type() == QEvent::FocusIn ? &ControlEvents::gotFocus : &ControlEvents::lostFocus);
    }
  }
  // The event goes on to the widget, so watching the focus does not take it away.
  return QMainWindow::eventFilter(watched, e);
}

// form_ is cleared first, so that stopping timers, dropping custom controls and hiding the window
// reach no handler.
void FormWindow::Release() {
  form_ = nullptr;
  for (auto& [key, t] : timers_) t->stop();
  customs_.clear();
}

void FormWindow::Detach() {
  Release();
  hide();
  // Deletion waits for the event loop because the caller may be inside one of this window's
  // events; Tick, for one, still uses ticking_ after its handler returns.
  deleteLater();
}

// Deletes at once, so the window must have been made with new and nothing may use it after this
// call.
void FormWindow::DetachAndDelete() {
  Release();
  delete this;
}

}  // namespace forms::detail

namespace forms {

// Must come before a form with a custom control is loaded, or BuildCustom throws. A later call
// replaces the provider for windows built from then on.
void InstallCustomControls(CustomControlProvider* provider) { detail::installedProvider = provider; }

}  // namespace forms
