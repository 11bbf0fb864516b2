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
#include <QTimer>
#include <filesystem>
#include <stdexcept>

#include "platform/forms/twips.h"
#include "platform/forms/widgets.h"

namespace forms::detail {
namespace {

CustomControlProvider* installedProvider = nullptr;

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string keyText(const ControlKey& key) {
  return std::string(key.first) + (key.second >= 0 ? "(" + std::to_string(key.second) + ")" : "");
}

// Labels and lines are drawn on their container's surface, below the
// controls that have windows of their own.
bool isGraphical(ControlKind kind) { return kind == ControlKind::Label || kind == ControlKind::Line; }

Qt::WindowFlags flagsFor(const FormDesign& design) {
  switch (design.border) {
    case Border::None:
      return Qt::Window | Qt::FramelessWindowHint;
    case Border::FixedDialog:
      return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    case Border::Sizable:
      break;
  }
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (design.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (design.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// Colours of a text-bearing control for every state, so that a disabled box
// keeps its own colours.
void setColours(QWidget* w, QPalette::ColorRole groundRole, const std::optional<Color>& ground,
                QPalette::ColorRole textRole, const std::optional<Color>& fore) {
  QPalette pal = w->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (ground) pal.setColor(group, groundRole, toQColor(*ground));
    if (fore) pal.setColor(group, textRole, toQColor(*fore));
  }
  w->setPalette(pal);
}

LabelWidget* makeLabel(const ControlDesign& row, QWidget* parent) {
  auto* label = new LabelWidget(parent);
  label->setCaption(text(row.caption));
  label->setFill(row.transparent ? QColor() : toQColor(row.back.value_or(fromQColor(QApplication::palette().color(QPalette::Window)))));
  label->setTextColor(toQColor(row.fore.value_or(rgb(0, 0, 0))));
  label->setTextAlignment(row.align == Alignment::Right    ? Qt::AlignRight
                          : row.align == Alignment::Center ? Qt::AlignHCenter
                                                           : Qt::AlignLeft);
  label->setBorder(row.border);
  return label;
}

// Option buttons, check boxes and command buttons.
QAbstractButton* makeButton(const ControlDesign& row, QWidget* parent) {
  if (row.kind == ControlKind::CommandButton) {
    auto* button = new QPushButton(text(row.caption), parent);
    button->setAutoDefault(false);
    button->setDefault(row.isDefault);
    return button;
  }
  QAbstractButton* button = row.kind == ControlKind::OptionButton ? static_cast<QAbstractButton*>(new QRadioButton(text(row.caption), parent))
                                                                  : new QCheckBox(text(row.caption), parent);
  button->setChecked(row.value != 0);
  setColours(button, QPalette::Window, row.back, QPalette::WindowText, row.fore);
  button->setAutoFillBackground(row.back.has_value());
  return button;
}

QWidget* makeTextBox(const ControlDesign& row, QWidget* parent) {
  QWidget* w = nullptr;
  if (row.multiLine) {
    auto* box = new QPlainTextEdit(parent);
    box->setPlainText(text(row.caption));
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    w = box;
  } else {
    w = new QLineEdit(text(row.caption), parent);
  }
  setColours(w, QPalette::Base, row.back, QPalette::Text, row.fore.value_or(rgb(0, 0, 0)));
  return w;
}

// The handler a custom control's event calls: the form's handler for it as
// the form has it when the event comes, while the window belongs to a form.
template <class Argument, class Table>
std::function<void(Argument&)> forwardEvent(Form* const& form, const ControlKey& key, const std::string& event,
                                            Table ControlEvents::*table) {
  return [&form, key, event, table](Argument& argument) {
    if (!form) return;
    const ControlEvents* ev = form->findEvents(key);
    if (!ev) return;
    auto it = (ev->*table).find(event);
    if (it == (ev->*table).end() || !it->second) return;
    auto handler = it->second;
    handler(argument);
  };
}

}  // namespace

QColor toQColor(Color color) { return QColor(color.red, color.green, color.blue); }

Color fromQColor(const QColor& color) { return rgb(color.red(), color.green(), color.blue()); }

QFont toQFont(const FontSpec& wanted) {
  QFont font = QApplication::font();
  // Every attribute set explicitly, so that nothing is inherited from the
  // container: each control has its own font.
  font.setFamily(wanted.family.empty() ? font.family() : text(wanted.family));
  font.setPointSizeF(wanted.family.empty() ? font.pointSizeF() : wanted.points);
  font.setBold(!wanted.family.empty() && wanted.bold);
  font.setItalic(false);
  return font;
}

int keyCodeOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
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

int shiftMaskOf(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? kShiftMask : 0) | (modifiers & Qt::ControlModifier ? kCtrlMask : 0) |
         (modifiers & Qt::AltModifier ? kAltMask : 0);
}

CustomControlProvider* customControlProvider() { return installedProvider; }

FormWindow::FormWindow(Form& form)
    : QMainWindow(nullptr, flagsFor(form.design())),
      form_(&form),
      design_(form.design()),
      dpi_(QGuiApplication::primaryScreen()->logicalDotsPerInchX()) {
  client_ = new QWidget(this);
  setCentralWidget(client_);
  for (const ControlDesign& row : design_.controls) rows_[{row.name, row.index}] = &row;
  buildMenu();
  applyWindowDesign();
  for (const ControlDesign& row : design_.controls) buildControl(row);
  stackGraphicalControlsBelow();
  setTabChain();
  for (const ControlDesign& row : design_.controls) {
    if (auto it = widgets_.find({row.name, row.index}); it != widgets_.end()) connectEvents(row, it->second);
  }
}

FormWindow::~FormWindow() = default;

void FormWindow::applyWindowDesign() {
  setWindowTitle(text(design_.caption));
  setFont(toQFont(design_.font.value_or(kSystemFont)));
  if (menuWidget()) menuBar()->setFont(toQFont(kSystemFont));
  QPixmap icon;
  if (!design_.icon.empty() && icon.loadFromData(design_.icon.data(), static_cast<uint>(design_.icon.size()))) {
    setWindowIcon(QIcon(icon));
  }
  QPalette ground = client_->palette();
  ground.setColor(QPalette::Window, toQColor(design_.back));
  client_->setPalette(ground);
  client_->setAutoFillBackground(true);

  QRect area = toPixels(design_.client);
  int bar = menuBarHeight();
  setGeometry(area.x(), area.y() - bar, area.width(), area.height() + bar);
  if (design_.border == Border::FixedDialog) setFixedSize(area.width(), area.height() + bar);
  // Place the menu bar and the client area now: a hidden form has its
  // geometry too.
  layout()->activate();
}

void FormWindow::buildMenu() {
  if (design_.menu.empty()) return;
  QMenuBar* bar = menuBar();
  std::vector<QMenu*> open;  // open[level] holds the items of that level + 1
  for (size_t i = 0; i < design_.menu.size(); ++i) {
    const MenuDesign& item = design_.menu[i];
    ControlKey key{item.name, -1};
    bool hasItems = i + 1 < design_.menu.size() && design_.menu[i + 1].level > item.level;
    open.resize(static_cast<size_t>(item.level));
    QAction* action = nullptr;
    if (hasItems) {
      QMenu* menu = item.level == 0 ? bar->addMenu(text(item.caption)) : open.back()->addMenu(text(item.caption));
      connect(menu, &QMenu::aboutToShow, this, [this, key] { fire(key, &ControlEvents::click); });
      action = menu->menuAction();
      open.push_back(menu);
    } else if (item.caption == "-") {
      action = open.back()->addSeparator();
    } else {
      action = item.level == 0 ? bar->addAction(text(item.caption)) : open.back()->addAction(text(item.caption));
      if (!item.shortcut.empty()) action->setShortcut(QKeySequence(text(item.shortcut)));
      connect(action, &QAction::triggered, this, [this, key] { fire(key, &ControlEvents::click); });
    }
    action->setEnabled(item.enabled);
    action->setVisible(item.visible);
    actions_[item.name] = action;
  }
}

QWidget* FormWindow::containerOf(const ControlDesign& row) const {
  if (row.in.name.empty()) return client_;
  auto it = widgets_.find({row.in.name, row.in.index});
  if (it == widgets_.end()) {
    throw std::logic_error(std::string(design_.name) + ": " + std::string(row.name) + " placed in " +
                           keyText({row.in.name, row.in.index}) + ", which comes later or is missing");
  }
  return it->second;
}

void FormWindow::buildControl(const ControlDesign& row) {
  const ControlKey key{row.name, row.index};
  QWidget* parent = containerOf(row);
  switch (row.kind) {
    case ControlKind::Line:
      buildLine(row, key, parent);
      return;
    case ControlKind::Timer:
      buildTimer(row, key);
      return;
    case ControlKind::Custom:
      buildCustom(row, key);
      return;
    default:
      break;
  }
  QWidget* w = makeWidget(row, key, parent);
  w->setGeometry(toPixels(row.at));
  if (!row.accessibleName.empty()) w->setAccessibleName(text(row.accessibleName));
  w->setFont(toQFont(row.font.value_or(design_.controlFont.value_or(design_.font.value_or(kSystemFont)))));
  w->setEnabled(row.enabled);
  w->setVisible(row.visible);
  widgets_[key] = w;
}

// The controls with a widget of their own rectangle, with their design
// values; buildControl places them.
QWidget* FormWindow::makeWidget(const ControlDesign& row, const ControlKey& key, QWidget* parent) {
  const std::string here = std::filesystem::current_path().string();
  switch (row.kind) {
    case ControlKind::Label: {
      LabelWidget* label = makeLabel(row, parent);
      label->onAccessKey = [this, key] { focusAfter(key); };
      return label;
    }
    case ControlKind::Frame: {
      auto* frame = new FrameWidget(parent);
      frame->setCaption(text(row.caption));
      if (row.back) frame->setFill(toQColor(*row.back));
      return frame;
    }
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
    case ControlKind::CommandButton:
      return makeButton(row, parent);
    case ControlKind::TextBox:
      return makeTextBox(row, parent);
    case ControlKind::HScrollBar: {
      auto* bar = new ScrollBarWidget(parent);
      bar->setRange(row.min, row.max);
      bar->setSingleStep(row.smallChange);
      bar->setPageStep(row.largeChange);
      bar->setValue(row.value);
      return bar;
    }
    case ControlKind::PictureBox: {
      auto* picture = new PictureWidget(parent);
      QPixmap pixmap;
      if (!row.picture.empty() && !pixmap.loadFromData(row.picture.data(), static_cast<uint>(row.picture.size()))) {
        throw std::runtime_error(std::string(design_.name) + "." + keyText(key) + ": picture data cannot be read");
      }
      picture->setPicture(pixmap);
      return picture;
    }
    case ControlKind::DriveList: {
      auto* drives = new DriveListWidget(parent);
      drives->setDrive(here);
      return drives;
    }
    case ControlKind::DirList: {
      auto* dirs = new DirListWidget(parent);
      dirs->setPath(here);
      return dirs;
    }
    case ControlKind::FileList: {
      auto* files = new FileListWidget(parent);
      files->setPath(here);
      return files;
    }
    case ControlKind::ComboList:
      return new QComboBox(parent);
    case ControlKind::Line:
    case ControlKind::Timer:
    case ControlKind::Custom:
      break;
  }
  throw std::logic_error(std::string(design_.name) + "." + keyText(key) + ": no widget of its own");
}

// A line is placed by its ends.
void FormWindow::buildLine(const ControlDesign& row, const ControlKey& key, QWidget* parent) {
  QRect a = toPixels({row.ends.x1, row.ends.y1, 0, 0});
  QRect b = toPixels({row.ends.x2, row.ends.y2, 0, 0});
  widgets_[key] = new LineWidget(parent, a.topLeft(), b.topLeft(), row.lineWidth,
                                 toQColor(row.lineColor.value_or(rgb(0, 0, 0))));
  widgets_[key]->setVisible(row.visible);
}

void FormWindow::buildTimer(const ControlDesign& row, const ControlKey& key) {
  auto* t = new QTimer(this);
  t->setProperty("formsEnabled", row.enabled);
  t->setInterval(row.interval);
  timers_[key] = t;
  connect(t, &QTimer::timeout, this, [this, key] { tick(key); });
  restartTimer(key);
}

void FormWindow::buildCustom(const ControlDesign& row, const ControlKey& key) {
  if (!installedProvider) {
    throw std::runtime_error(std::string(design_.name) + "." + keyText(key) + ": no control library provides " +
                             std::string(row.className));
  }
  customs_[key] = installedProvider->create(row.className, row.name, row.saved);
  if (const ControlEvents* ev = form_->findEvents(key)) {
    for (const auto& [event, handler] : ev->textEvents) hookTextEvent(key, event);
    for (const auto& [event, handler] : ev->integerEvents) hookIntegerEvent(key, event);
  }
}

void FormWindow::stackGraphicalControlsBelow() {
  for (auto row = design_.controls.rbegin(); row != design_.controls.rend(); ++row) {
    if (!isGraphical(row->kind)) continue;
    widgets_.at({row->name, row->index})->lower();
  }
}

void FormWindow::setTabChain() {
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
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void FormWindow::connectEvents(const ControlDesign& row, QWidget* w) {
  ControlKey key{row.name, row.index};
  auto click = [this, key] { fire(key, &ControlEvents::click); };
  auto change = [this, key] { fire(key, &ControlEvents::change); };
  switch (row.kind) {
    case ControlKind::CommandButton:
      connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this, click);
      break;
    case ControlKind::OptionButton:
      connect(static_cast<QRadioButton*>(w), &QRadioButton::toggled, this, [click](bool on) {
        if (on) click();
      });
      break;
    case ControlKind::CheckBox:
      connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, click);
      break;
    case ControlKind::TextBox:
      if (auto* line = dynamic_cast<QLineEdit*>(w)) connect(line, &QLineEdit::textChanged, this, change);
      if (auto* box = dynamic_cast<QPlainTextEdit*>(w)) connect(box, &QPlainTextEdit::textChanged, this, change);
      focusWatched_[w] = key;
      w->installEventFilter(this);
      break;
    case ControlKind::HScrollBar:
      connect(static_cast<QScrollBar*>(w), &QScrollBar::valueChanged, this, change);
      break;
    case ControlKind::PictureBox: {
      auto* picture = static_cast<PictureWidget*>(w);
      picture->onClick = click;
      picture->onKey = [this, key](QKeyEvent* e) {
        if (!form_) return;
        const ControlEvents* ev = form_->findEvents(key);
        if (!ev || !ev->keyDown) return;
        auto handler = ev->keyDown;
        handler(keyCodeOf(e->key()), shiftMaskOf(e->modifiers()));
      };
      break;
    }
    case ControlKind::DriveList:
      connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this, change);
      break;
    case ControlKind::DirList:
      static_cast<DirListWidget*>(w)->onChange = change;
      break;
    case ControlKind::FileList:
      static_cast<FileListWidget*>(w)->onClick = click;
      static_cast<FileListWidget*>(w)->onDblClick = [this, key] { fire(key, &ControlEvents::dblClick); };
      break;
    case ControlKind::ComboList:
      connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this, click);
      break;
    default:
      break;
  }
}

