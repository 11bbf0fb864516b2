/*
 * Turns a form's life into calls on a FormWindow: loading makes a window or revives a parked one,
 * and unloading asks the form's handlers first, then parks the window or has it deleted. One
 * shared ProgramState holds the count of loaded forms, the loop flags and the exit code, so the
 * unload that brings the count to zero stops the loop that Run started. An Application must exist
 * before a form is loaded, because it sets the style and fonts and resets that state. Message
 * pumping, screen metrics and the switch of text catalogue sit on the same Qt application.
 */
#include "platform/forms/form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/face_choice.h"
#include "platform/forms/form_window.h"
#include "platform/forms/services/translation.h"
#include "platform/forms/twips.h"

namespace forms {
namespace {

// What the whole program shares: how many forms are loaded and whether the
// event loop runs or the program has been ended.
struct ProgramState {
  int loadedForms = 0;
  bool running = false;
  // Run clears this before it loads the start-up form, so an end requested from the Load handler
  // is still seen when Run decides whether to show anything.
  bool ended = false;
  int exitCode = 0;
};
ProgramState program;

// The flag is set even when no loop runs, because QCoreApplication::exit does nothing before exec;
// Run tests the flag to catch that case.
void StopEventLoop() {
  program.ended = true;
  if (program.running) QCoreApplication::exit(program.exitCode);
}

// The substitutions that make the designs' font names available, and the
// window system's default font; both are the installed Japanese face nearest
// to the designs' metrics.
constexpr const char* kGothicName = "ＭＳ ゴシック";
constexpr const char* kDefaultFamily = "System";
constexpr double kDefaultPoints = 10.5;

// The three groups share every colour except the text roles, which turn grey when disabled; a
// disabled box therefore keeps its white ground.
QPalette LightGreyPalette() {
  const QColor lightGrey(192, 192, 192), grey(128, 128, 128), black(0, 0, 0), white(255, 255, 255);
  QPalette pal;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    bool off = group == QPalette::Disabled;
    pal.setColor(group, QPalette::Window, lightGrey);
    pal.setColor(group, QPalette::Button, lightGrey);
    pal.setColor(group, QPalette::Base, white);
    pal.setColor(group, QPalette::AlternateBase, white);
    pal.setColor(group, QPalette::WindowText, off ? grey : black);
    pal.setColor(group, QPalette::ButtonText, off ? grey : black);
    pal.setColor(group, QPalette::Text, off ? grey : black);
    pal.setColor(group, QPalette::Light, white);
    pal.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
    pal.setColor(group, QPalette::Mid, QColor(160, 160, 160));
    pal.setColor(group, QPalette::Dark, grey);
    pal.setColor(group, QPalette::Shadow, black);
    pal.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(group, QPalette::HighlightedText, white);
    pal.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
    pal.setColor(group, QPalette::ToolTipText, black);
  }
  return pal;
}

}  // namespace

Form::Form(const FormDesign& design) : design_(design) {}

// At most one of spare_ and window_ is set, since Load moves the one into the other. No handler is
// raised here, and the count drops without stopping the loop, unlike in UnloadWith.
Form::~Form() {
  if (spare_) spare_->DetachAndDelete();
  if (!window_) return;
  detail::FormWindow* w = window_;
  window_ = nullptr;
  --program.loadedForms;
  w->DetachAndDelete();
}

void Form::Load() {
  if (window_) return;
  if (spare_) {
    window_ = std::exchange(spare_, nullptr);
    window_->ServeAgain(*this);
  } else {
    window_ = new detail::FormWindow(*this);
  }
  // The serial and window_ are set before the handler runs: the handler sees serial 1 on the first
  // load, and a control access inside it finds the form loaded instead of loading it again.
  ++loadSerial_;
  ++program.loadedForms;
  if (load_) {
    // A copy is called, so a handler that sets OnLoad anew does not destroy the function being
    // executed.
    auto handler = load_;
    handler();
  }
}

detail::FormWindow& Form::Window() {
  Load();
  // The Load handler may itself unload the form; callers get a reference, so that case has to
  // throw. Show meets the same case and just returns.
  if (!window_) throw std::logic_error(std::string(Name()) + " was unloaded while it loaded");
  return *window_;
}

