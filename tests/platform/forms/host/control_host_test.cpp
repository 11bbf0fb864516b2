// The host with the built control library: what it exports, the model it
// registers, new instances and the saved layout, the palette pictures, and
// received bytes travelling from a pseudo-terminal to the Receive handler.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/host/control_host.h"
#include "tests/support/temp_dir.h"

namespace {

using forms::host::ControlHost;
using forms::host::SavedLayout;

// The main window's stored line properties.
const SavedLayout kMainWindowLayout = {
    {"PortName", 0},    {"BaudRate", 3},      {"ByteSize", 1},     {"Parity", 0},   {"StopBits", 0},
    {"DtrDsr", 0},      {"RtsCts", 1},        {"XonXoff", 0},      {"ErrEvent", 1}, {"RxEvent", 1},
    {"RxEvtSize", 110}, {"RxBuffSize", 1024}, {"TxBuffSize", 256},
};

// GoogleTest builds a new fixture for each test, so every test here has its own freshly loaded
// host. host_ is a member while the instances are locals of the test bodies, so the instances are
// destroyed before the host that made them.
class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test asks an unloaded
    // host for a model.
    ASSERT_TRUE(host_.Load(&error)) << error;
  }
  ControlHost host_{RS232C_LIBRARY};
};

// The dynamic symbol table is read with nm: -D lists what the loader sees, and --defined-only
// drops the symbols the library merely imports.
TEST(HostLoading, TheLibraryExportsOnlyItsEntryPoints) {
  const std::string command = std::string(NM_PROGRAM) + " -D --defined-only " + RS232C_LIBRARY;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    // A line reads address, kind, name, so "0000000000001139 T WEP" yields "WEP". A line with
    // fewer than three fields leaves name empty and is skipped.
    std::istringstream fields(line);
    std::string address, kind, name;
    fields >> address >> kind >> name;
    if (!name.empty()) names.insert(name);
  }
  // pclose hands back the command's wait status, so a command that could not run is reported as
  // such and not as a puzzling difference between the sets.
  ASSERT_EQ(pclose(pipe), 0) << command;
  // Comparing whole sets fails on a missing entry point and on an extra one alike; a symbol that
  // is exported on purpose has to be added here.
  EXPECT_EQ(names, (std::set<std::string>{"LibEntry", "LibResource", "RS232CCTLPROC", "VBINITCC", "WEP"}));
}

TEST(HostLoading, FindsTheLibraryNextToTheProgramOrFailsWithTheReason) {
  // Without a path the host searches by itself. The expected ending holds only while the test
  // program sits in a folder beside lib.
  ControlHost nextToProgram;
  std::string error;
  ASSERT_TRUE(nextToProgram.Load(&error)) << error;
  EXPECT_TRUE(nextToProgram.LoadedPath().ends_with("/../lib/librs232c.so")) << nextToProgram.LoadedPath();

  ControlHost missing("/nonexistent/librs232c.so");
  EXPECT_FALSE(missing.Load(&error));
  EXPECT_NE(error.find("/nonexistent/librs232c.so"), std::string::npos) << error;
  EXPECT_EQ(missing.GetLoadFailure().kind, forms::host::LoadFailure::Kind::NotFound);
  // A path given explicitly is the single one tried; the default candidates are not used as a
  // fallback.
  EXPECT_EQ(missing.GetLoadFailure().tried, std::vector<std::string>{"/nonexistent/librs232c.so"});

  // A file that is there but is no shared library, and a library that is no control.
  char notALibrary[] = "/tmp/rovantis-not-a-library-XXXXXX";
  // mkstemp writes the real name over the X's in place. That is why the name is a writable array,
  // and why it can serve afterwards for loading, comparing and unlinking.
  const int fd = mkstemp(notALibrary);
  ASSERT_GE(fd, 0);
  (void)!write(fd, "text", 4);
  close(fd);
  ControlHost damaged(notALibrary);
  EXPECT_FALSE(damaged.Load(&error));
  EXPECT_EQ(damaged.GetLoadFailure().kind, forms::host::LoadFailure::Kind::Unusable);
  EXPECT_EQ(damaged.GetLoadFailure().library, notALibrary);
  unlink(notALibrary);
  Dl_info self{};
  // dladdr reports the file that holds dlopen. That library is already in use by this process, so
  // loading it works and the refusal can come only from its not being a control.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&dlopen), &self), 0);
  ControlHost other(self.dli_fname);  // the C library itself
  EXPECT_FALSE(other.Load(&error));
  EXPECT_EQ(other.GetLoadFailure().kind, forms::host::LoadFailure::Kind::NotAControlLibrary) << self.dli_fname;

  // The program's own name is cut off, leaving /opt/rovantis/bin, and the given library folder is
  // tried before plain lib. The bare file name comes last and leaves the search to the dynamic
  // loader.
  EXPECT_EQ(forms::host::DefaultLibraryCandidates("/opt/rovantis/bin/rovantis", "lib/x86_64-linux-gnu/rovantis"),
            (std::vector<std::string>{"/opt/rovantis/bin/../lib/x86_64-linux-gnu/rovantis/librs232c.so",
                                      "/opt/rovantis/bin/../lib/librs232c.so", "librs232c.so"}));
}

