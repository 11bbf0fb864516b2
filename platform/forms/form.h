#pragma once
// A form: one window built from its design data, loaded on first use and
// destroyed by unloading. A program's form is a class derived from Form whose
// members are the handles of its controls (controls.h) and whose member
// functions are its event handlers, wired in its constructor.
//
//   class Form6 : public forms::Form {
//    public:
//     Form6();                                   // Form(design), wires handlers
//     forms::Label Label8{*this, "Label8"};
//     forms::CommandButton Command1{*this, "Command1"};
//     void Command1_Click();
//   };
//
// Loading: Show(), Load(), or any use of a control handle (reading or writing
// a property) loads the form; a form loaded by a control access stays hidden.
// Unloading destroys every widget; the next load starts from the design again.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/forms/design.h"
#include "platform/forms/services/language.h"

namespace forms {

namespace detail {
class FormWindow;
using ControlKey = std::pair<std::string_view, int>;  // name, array index (-1: none)

// The handlers wired to one control; they outlive the control's widgets.
struct ControlEvents {
  std::function<void()> click, dblClick, change, gotFocus, lostFocus, timer;
  std::function<void()> dropDown;  // a list is about to open
  std::function<void(int keyCode, int shift)> keyDown;
  // Custom controls' events by name.
  std::map<std::string, std::function<void(std::string&)>, std::less<>> textEvents;
  std::map<std::string, std::function<void(std::int16_t&)>, std::less<>> integerEvents;
};
}  // namespace detail

enum class WindowState { Normal, Minimized, Maximized };

// The UnloadMode passed to QueryUnload handlers.
enum UnloadMode : int {
  kUnloadByUser = 0,  // the user closed the window (close box, window menu)
  kUnloadByCode = 1,  // the program unloaded the form
};

class Form {
 public:
  explicit Form(const FormDesign& design);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormDesign& Design() const { return design_; }
  std::string_view Name() const { return design_.name; }

  // Builds the window from the design (hidden) and raises Load; nothing when
  // already loaded.
  void Load();
  bool Loaded() const { return window_ != nullptr; }
  // Counts the loads of this form; 0 before the first.
  std::uint64_t LoadSerial() const { return loadSerial_; }
  // Shows the window modeless and brings it to the front; loads it first.
  void Show();
  // Hides the window; it stays loaded. Nothing when the form is not loaded.
  void Hide();
  bool Visible() const;  // does not load
  // Puts a shown window on the screen now: lets window messages run until
  // the window system has it (at most about a second), then paints it and
  // waits for the window system to take the pixels. Nothing when hidden.
  void Refresh();
  // Raises QueryUnload (kUnloadByCode) and Unload, then destroys the window.
  // False when a handler cancelled; true also when it was not loaded.
  bool Unload();

  std::string Caption();
  void SetCaption(std::string_view text);
  // The client area on the screen, in twips (the design's four numbers).
  TwipsRect Geometry();
  void Move(int leftTwips, int topTwips);
  WindowState GetWindowState();
  void SetWindowState(WindowState state);

  void OnLoad(std::function<void()> handler) { load_ = std::move(handler); }
  void OnQueryUnload(std::function<void(int& cancel, int unloadMode)> handler) { queryUnload_ = std::move(handler); }
  void OnUnload(std::function<void(int& cancel)> handler) { unload_ = std::move(handler); }

  // For the run time's own parts.
  detail::FormWindow& Window();  // loads the form
  detail::ControlEvents& Events(const detail::ControlKey& key) { return events_[key]; }
  const detail::ControlEvents* FindEvents(const detail::ControlKey& key) const;
  // The user asked the window to close; returns whether it was unloaded.
  bool CloseRequested();

 private:
  bool UnloadWith(int mode);

  const FormDesign& design_;
  detail::FormWindow* window_ = nullptr;
  detail::FormWindow* spare_ = nullptr;  // unloaded, ready to serve the next load
  std::uint64_t loadSerial_ = 0;
  bool unloading_ = false;
  std::function<void()> load_;
  std::function<void(int&, int)> queryUnload_;
  std::function<void(int&)> unload_;
  std::map<detail::ControlKey, detail::ControlEvents> events_;
};

// Why no window could be shown with this environment, or "" when one may:
// the platform chosen (or, unchosen, X11 or Wayland) has no display named.
std::string MissingDisplayReason(const char* qpaPlatform, const char* waylandDisplay, const char* x11Display);

// The widget application of the program: style, colours, font substitutions.
// One per process, created before any form is loaded. `title` names the
// program where a window has no title of its own (message boxes);
// `desktopId` is its desktop file's name, by which docks match the windows
// to the launcher. A window system that cannot be reached ends the process
// with one line on standard error and exit status 1, not with an abort.
class Application {
 public:
  Application(int& argc, char** argv, std::string_view title = {}, std::string_view desktopId = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  struct Impl;
  Impl* impl_;
};

// Loads the start-up form, shows it and runs the event loop until the program
// ends: EndProgram(), or the last loaded form unloaded. Nothing is shown when
// the form's Load handler already ended the program. Returns the exit code.
int Run(Form& startup);

// Lets pending window messages run (events, timers, posted work), then returns.
// Repaints wait for the event loop's next pass: a handler that lets messages
// through after each line of a burst paints what the burst changed once.
void DoEvents();
// Ends the program: the event loop stops once the current handler returns,
// and Run() returns `exitCode` (not 0 when the program ends on an error).
// Forms still loaded are destroyed without events when the program exits.
void EndProgram(int exitCode = 0);
bool ProgramEnded();
int ProgramExitCode();

struct TwipsSize {
  int width = 0, height = 0;
};
// The screen's size in twips.
TwipsSize ScreenSize();

// The folder that holds the running program.
std::string ProgramDirectory();
// The compiled catalogues: <prefix>/share/rovantis/translations beside the
// program's <prefix>/bin (the build tree has the same layout).
std::string TranslationsFolder();

// Every text marked for translation (forms::Tr, the design tables) from now
// on in `language`, from its compiled catalogue in `folder`; Japanese needs
// none. Windows loaded before keep their texts. False when the catalogue
// cannot be read: the texts and the shown language stay as they were.
bool UseLanguage(Language language, const std::string& folder = TranslationsFolder());

}  // namespace forms