void Form::Show() {
  Load();
  if (!window_) return;
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void Form::Hide() {
  if (window_) window_->hide();
}

bool Form::Visible() const { return window_ && window_->isVisible(); }

void Form::Refresh() {
  if (!window_ || !window_->isVisible()) return;
  // The window system exposes a newly shown window a round trip later; a
  // paint before that reaches no screen.
  constexpr int kExposeWaitMs = 1000;
  QElapsedTimer waited;
  waited.start();
  // Messages run at least once, then every 5 ms until the window is exposed. After 1000 ms the
  // loop gives up and the paint below happens anyway.
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!window_) return;  // a handler unloaded the form meanwhile
    const QWindow* handle = window_->windowHandle();
    if (!handle || handle->isExposed() || waited.elapsed() >= kExposeWaitMs) break;
    QThread::msleep(5);
  }
  window_->repaint();
  QGuiApplication::sync();
}

bool Form::Unload() { return UnloadWith(kUnloadByCode); }

bool Form::CloseRequested() { return UnloadWith(kUnloadByUser); }

// Raises QueryUnload, then Unload, each of which can stop the sequence by setting cancel. With
// cancel = 1 from QueryUnload, Unload is not raised, the result is false and the form stays
// loaded. A nested call from either handler skips both and removes the window; the outer call then
// finds window_ null and returns true without counting the form twice.
bool Form::UnloadWith(int mode) {
  if (!window_) return true;
  if (!unloading_) {
    // A handler that unloads its own form again ends the sequence at once.
    unloading_ = true;
    int cancel = 0;
    if (queryUnload_) {
      auto handler = queryUnload_;
      handler(cancel, mode);
    }
    if (window_ && cancel == 0 && unload_) {
      auto handler = unload_;
      handler(cancel);
    }
    // Reset before the returns, so that a cancelled unload raises the handlers again at the next
    // attempt.
    unloading_ = false;
    if (!window_) return true;
    if (cancel != 0) return false;
  }
  detail::FormWindow* w = window_;
  window_ = nullptr;
  // Asked before Park or Detach, since both empty the custom controls that this answer depends on.
  // Detach defers the deletion because the unload may come from one of the window's own events.
  if (w->CanServeAgain()) {
    spare_ = w;
    w->Park();
  } else {
    w->Detach();
  }
  if (--program.loadedForms == 0 && program.running) StopEventLoop();
  return true;
}

// Looks up without inserting, unlike Events, so null means that nothing was ever wired to the
// control.
const detail::ControlEvents* Form::FindEvents(const detail::ControlKey& key) const {
  auto it = events_.find(key);
  return it == events_.end() ? nullptr : &it->second;
}

std::string Form::Caption() { return Window().windowTitle().toStdString(); }

void Form::SetCaption(std::string_view text) {
  // A parked window gets no new title when it serves again, so a changed one must be ruled out for
  // reuse.
  Window().MarkChanged();
  Window().setWindowTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Measures the client widget, which leaves out the frame and the menu bar; Move takes its position
// in the same terms.
TwipsRect Form::Geometry() {
  detail::FormWindow& w = Window();
  QWidget* client = w.Client();
  return w.ToTwips(QRect(client->mapToGlobal(QPoint(0, 0)), client->size()));
}

void Form::Move(int leftTwips, int topTwips) {
  detail::FormWindow& w = Window();
  w.MarkChanged();
  QRect target = w.ToPixels({leftTwips, topTwips, 0, 0});
  QRect now = w.geometry();
  // The given corner is the client area's, so the window starts one menu bar higher: 1440 twips at
  // 96 dpi are 96 pixels, and with a 20 pixel bar the window's y is 76.
  w.setGeometry(target.x(), target.y() - w.MenuBarHeight(), now.width(), now.height());
}

WindowState Form::GetWindowState() {
  Qt::WindowStates state = Window().windowState();
  // A window minimized from the maximized state carries both flags; testing this one first reports
  // it as minimized.
  if (state & Qt::WindowMinimized) return WindowState::Minimized;
  if (state & Qt::WindowMaximized) return WindowState::Maximized;
  return WindowState::Normal;
}

void Form::SetWindowState(WindowState state) {
  detail::FormWindow& w = Window();
  w.MarkChanged();
  // Clears just these two flags, so that others, such as the active one, survive the change.
  Qt::WindowStates flags = w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == WindowState::Minimized) flags |= Qt::WindowMinimized;
  if (state == WindowState::Maximized) flags |= Qt::WindowMaximized;
  w.setWindowState(flags);
}