void FormWindow::fire(const ControlKey& key, std::function<void()> ControlEvents::*event) {
  if (!form_) return;
  const ControlEvents* ev = form_->findEvents(key);
  if (!ev || !(ev->*event)) return;
  auto handler = ev->*event;  // a copy: the handler may rewire or unload
  handler();
}

void FormWindow::restartTimer(const ControlKey& key) {
  QTimer* t = timers_.at(key);
  bool on = t->property("formsEnabled").toBool() && t->interval() > 0 && form_;
  if (on) {
    t->start();
  } else {
    t->stop();
  }
}

void FormWindow::tick(const ControlKey& key) {
  if (ticking_.count(key)) return;  // its previous tick is still being handled
  ticking_.insert(key);
  fire(key, &ControlEvents::timer);
  ticking_.erase(key);
}

QWidget* FormWindow::widget(const ControlKey& key) const {
  auto it = widgets_.find(key);
  if (it == widgets_.end()) throw std::logic_error(std::string(design_.name) + "." + keyText(key) + " has no widget");
  return it->second;
}

QTimer* FormWindow::timer(const ControlKey& key) const { return timers_.at(key); }

QAction* FormWindow::action(std::string_view menuName) const {
  auto it = actions_.find(menuName);
  if (it == actions_.end()) throw std::logic_error(std::string(design_.name) + ": no menu item " + std::string(menuName));
  return it->second;
}

