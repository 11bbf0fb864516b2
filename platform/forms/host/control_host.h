#pragma once
// The custom-control host: loads a control library, serves the host
// operations it calls, creates instances with host-owned instance records,
// and carries their properties, methods, events and posted messages. It has
// no widgets; the form run time places controls and runs the message loop.
//
// Everything except control_abi::Window::post and the wake-up runs on the program's
// one GUI thread. One host per program: a library keeps one module handle.
// Instances must go before their host; destroying one sends WM_NCDESTROY,
// after which its control no longer posts to it.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/abi/control_abi.h"

namespace forms::host {

struct PropertyInfo {
  std::string name;
  control_abi::UInt32 flags = 0;  // control_abi::PropertyFlags
  control_abi::UInt32 type = 0;   // control_abi::kPropertyTypeInteger, OnOff or Enum
  std::size_t offset = 0;         // byte offset of the 16-bit field
  bool saved = false;             // restored from the window's layout
  std::vector<std::string> enumTexts;
  int enumMax = 0;
  int declaredDefault = 0;
  std::size_t listIndex = 0;  // position in the model's property list
};

struct EventInfo {
  std::string name;
  std::vector<control_abi::UInt16> argumentTypes;  // control_abi::ArgumentType
  control_abi::UInt16 argumentWords = 0;
  std::string profile;
};

// A registered control class as the host read it from the model record.
struct ControlModel {
  std::string className;
  std::string defaultName;
  std::string parentClass;
  control_abi::UInt16 hostVersion = 0;
  control_abi::UInt32 flags = 0;
  control_abi::UInt16 classStyle = 0;
  control_abi::UInt32 defaultWindowStyle = 0;
  std::size_t instanceDataSize = 0;
  control_abi::UInt16 paletteBitmap = 0;
  std::vector<control_abi::UInt16> standardProperties;  // codes, in list order
  std::vector<PropertyInfo> properties;                 // the control's own, in list order
  std::vector<EventInfo> events;                        // indexed by event number
  std::string defaultProperty;                          // names of the declared defaults
  std::string defaultEvent;
  std::string valueProperty;
  control_abi::ControlProc* procedure = nullptr;

  const PropertyInfo* FindProperty(std::string_view name) const;
};

// Reads and checks a model record; false with `error` set when it is unusable
// (no procedure, a field outside the instance record, an unknown type, ...).
bool ReadControlModel(const control_abi::ControlModel& record, ControlModel& model, std::string& error);

// A library's entry points, for a library linked into the program.
struct LibraryExports {
  control_abi::LibraryEntryProc* entry = nullptr;
  control_abi::InitControlsProc* initControls = nullptr;
  control_abi::LibraryExitProc* exit = nullptr;
  control_abi::ResourceProc* resource = nullptr;
};

// Where an installed program keeps the control library, relative to the
// installation prefix (the program is in <prefix>/bin).
extern const char* const kPrivateLibraryDir;

// Where the default library is looked for: the private library folder of
// the installation the program is in (found from the program's own path, so
// that any prefix and a DESTDIR work), the build tree's ../lib, then the
// normal library path. `programPath` is the program's own path.
std::vector<std::string> DefaultLibraryCandidates(const std::string& programPath,
                                                  const std::string& privateLibraryDir = kPrivateLibraryDir);

using SavedLayout = std::vector<std::pair<std::string, int>>;
using TextHandler = std::function<void(std::string& argument)>;
using IntegerHandler = std::function<void(std::int16_t& argument)>;

class ControlHost;

class ControlInstance {
 public:
  ~ControlInstance();
  ControlInstance(const ControlInstance&) = delete;
  ControlInstance& operator=(const ControlInstance&) = delete;

  // Destroys the instance now or, when a call into the control is still
  // running (a handler of the instance's own event let go of it), as soon
  // as that call returns; its events reach no handler meanwhile.
  static void Release(std::unique_ptr<ControlInstance> instance);

  const std::string& Name() const { return name_; }
  const ControlModel& Model() const { return model_; }

  // The control's own properties by name, through their fields. Unknown
  // names throw std::out_of_range, values outside 16 bits std::out_of_range.
  int Property(std::string_view name) const;
  void SetProperty(std::string_view name, int value);

  // The item-adding method (0x1011, wParam 1) with `text` as its argument;
  // returns the control's answer (0, or 5 for a text it does not know).
  int Method(std::string_view text);