TEST_F(Host, ReadsTheRegisteredModel) {
  const auto& model = host_.Model("RS232C");
  EXPECT_EQ(model.hostVersion, 0x0200);
  EXPECT_EQ(model.flags, 0x80u);
  EXPECT_EQ(model.classStyle, 0);
  EXPECT_EQ(model.defaultWindowStyle, 0u);
  EXPECT_EQ(model.instanceDataSize, 36u);
  EXPECT_EQ(model.paletteBitmap, 8000);
  EXPECT_EQ(model.defaultName, "Rs232c");
  EXPECT_EQ(model.parentClass, "");
  EXPECT_EQ(model.standardProperties,
            (std::vector<control_abi::UInt16>{0xFFFF, 0xFFFE, 0xFFFA, 0xFFF9, 0xFFEB, 0xFFE6}));
  EXPECT_EQ(model.defaultProperty, "PortName");
  EXPECT_EQ(model.defaultEvent, "Error");
  EXPECT_EQ(model.valueProperty, "Status");

  struct Row {
    const char* name;
    control_abi::UInt32 type;
    std::size_t offset;
    bool saved;
    std::vector<std::string> enumTexts;
  };
  // The rows stand in registration order, which is not offset order: RxDataLength at 28 comes
  // before RxBuffSize at 24. The fields are two bytes apart, and the last, ErrorCode at 34, ends
  // exactly at the instance size of 36.
  const std::vector<Row> rows = {
      {"PortName", 6, 2, true, {"0 - COM1", "1 - COM2", "2 - COM3"}},
      {"BaudRate",
       6,
       4,
       true,
       {"0 - 1200ﾎﾞｰ", "1 - 2400ﾎﾞｰ", "2 - 4800ﾎﾞｰ", "3 - 9600ﾎﾞｰ", "4 - 19200ﾎﾞｰ", "5 - 38400ﾎﾞｰ", "6 - 57600ﾎﾞｰ",
        "7 - 115200ﾎﾞｰ"}},
      {"ByteSize", 6, 6, true, {"0 - 7ﾋﾞｯﾄ", "1 - 8ﾋﾞｯﾄ"}},
      {"Parity", 6, 8, true, {"0 - なし", "1 - 偶数", "2 - 奇数"}},
      {"StopBits", 6, 10, true, {"0 - 1ﾋﾞｯﾄ", "1 - 1.5ﾋﾞｯﾄ", "2 - 2ﾋﾞｯﾄ"}},
      {"DtrDsr", 4, 12, true, {}},
      {"RtsCts", 4, 14, true, {}},
      {"XonXoff", 4, 16, true, {}},
      {"ErrEvent", 4, 18, true, {}},
      {"RxEvent", 4, 20, true, {}},
      {"RxEvtSize", 2, 22, true, {}},
      {"RxDataLength", 2, 28, false, {}},
      {"TxDataLength", 2, 30, false, {}},
      {"RxBuffSize", 2, 24, true, {}},
      {"TxBuffSize", 2, 26, true, {}},
      {"Status", 2, 32, false, {}},
      {"ErrorCode", 2, 34, false, {}},
  };
  ASSERT_EQ(model.properties.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const auto& property = model.properties[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(property.name, row.name);
    // The six standard properties take indexes 0 to 5, so the control's own begin at 6: PortName
    // is 6 and ErrorCode, the seventeenth row, is 22.
    EXPECT_EQ(property.listIndex, i + 6);
    EXPECT_EQ(property.type, row.type);
    EXPECT_EQ(property.offset, row.offset);
    EXPECT_EQ(property.saved, row.saved);
    // The type sits in the low bits, two bits are set on every row, and 0x10000 marks a saved
    // property. PortName gives 0x12206, Status gives 0x2202.
    EXPECT_EQ(property.flags, row.type | 0x200u | 0x2000u | (row.saved ? 0x10000u : 0u));
    EXPECT_EQ(property.enumTexts, row.enumTexts);
    // This is the highest index, not the count: three port texts give 2. A property without texts
    // has 0.
    EXPECT_EQ(property.enumMax, row.enumTexts.empty() ? 0 : static_cast<int>(row.enumTexts.size()) - 1);
    EXPECT_EQ(property.declaredDefault, 0);
  }

  ASSERT_EQ(model.events.size(), 3u);
  const std::vector<std::tuple<std::string, control_abi::UInt16, std::string>> events = {
      {"Receive", 6, "RxString As String"},
      {"Transmit", 6, "TxString As String"},
      {"Error", 1, "ErrorCode As Integer"}};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(model.events[i].name, std::get<0>(events[i]));
    // The braces make a list of one element, so this also checks that the event has exactly one
    // argument.
    EXPECT_EQ(model.events[i].argumentTypes, std::vector<control_abi::UInt16>{std::get<1>(events[i])});
    EXPECT_EQ(model.events[i].profile, std::get<2>(events[i]));
  }
}