CustomControlInstance& FormWindow::custom(const ControlKey& key) const { return *customs_.at(key); }

const ControlDesign& FormWindow::row(const ControlKey& key) const { return *rows_.at(key); }

QRect FormWindow::toPixels(const TwipsRect& t) const {
  return QRect(twipsToPixels(t.left, dpi_), twipsToPixels(t.top, dpi_), twipsToPixels(t.width, dpi_),
               twipsToPixels(t.height, dpi_));
}

TwipsRect FormWindow::toTwips(const QRect& p) const {
  return {pixelsToTwips(p.x(), dpi_), pixelsToTwips(p.y(), dpi_), pixelsToTwips(p.width(), dpi_),
          pixelsToTwips(p.height(), dpi_)};
}

int FormWindow::menuBarHeight() const {
  if (design_.menu.empty()) return 0;
  return menuBar()->heightForWidth(toPixels(design_.client).width());
}

void FormWindow::hookTextEvent(const ControlKey& key, const std::string& event) {
  if (!hooked_.insert({key, "text:" + event}).second) return;
  custom(key).onText(event, forwardEvent<std::string>(form_, key, event, &ControlEvents::textEvents));
}

void FormWindow::hookIntegerEvent(const ControlKey& key, const std::string& event) {
  if (!hooked_.insert({key, "integer:" + event}).second) return;
  custom(key).onInteger(event, forwardEvent<std::int16_t>(form_, key, event, &ControlEvents::integerEvents));
}