  // Handlers by event name, dispatched as <instance name>_<event name>. A
  // text argument is written back into the event's string after the handler
  // returns; an integer argument is the control's own storage.
  void OnText(std::string_view event, TextHandler handler);
  void OnInteger(std::string_view event, IntegerHandler handler);

  // Hands the control one message now, as the window system would.
  control_abi::LResult SendMessage(control_abi::UInt16 message, control_abi::WParam wParam, control_abi::LParam lParam);

  // The window that the control and the comm driver post to.
  control_abi::WindowHandle Window() { return &window_; }
  control_abi::ControlHandle Handle() const { return reinterpret_cast<control_abi::ControlHandle>(this); }

 private:
  friend class ControlHost;
  friend struct HostOperationsImpl;

  struct HostWindow : control_abi::Window {
    ControlHost* host;
    ControlInstance* instance;
  };
  struct Handler {
    TextHandler text;
    IntegerHandler integer;
  };

  ControlInstance(ControlHost& host, const ControlModel& model, std::string name);
  const PropertyInfo& OwnProperty(std::string_view name) const;
  const EventInfo& Event(std::string_view name, control_abi::UInt16 argumentType) const;
  void Raise(control_abi::UInt16 event, control_abi::ArgumentEntry* arguments);
  void* data() { return data_.data(); }

  ControlHost& host_;
  const ControlModel& model_;
  std::string name_;
  std::vector<std::int16_t> data_;  // the host-owned instance record
  HostWindow window_;
  std::map<std::string, Handler, std::less<>> handlers_;  // by "<instance>_<event>"
  int calls_ = 0;                                         // calls into the control running now
  bool released_ = false;                                 // let go of during a call: deleted when the last one returns
};

// Why a library did not load, in terms a message to the user can say; the
// error text of Load() is the system's own.
struct LoadFailure {
  enum class Kind { None, NotFound, Unusable, NotAControlLibrary, EntryRefused, NoClass };
  Kind kind = Kind::None;
  std::vector<std::string> tried;  // the library files looked for, in order; a bare name: the system's library path
  std::string library;             // the file that was there but failed (all kinds but NotFound)
};

class ControlHost {
 public:
  // An empty path: ../lib/librs232c.so next to the program, then "librs232c.so"
  // on the normal library path.
  explicit ControlHost(std::string libraryPath = {});
  // A library linked into the program.
  explicit ControlHost(const LibraryExports& linked);
  ~ControlHost();
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // Loads the library, runs its entry and its registration.
  bool Load(std::string* error);
  // The path the library was loaded from (empty for a linked one).
  const std::string& LoadedPath() const { return loadedPath_; }
  // After a failed Load(): what was wrong and where the library was looked for.
  const LoadFailure& GetLoadFailure() const { return failure_; }

  // Throws std::out_of_range for a class that is not registered.
  const ControlModel& Model(std::string_view className) const;

  // A resource of the library by number (the bytes of a .bmp file for a
  // bitmap); empty when the library has none by that number.
  std::span<const std::uint8_t> Resource(control_abi::UInt16 number) const;

  // A new instance: zeroed record, WM_NCCREATE, then the saved properties of
  // `savedLayout` (names of properties flagged as saved; anything else throws
  // std::invalid_argument).
  std::unique_ptr<ControlInstance> Create(std::string_view className, std::string instanceName,
                                          const SavedLayout& savedLayout = {});

  // Called from any thread after a message was posted.
  void SetWakeup(std::function<void()> wake);
  // GUI thread: runs the posted messages through their control procedures
  // until none is left.
  void DeliverPosted();

 private:
  friend class ControlInstance;
  friend struct HostOperationsImpl;

  struct ModuleRecord : control_abi::HostModule {
    ControlHost* host;
  };
  struct Posted {
    control_abi::Window* window;
    control_abi::UInt16 message;
    control_abi::WParam wParam;
    control_abi::LParam lParam;
  };
  static void PostToWindow(control_abi::Window* self, control_abi::UInt16 message, control_abi::WParam wParam,
                           control_abi::LParam lParam);
  control_abi::Int16 RegisterClass(const control_abi::ControlModel& record);
  void Forget(ControlInstance& instance);
  bool OpenLibrary(std::string* error);

  std::string libraryPath_;
  std::string loadedPath_;
  void* library_ = nullptr;
  LibraryExports exports_;
  bool loaded_ = false;
  std::string registrationError_;
  LoadFailure failure_;
  ModuleRecord module_;
  std::map<std::string, ControlModel, std::less<>> models_;

  std::mutex postedMutex_;
  std::deque<Posted> posted_;
  std::function<void()> wake_;
};

}  // namespace forms::host