TEST_F(Host, NewInstancesReadTheCreationDefaultsAndTakeTheSavedLayout) {
  const std::vector<std::pair<const char*, int>> defaults = {
      {"PortName", 0},   {"BaudRate", 3},     {"ByteSize", 1},     {"Parity", 0},       {"StopBits", 0},
      {"DtrDsr", 0},     {"RtsCts", 1},       {"XonXoff", 0},      {"ErrEvent", 0},     {"RxEvent", 0},
      {"RxEvtSize", 80}, {"RxDataLength", 0}, {"TxDataLength", 0}, {"RxBuffSize", 256}, {"TxBuffSize", 256},
      {"Status", 1},     {"ErrorCode", 0},
  };
  auto fresh = host_.Create("RS232C", "Rs232c1");
  EXPECT_EQ(fresh->Name(), "Rs232c1");
  for (const auto& [name, value] : defaults) EXPECT_EQ(fresh->Property(name), value) << name;

  // ErrEvent, RxEvent, RxEvtSize and RxBuffSize differ between the defaults and this layout
  // (RxEvtSize is 80 against 110), so these four show that the layout was really applied.
  auto stored = host_.Create("RS232C", "Rs232c1", kMainWindowLayout);
  for (const auto& [name, value] : kMainWindowLayout) EXPECT_EQ(stored->Property(name), value) << name;
  // Neither property is saved, so a layout leaves both at their creation values.
  EXPECT_EQ(stored->Property("Status"), 1);
  EXPECT_EQ(stored->Property("ErrorCode"), 0);

  // Written values stay until the control writes the field.
  stored->SetProperty("Status", 7);
  EXPECT_EQ(stored->Property("Status"), 7);
  // The field is a signed 16-bit number that ends at 32767, and a larger value is refused instead
  // of wrapped.
  EXPECT_THROW(stored->SetProperty("RxEvtSize", 40000), std::out_of_range);
  // Names are case-sensitive; this one differs from BaudRate in a single letter.
  EXPECT_THROW(stored->Property("Baudrate"), std::out_of_range);
  // Status is not a saved property, so a layout that names it is rejected as a whole.
  EXPECT_THROW(host_.Create("RS232C", "Rs232c2", {{"Status", 0}}), std::invalid_argument);
  // Receive carries text, and the mismatch is caught when the handler is attached, not when the
  // event fires.
  EXPECT_THROW(stored->OnInteger("Receive", [](std::int16_t&) {}), std::invalid_argument);
  EXPECT_EQ(stored->Method("REQ_NOTHING"), 5);
}