// The catalogue lookup behind forms::Tr while a catalogue is loaded: Qt's,
// through the installed translators.
std::string QtLookup(std::string_view context, std::string_view source) {
  // translate needs null-terminated text, which a string_view does not promise. Without an entry
  // Qt hands back the source text.
  const std::string c(context), s(source);
  return QCoreApplication::translate(c.c_str(), s.c_str()).toStdString();
}

// An empty variable counts as unset. With no platform chosen either display will do; "xcb" with
// just WAYLAND_DISPLAY set gives the message that names DISPLAY.
std::string MissingDisplayReason(const char* qpaPlatform, const char* waylandDisplay, const char* x11Display) {
  const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  const std::string_view platform = set(qpaPlatform) ? qpaPlatform : "";
  const bool x11 = platform.empty() || platform.starts_with("xcb");
  const bool wayland = platform.empty() || platform.starts_with("wayland");
  if (!x11 && !wayland) return "";  // offscreen, vnc, ...: no display needed
  if ((x11 && set(x11Display)) || (wayland && set(waylandDisplay))) return "";
  if (platform.empty()) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (start it in a desktop session)";
  return "no display: QT_QPA_PLATFORM is " + std::string(platform) + " but " + (x11 ? "DISPLAY" : "WAYLAND_DISPLAY") +
         " is not set";
}

namespace {

// While the application is made: the window system's messages are held, and
// a fatal one (no display reachable) ends the process with the first of them.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages.emplace_back(type, text);
    return;
  }
  // The first held message is preferred to the fatal one, which comes last; one line of it is
  // printed.
  const QString& first = heldMessages.empty() ? text : heldMessages.front().second;
  std::fprintf(stderr, "%s: cannot open the display: %s\n", program_invocation_short_name,
               first.section(QLatin1Char('\n'), 0, 0).toLocal8Bit().constData());
  // Leaves without destructors or exit handlers, as the QApplication is only half built at this
  // point.
  std::_Exit(1);
}

}  // namespace

struct Application::Impl {
  // Members are initialised in declaration order, so held must stay before app: the message
  // handler has to be in place while QApplication is constructed. It is put back before the held
  // messages are sent on, or they would be held again.
  Impl(int& argc, char** argv) : held(qInstallMessageHandler(HoldMessage)), app(argc, argv) {
    qInstallMessageHandler(held);
    for (const auto& [type, text] : std::exchange(heldMessages, {})) qt_message_output(type, {}, text);
  }
  QtMessageHandler held;
  QApplication app;
};

Application::Application(int& argc, char** argv, std::string_view title, std::string_view desktopId)
    : impl_(new Impl(argc, argv)) {
  program = ProgramState{};
  if (!desktopId.empty())
    QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopId.data(), static_cast<qsizetype>(desktopId.size())));
  // The application name, not the display name: Qt on X11 appends a display
  // name to every window title, and the captions must stand as designed.
  if (!title.empty())
    QCoreApplication::setApplicationName(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(LightGreyPalette());
  // The count of loaded forms decides when the program ends, so a program whose forms are all
  // hidden keeps running.
  QApplication::setQuitOnLastWindowClosed(false);
  const QString japanese = ChooseJapaneseFace();
  // Both names resolve to the chosen face from here on; the standard font below asks for the
  // second of them.
  QFont::insertSubstitution(QString::fromUtf8(kGothicName), japanese);
  QFont::insertSubstitution(QString::fromUtf8(kDefaultFamily), japanese);
  QFont standard(QString::fromUtf8(kDefaultFamily));
  standard.setPointSizeF(kDefaultPoints);
  QApplication::setFont(standard);
}

