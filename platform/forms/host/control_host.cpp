#include "platform/forms/host/control_host.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/forms/host/host_operations.h"

namespace forms::host {
namespace {

constexpr const char* kDefaultLibraryName = "librs232c.so";

// An empty result has no slash, so DefaultLibraryCandidates() then leaves out both places relative
// to the program.
std::string ProgramPath() {
  std::error_code failed;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::string{} : path.string();
}

template <class Proc>
Proc* Symbol(void* library, const char* name) {
  // A symbol the library lacks comes back as null. Load() insists on the entry and the
  // registration, while exit and resource may be missing and are checked before each call.
  return reinterpret_cast<Proc*>(dlsym(library, name));
}

}  // namespace

const char* const kPrivateLibraryDir = ROVANTIS_PRIVATE_LIBDIR;

std::vector<std::string> DefaultLibraryCandidates(const std::string& programPath,
                                                  const std::string& privateLibraryDir) {
  std::vector<std::string> candidates;
  const auto slash = programPath.rfind('/');
  if (slash != std::string::npos) {
    // For /opt/app/bin/tool this gives /opt/app/bin/../, so the second candidate becomes
    // /opt/app/bin/../lib/librs232c.so.
    const std::string up = programPath.substr(0, slash) + "/../";
    candidates.push_back(up + privateLibraryDir + "/" + kDefaultLibraryName);
    candidates.push_back(up + "lib/" + kDefaultLibraryName);
  }
  // Without a slash in the name, dlopen searches the system's library path instead of opening one
  // given file.
  candidates.emplace_back(kDefaultLibraryName);
  return candidates;
}

// The module record is complete before the library's entry can see it. It points back to this
// host, which cannot be copied, so the pointer holds for the host's lifetime.
ControlHost::ControlHost(std::string libraryPath) : libraryPath_(std::move(libraryPath)) {
  module_.hostVersion = control_abi::kHostInterfaceVersion;
  module_.operations = &GetHostOperations();
  module_.host = this;
}

// With the entry already set, Load() skips OpenLibrary(). library_ stays null, so the destructor
// closes nothing.
ControlHost::ControlHost(const LibraryExports& linked) : ControlHost(std::string{}) { exports_ = linked; }

ControlHost::~ControlHost() {
  // The exit procedure is code inside the library, so it has to run before dlclose. It runs only
  // if the entry accepted the start.
  if (loaded_ && exports_.exit != nullptr) exports_.exit(control_abi::kExitUnload);
  if (library_ != nullptr) dlclose(library_);
}

bool ControlHost::OpenLibrary(std::string* error) {
  const std::vector<std::string> candidates =
      libraryPath_.empty() ? DefaultLibraryCandidates(ProgramPath()) : std::vector<std::string>{libraryPath_};
  std::string failures;
  // Starts as NotFound and turns into Unusable at the first candidate that exists but does not
  // load.
  failure_ = LoadFailure{LoadFailure::Kind::NotFound, {}, {}};
  for (const auto& candidate : candidates) {
    // Kept mapped after dlclose: the comm driver inside may still own threads.
    library_ = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library_ != nullptr) {
      loadedPath_ = candidate;
      break;
    }
    // Read at once, because a later dl call replaces the text. If there is none, the candidate's
    // name stands in for it.
    const char* why = dlerror();
    failures += (failures.empty() ? "" : "; ") + std::string(why != nullptr ? why : candidate);
    const bool isPath = candidate.find('/') != std::string::npos;
    // Paths are tidied for display: /opt/app/bin/../lib/librs232c.so is recorded as
    // /opt/app/lib/librs232c.so. A bare name stays as it is.
    failure_.tried.push_back(isPath ? std::filesystem::path(candidate).lexically_normal().string() : candidate);
    // A file that is there but does not load (damaged, another machine's,
    // a library it needs missing) says more than the places tried after it.
    std::error_code ignored;
    if (isPath && failure_.library.empty() && std::filesystem::exists(candidate, ignored)) {
      failure_.kind = LoadFailure::Kind::Unusable;
      failure_.library = failure_.tried.back();
    }
  }
  if (library_ == nullptr) {
    if (error != nullptr) *error = "cannot load the control library: " + failures;
    return false;
  }
  // A later candidate loaded, so what was noted about earlier ones no longer counts as a failure.
  failure_ = LoadFailure{};
  exports_.entry = Symbol<control_abi::LibraryEntryProc>(library_, control_abi::kLibraryEntrySymbol);
  exports_.initControls = Symbol<control_abi::InitControlsProc>(library_, control_abi::kInitControlsSymbol);
  exports_.exit = Symbol<control_abi::LibraryExitProc>(library_, control_abi::kLibraryExitSymbol);
  exports_.resource = Symbol<control_abi::ResourceProc>(library_, control_abi::kResourceSymbol);
  return true;
}