TEST_F(Host, PalettePicturesAreTheEmbeddedBitmapsByNumber) {
  struct Row {
    control_abi::UInt16 number;
    const char* file;
    std::int32_t width, height;
  };
  const std::vector<Row> rows = {
      {8000, "palette_8000.bmp", 28, 28},
      {8001, "palette_8001.bmp", 28, 28},
      {8003, "palette_8003.bmp", 28, 28},
      {8006, "palette_8006.bmp", 28, 22},
  };
  // The bytes are copied because offset 2 is not aligned for a 32-bit read. BMP fields are
  // little-endian, so the value comes out right on a little-endian machine.
  auto read32 = [](std::span<const std::uint8_t> bytes, std::size_t at) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.number);
    // The number is taken relative to the registered palette bitmap, so 8006 is asked for as 8000
    // + 6. This ties the pictures to the model's base number.
    const auto bitmap =
        host_.Resource(static_cast<control_abi::UInt16>(host_.Model("RS232C").paletteBitmap + (row.number - 8000)));
    // A 14-byte file header and a 40-byte info header make 54. The check is fatal because the
    // lines below index into both.
    ASSERT_GT(bitmap.size(), 54u);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');
    EXPECT_EQ(static_cast<std::size_t>(read32(bitmap, 2)), bitmap.size());
    EXPECT_EQ(read32(bitmap, 18), row.width);
    EXPECT_EQ(read32(bitmap, 22), row.height);
    EXPECT_EQ(bitmap[28], 4) << "16 colours";
    std::ifstream file(std::string(PALETTE_DIR) + "/" + row.file, std::ios::binary);
    const std::vector<std::uint8_t> source{std::istreambuf_iterator<char>(file), {}};
    // With both ends given, the lengths must match too, so a source file that cannot be read fails
    // here.
    EXPECT_TRUE(std::equal(bitmap.begin(), bitmap.end(), source.begin(), source.end())) << "embedded unchanged";
  }
  // A number missing from the sequence gives an empty span, not an error.
  EXPECT_TRUE(host_.Resource(8002).empty());
}

// A form that unloads inside its control's event lets go of the instance
// while the control still runs: the control finishes with it, then it goes.
// (Under the address sanitizer a use after the free, or a leak, fails here.)
TEST_F(Host, AnInstanceLetGoOfInItsOwnEventLastsUntilTheControlReturns) {
  std::unique_ptr<forms::host::ControlInstance> rs = host_.Create("RS232C", "Rs232c1", kMainWindowLayout);
  // The handler empties rs during the call, so the call goes through a plain pointer. It must not
  // be used once Method has returned, because the instance is gone by then.
  forms::host::ControlInstance* raw = rs.get();
  int transmits = 0;
  rs->OnText("Transmit", [&](std::string& text) {
    ++transmits;
    text = "@DMS";
    forms::host::ControlInstance::Release(std::move(rs));
  });
  EXPECT_EQ(raw->Method("REQ_TX_EVENT"), 0) << "writes, refreshes, then the instance goes";
  EXPECT_EQ(transmits, 1);
  EXPECT_EQ(rs, nullptr);

  auto idle = host_.Create("RS232C", "Rs232c2", kMainWindowLayout);
  forms::host::ControlInstance::Release(std::move(idle));  // no call running: destroyed at once
  EXPECT_EQ(idle, nullptr);
}