// Widgets must be gone before QApplication is, and the lookup through it is dropped first.
Application::~Application() {
  SetTranslator(nullptr);
  SetShownLanguage(Language::Japanese);
  // Windows of unloaded forms wait for the event loop to delete them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete impl_;
}

int Run(Form& startup) {
  program.ended = false;
  program.exitCode = 0;
  startup.Load();
  if (!program.ended) startup.Show();
  if (program.ended) return program.exitCode;
  program.running = true;
  // Returns the code given to QCoreApplication::exit, which is the one EndProgram stored.
  int code = QCoreApplication::exec();
  program.running = false;
  program.ended = true;
  return code;
}

namespace {

// Holds back the windows' repaint requests while a handler lets messages
// through, and posts them again for the event loop. A nested loop (a modal
// box opened meanwhile) paints as always.
class RepaintsHeldBack final : public QObject {
 public:
  RepaintsHeldBack() : loopLevel_(QThread::currentThread()->loopLevel()) { qApp->installEventFilter(this); }
  ~RepaintsHeldBack() override { qApp->removeEventFilter(this); }
  RepaintsHeldBack(const RepaintsHeldBack&) = delete;
  RepaintsHeldBack& operator=(const RepaintsHeldBack&) = delete;

  void PostAgain() {
    qApp->removeEventFilter(this);
    // A handler may have deleted a window while messages ran; its QPointer is then null and is
    // skipped.
    for (const QPointer<QObject>& window : held_) {
      if (window) QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
    held_.clear();
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    // loopLevel counts nested exec calls and not processEvents, so an equal level means that the
    // request came through DoEvents itself.
    if (e->type() != QEvent::UpdateRequest || !watched->isWidgetType() ||
        QThread::currentThread()->loopLevel() != loopLevel_) {
      return false;
    }
    // One entry per window, so three requests held in one pass become a single posted one.
    if (std::find(held_.begin(), held_.end(), watched) == held_.end()) held_.push_back(watched);
    return true;
  }

 private:
  int loopLevel_;
  std::vector<QPointer<QObject>> held_;
};

}  // namespace

void DoEvents() {
  RepaintsHeldBack held;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  held.PostAgain();
}

void EndProgram(int exitCode) {
  // Stored first, because StopEventLoop passes it to the loop.
  program.exitCode = exitCode;
  StopEventLoop();
}

bool ProgramEnded() { return program.ended; }
int ProgramExitCode() { return program.exitCode; }

// Uses the horizontal dpi for both directions, as FormWindow does: 1920 x 1080 pixels at 96 dpi
// are 28800 x 16200 twips.
TwipsSize ScreenSize() {
  QScreen* screen = QGuiApplication::primaryScreen();
  double dpi = screen->logicalDotsPerInchX();
  QSize size = screen->geometry().size();
  return {PixelsToTwips(size.width(), dpi), PixelsToTwips(size.height(), dpi)};
}

std::string ProgramDirectory() { return QCoreApplication::applicationDirPath().toStdString(); }

std::string TranslationsFolder() { return ProgramDirectory() + "/../share/rovantis/translations"; }

bool UseLanguage(Language language, const std::string& folder) {
  // One catalogue at a time, owned by the application.
  static QPointer<QTranslator> installed;
  if (language == Language::Japanese) {
    // The texts are their own source: no lookup at all.
    delete installed;
    SetTranslator(nullptr);
    SetShownLanguage(language);
    return true;
  }
  auto catalogue = std::make_unique<QTranslator>();
  // The new catalogue is read before the old one is deleted, so a failure changes nothing. A
  // QTranslator removes itself from the application when destroyed.
  if (!catalogue->load(QString::fromStdString(folder + "/" + CatalogueFile(language)))) return false;
  delete installed;
  installed = catalogue.release();
  installed->setParent(QCoreApplication::instance());
  QCoreApplication::installTranslator(installed);
  SetTranslator(&QtLookup);
  SetShownLanguage(language);
  return true;
}

}  // namespace forms