void FormWindow::focusAfter(const ControlKey& key) {
  auto at = std::find(tabOrder_.begin(), tabOrder_.end(), key);
  if (at == tabOrder_.end()) return;
  for (size_t step = 1; step < tabOrder_.size(); ++step) {
    const ControlKey& next = tabOrder_[(static_cast<size_t>(at - tabOrder_.begin()) + step) % tabOrder_.size()];
    QWidget* w = widgets_.at(next);
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
      w->setFocus(Qt::ShortcutFocusReason);
      return;
    }
  }
}

QWidget* FormWindow::buttonMarked(bool ControlDesign::*mark) const {
  for (const ControlDesign& row : design_.controls) {
    if (row.kind != ControlKind::CommandButton || !(row.*mark)) continue;
    QWidget* w = widgets_.at({row.name, row.index});
    if (w->isEnabled() && w->isVisibleTo(this)) return w;
  }
  return nullptr;
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (form_ && plain && enter) {
    auto* focused = dynamic_cast<QPushButton*>(focusWidget());
    QWidget* target = focused && focused->isEnabled() ? focused : buttonMarked(&ControlDesign::isDefault);
    if (target) {
      static_cast<QPushButton*>(target)->click();
      return;
    }
  }
  if (form_ && plain && e->key() == Qt::Key_Escape) {
    if (QWidget* target = buttonMarked(&ControlDesign::isCancel)) {
      static_cast<QPushButton*>(target)->click();
      return;
    }
  }
  QMainWindow::keyPressEvent(e);
}

void FormWindow::closeEvent(QCloseEvent* e) {
  // Visibility is the form's business: a close request is a QueryUnload.
  e->ignore();
  if (form_) form_->closeRequested();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
    auto it = focusWatched_.find(watched);
    if (it != focusWatched_.end()) {
      fire(it->second, e->type() == QEvent::FocusIn ? &ControlEvents::gotFocus : &ControlEvents::lostFocus);
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

void FormWindow::release() {
  form_ = nullptr;
  for (auto& [key, t] : timers_) t->stop();
  customs_.clear();
}

void FormWindow::detach() {
  release();
  hide();
  deleteLater();
}

void FormWindow::detachAndDelete() {
  release();
  delete this;
}

}  // namespace forms::detail

namespace forms {

void installCustomControls(CustomControlProvider* provider) { detail::installedProvider = provider; }

}  // namespace forms