// COM1 as a pseudo-terminal, through a private configuration folder.
class PseudoTerminalCom1 {
 public:
  // A constructor cannot use the fatal assertions, so each early return leaves ready_ false and
  // the test asserts Ready() itself.
  PseudoTerminalCom1() {
    if (dir_.Path().empty()) return;
    folder_ = dir_.Path();
    setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
    std::filesystem::create_directories(folder_ / "rovantis/devices");
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The terminal side can be opened only after grantpt and unlockpt have succeeded on the
    // master.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    std::filesystem::create_symlink(ptsname(master_), folder_ / "rovantis/devices/com1");
    ready_ = true;
  }
  ~PseudoTerminalCom1() {
    if (master_ >= 0) close(master_);
  }
  bool Ready() const { return ready_; }
  // A write may take fewer bytes than offered: if 60 of 110 go out, the next round starts at byte
  // 60 with 50 left.
  bool Write(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  forms::testing::TempDir dir_;
  std::filesystem::path folder_;
  int master_ = -1;
  bool ready_ = false;
};

TEST_F(Host, BytesFromTheLineReachTheReceiveHandlerThroughPostedNotifications) {
  PseudoTerminalCom1 line;
  ASSERT_TRUE(line.Ready());
  std::mutex mutex;
  std::condition_variable woken;
  int wakeups = 0;
  // The wakeup only counts and signals; it runs no handler. The lock allows it to come from
  // another thread.
  host_.SetWakeup([&] {
    std::lock_guard lock(mutex);
    ++wakeups;
    woken.notify_all();
  });

  auto rs = host_.Create("RS232C", "Rs232c1", kMainWindowLayout);
  // Both vectors are used without the mutex, which holds only while the handlers run inside
  // DeliverPosted on this thread.
  std::vector<std::string> received;
  std::vector<int> errors;
  rs->OnText("Receive", [&](std::string& bytes) { received.push_back(bytes); });
  rs->OnInteger("Error", [&](std::int16_t& code) { errors.push_back(code); });
  ASSERT_EQ(rs->Method("REQ_OPEN"), 0);
  ASSERT_EQ(rs->Property("Status"), 0) << "ErrorCode " << rs->Property("ErrorCode");

  // Every byte value that a cooked line would change or swallow is in here.
  std::string record;
  // The length of 110 matches the layout's RxEvtSize, and since 7 and 256 share no factor, all 110
  // values differ; the last is 763 % 256 = 251.
  for (int i = 0; i < 110; ++i) record += static_cast<char>(i * 7 % 256);
  ASSERT_TRUE(line.Write(record));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (received.empty() && std::chrono::steady_clock::now() < deadline) {
    {
      std::unique_lock lock(mutex);
      // The predicate looks at the count, so a wakeup that came before the wait is not lost.
      woken.wait_until(lock, deadline, [&] { return wakeups > 0; });
      // Cleared before delivery, so a notification posted during DeliverPosted causes another
      // round.
      wakeups = 0;
    }
    // The mutex is already released here; a wakeup raised during delivery would otherwise block on
    // it.
    host_.DeliverPosted();
  }
  // One full record makes one event, not one for each chunk read.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], record);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(rs->Method("REQ_CLOSE"), 0);
  EXPECT_EQ(rs->Property("Status"), 1);
  EXPECT_EQ(rs->Property("ErrorCode"), 0);
}

}  // namespace