bool ControlHost::Load(std::string* error) {
  if (loaded_) return true;
  if (exports_.entry == nullptr && !OpenLibrary(error)) return false;
  const auto failed = [&](LoadFailure::Kind kind) {
    failure_ = LoadFailure{kind, {}, loadedPath_};
    return false;
  };
  if (exports_.entry == nullptr || exports_.initControls == nullptr) {
    if (error != nullptr) *error = loadedPath_ + ": not a control library (no entry or registration)";
    return failed(LoadFailure::Kind::NotAControlLibrary);
  }
  if (exports_.entry(&module_) == 0) {
    if (error != nullptr) *error = loadedPath_ + ": the library entry refused to start";
    return failed(LoadFailure::Kind::EntryRefused);
  }
  // Set before registration: the entry has run, so the destructor owes the library its exit call
  // even if no class gets registered. Resource() also works from here on.
  loaded_ = true;
  if (exports_.initControls(control_abi::kHostInterfaceVersion, 1) == 0) {
    failed(LoadFailure::Kind::NoClass);
    if (error != nullptr) {
      *error = "the control library registered no class" +
               (registrationError_.empty() ? std::string{} : ": " + registrationError_);
    }
    return false;
  }
  return true;
}

// Returns 0 for an unusable record and leaves the reason in registrationError_, which Load()
// appends to its own message when registration fails.
control_abi::Int16 ControlHost::RegisterClass(const control_abi::ControlModel& record) {
  ControlModel model;
  if (!ReadControlModel(record, model, registrationError_)) return 0;
  // Copied out first, so that the key does not depend on the model being moved from.
  const std::string className = model.className;
  // A map keeps its elements in place, so the model references held by instances stay valid while
  // further classes are added. Registering a name again overwrites the model under that same
  // reference.
  models_.insert_or_assign(className, std::move(model));
  return 1;
}

const ControlModel& ControlHost::Model(std::string_view className) const {
  const auto found = models_.find(className);
  if (found == models_.end()) throw std::out_of_range("no control class " + std::string(className));
  return found->second;
}

// The span views the library's own bytes without copying them.
std::span<const std::uint8_t> ControlHost::Resource(control_abi::UInt16 number) const {
  if (!loaded_ || exports_.resource == nullptr) return {};
  control_abi::UInt32 size = 0;
  const void* bytes = exports_.resource(number, &size);
  if (bytes == nullptr) return {};
  return {static_cast<const std::uint8_t*>(bytes), size};
}

std::unique_ptr<ControlInstance> ControlHost::Create(std::string_view className, std::string instanceName,
                                                     const SavedLayout& savedLayout) {
  const ControlModel& classModel = Model(className);
  // The whole layout is checked before the instance exists, so a wrong name throws without the
  // control having received any message.
  for (const auto& [name, value] : savedLayout) {
    const PropertyInfo* property = classModel.FindProperty(name);
    if (property == nullptr || !property->saved) {
      throw std::invalid_argument(instanceName + ": " + name + " is no saved property of " + classModel.className);
    }
  }
  // The constructor is private, which rules out make_unique. From here the pointer owns the
  // instance, so a refusal or a throw below still runs the destructor and its destroy message.
  std::unique_ptr<ControlInstance> instance(new ControlInstance(*this, classModel, std::move(instanceName)));
  if (instance->SendMessage(control_abi::kMsgNcCreate, 0, 0) == 0) {
    throw std::runtime_error(instance->Name() + ": the control refused to be created");
  }
  // Applied after the create message, so saved values replace whatever the control put into those
  // fields while handling it. If a name occurs twice, the later value stays.
  for (const auto& [name, value] : savedLayout) instance->SetProperty(name, value);
  return instance;
}

void ControlHost::SetWakeup(std::function<void()> wake) {
  std::lock_guard lock(postedMutex_);
  wake_ = std::move(wake);
}

void ControlHost::PostToWindow(control_abi::Window* self, control_abi::UInt16 message, control_abi::WParam wParam,
                               control_abi::LParam lParam) {
  auto* window = static_cast<ControlInstance::HostWindow*>(self);
  ControlHost& host = *window->host;
  std::function<void()> wake;
  {
    std::lock_guard lock(host.postedMutex_);
    host.posted_.push_back(Posted{self, message, wParam, lParam});
    wake = host.wake_;
  }
  if (wake) wake();
}

void ControlHost::DeliverPosted() {
  for (;;) {
    Posted next{};
    {
      // The lock covers only the removal from the queue. While handling the message the control
      // may post again or an instance may be destroyed, and both take this mutex. Messages posted
      // meanwhile are delivered in the same run.
      std::lock_guard lock(postedMutex_);
      if (posted_.empty()) return;
      next = posted_.front();
      posted_.pop_front();
    }
    // Messages of a destroyed instance were taken out of the queue with it.
    ControlInstance& instance = *static_cast<ControlInstance::HostWindow*>(next.window)->instance;
    instance.SendMessage(next.message, next.wParam, next.lParam);
  }
}

// Drops the queued messages of one instance and keeps the order of the rest. DeliverPosted()
// relies on this, since it follows the window pointer without a check.
void ControlHost::Forget(ControlInstance& instance) {
  std::lock_guard lock(postedMutex_);
  std::erase_if(posted_, [&](const Posted& posted) { return posted.window == instance.Window(); });
}

}  // namespace forms::host
