// The clock set through the time service: a fake timedated on a private
// system bus (a dbus-daemon of the test's own, reached through
// DBUS_SYSTEM_BUS_ADDRESS). The way is always the service here: no test can
// reach the system call, whose stand-in fails the test if it is called.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/forms/services/system/clock_setter.h"
#include "platform/forms/services/system/timedated.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_services.h"

namespace {

using forms::TimeService;
using Outcome = forms::TimeService::Outcome;

const QString kName = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");

// timedated as far as the monitor uses it: the NTPSynchronized property and
// SetTime, each call kept; a refusal or a held answer on demand.
class FakeTimedated final : public QDBusVirtualObject {
 public:
  // The defaults are the opposite of what the tests expect from a real call.
  struct Call {
    qlonglong usec = 0;
    bool relative = true, interactive = false, interactiveAllowed = false;
  };
  // What the fake answers for NTPSynchronized; a test sets it before asking.
  bool ntp = false;
  QString refuseWith;  // an error name: SetTime answers with it
  bool hold = false;   // SetTime's answer waits for Release()

  QString introspect(const QString&) const override { return {}; }
  // Plays the service's side: it answers or keeps the messages it knows and returns true. For
  // anything else it returns false, which leaves the reply to Qt.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // The same lock guards the lists here, in Calls and in Release.
    std::lock_guard lock(mu_);
    // The property name is the second argument of Get; value(1) gives an invalid variant if it is
    // absent, so a short message simply does not match.
    if (message.member() == QLatin1String("Get") && message.arguments().value(1).toString() == "NTPSynchronized") {
      // A property Get replies with a D-Bus variant, hence the QDBusVariant inside the QVariant.
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(ntp))));
      return true;
    }
    // The signature xbb means a 64-bit integer and two booleans, so the three arguments read below
    // are sure to be there.
    if (message.member() != QLatin1String("SetTime") || message.signature() != QLatin1String("xbb")) return false;
    const QList<QVariant> args = message.arguments();
    // Recorded before the answer is chosen, so refused and held calls count as well.
    calls_.push_back(
        {args[0].toLongLong(), args[1].toBool(), args[2].toBool(), message.isInteractiveAuthorizationAllowed()});
    if (!refuseWith.isEmpty()) {
      connection.send(message.createErrorReply(refuseWith, QStringLiteral("Permission denied")));
    } else if (hold) {
      held_.push_back(message);
    } else {
      connection.send(message.createReply());
    }
    return true;
  }
  // Returns a copy, so the caller can look at it without holding the lock.
  std::vector<Call> Calls() {
    std::lock_guard lock(mu_);
    return calls_;
  }
  // Answers the held calls and forgets them, so a second Release sends nothing twice.
  void Release(const QDBusConnection& connection) {
    std::lock_guard lock(mu_);
    for (const QDBusMessage& m : held_) connection.send(m.createReply());
    held_.clear();
  }

 private:
  std::mutex mu_;
  std::vector<Call> calls_;
  std::vector<QDBusMessage> held_;
};

// A dbus-daemon of the test's own, with an open policy, as the system bus.
class PrivateSystemBus {
 public:
  // Writes the configuration, starts the daemon and reads its address from a pipe. On failure the
  // address stays empty, which the suite's setup checks.
  PrivateSystemBus() {
    const std::string config = folder_.File("bus.conf");
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>custom</type><listen>unix:dir="
                          << folder_.Path()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>"
                             "<allow receive_sender=\"*\"/></policy></busconfig>\n";
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The daemon prints its address to descriptor 1, which is now the pipe's write end.
      dup2(out[1], 1);
      const std::string file = "--config-file=" + config;
      execlp("dbus-daemon", "dbus-daemon", file.c_str(), "--nofork", "--nopidfile", "--print-address=1", nullptr);
      // Reached only if dbus-daemon could not be run; the exit closes the pipe and the parent's
      // read ends without an address.
      _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see the end when the
    // daemon fails.
    close(out[1]);
    // The address comes once the bus listens: no waiting on the clock.
    char buffer[512];
    FILE* in = fdopen(out[0], "r");
    if (in != nullptr && std::fgets(buffer, sizeof buffer, in) != nullptr) {
      // The line break after the address is not part of it and is stripped below.
      address_ = buffer;
      while (!address_.empty() && address_.back() == '\n') address_.pop_back();
    }
    if (in != nullptr) std::fclose(in);
  }
  ~PrivateSystemBus() {
    // The check also keeps -1 out of kill, where it would mean every process this user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Reaps the daemon so that it does not stay a zombie.
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Address() const { return address_; }

 private:
  forms::testing::TempDir folder_;
  pid_t pid_ = -1;
  std::string address_;
};

// One bus for the whole binary: Qt keeps its first system-bus connection.
PrivateSystemBus* privateBus = nullptr;
// The fake service's own connection, apart from the one the code under test uses, so that requests
// really travel through the daemon.
QDBusConnection* fakeBus = nullptr;

// The bus and the fake's connection last for the whole suite, while each test gets a new
// FakeTimedated, TimedatedService and set of test services. SetUp puts the fake on the bus and
// TearDown takes it off, so no state passes from one test to the next.
class TimedatedClock : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    privateBus = new PrivateSystemBus;
    ASSERT_FALSE(privateBus->Address().empty()) << "dbus-daemon did not start";
    // Before the first use of the system bus, which Qt then keeps.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", privateBus->Address().c_str(), 1);
    fakeBus = new QDBusConnection(QDBusConnection::connectToBus(QString::fromStdString(privateBus->Address()), "fake"));
    ASSERT_TRUE(fakeBus->isConnected());
  }
  static void TearDownTestSuite() {
    // The order matters: the connection is closed while the daemon still runs, and the daemon is
    // stopped last.
    QDBusConnection::disconnectFromBus("fake");
    delete fakeBus;
    delete privateBus;
  }
  void SetUp() override {
    // The object goes first, so that whoever finds the service name also finds something behind
    // it.
    ASSERT_TRUE(fakeBus->registerVirtualObject(kPath, &fake_));
    ASSERT_TRUE(fakeBus->registerService(kName));
  }
  void TearDown() override {
    // Calls still held are answered first, so none is left open when the fake goes away.
    fake_.Release(*fakeBus);
    fakeBus->unregisterObject(kPath);
    fakeBus->unregisterService(kName);
  }

  // Runs the event loop until `done`, at most 20 s of waiting for events.
  template <typename Condition>
  static bool RunUntil(Condition done) {
    bool expired = false;
    // The timer is more than a limit: processEvents waits for the next event, and the timeout is
    // the event that wakes it when nothing else comes.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { expired = true; });
    guard.start(20000);
    // `done` is asked once per round: it may be a request that succeeds once.
    bool met = false;
    while (!(met = done()) && !expired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return met;
  }
  // The answer to one request, run through the event loop.
  static TimeService::Answer Ask(TimeService& service, std::int64_t usec) {
    bool answered = false;
    TimeService::Answer answer;
    service.SetTime(usec, [&](const TimeService::Answer& a) {
      answer = a;
      answered = true;
    });
    // The answer comes through the event loop, so the loop has to run here; the locals the
    // callback writes to live until then.
    EXPECT_TRUE(RunUntil([&] { return answered; })) << "no answer";
    return answer;
  }
  forms::SystemClockSetter Setter() {
    return forms::SystemClockSetter(
        forms::ClockWay::TimeService,
        [](clockid_t, const timespec*) {
          ADD_FAILURE() << "the system call was reached";
          return -1;
        },
        &service_);
  }

  FakeTimedated fake_;
  forms::TimedatedService service_;
  forms::TestServices services_;
};

TEST_F(TimedatedClock, TheInstantGoesInMicrosecondsUtcAbsoluteAndInteractive) {
  forms::SystemClockSetter setter = Setter();
  const forms::DateTime times[] = {{2024, 1, 15, 10, 20, 30}, {2024, 7, 1, 23, 59, 59}};
  for (const forms::DateTime& t : times) {
    // The count before the request tells this round's call from those of earlier rounds.
    const std::size_t before = fake_.Calls().size();
    // Set is repeated because it returns false while the last answer is outstanding, as at the
    // start of the second round.
    ASSERT_TRUE(RunUntil([&] { return setter.Set(forms::ToSysSeconds(t)); })) << forms::ToText(t);
    // The next fix is asked only once this one was answered.
    EXPECT_FALSE(setter.Set(forms::ToSysSeconds(t)));
    ASSERT_TRUE(RunUntil([&] { return fake_.Calls().size() > before; }));
    const FakeTimedated::Call call = fake_.Calls().back();
    // Whole seconds are scaled by 1000000. If 3 ms pass between the questions, the call carries
    // 3000 more, hence a range of one second and not an exact match.
    const qlonglong usec = forms::ToSysSeconds(t).time_since_epoch().count() * 1000000LL;
    // The time between the two questions is added; it is far below a second.
    EXPECT_GE(call.usec, usec) << forms::ToText(t);
    EXPECT_LT(call.usec, usec + 1000000) << forms::ToText(t);
    EXPECT_FALSE(call.relative);
    EXPECT_TRUE(call.interactive);
    EXPECT_TRUE(call.interactiveAllowed) << "polkit may ask the user";
  }
  // A successful setting tells the user nothing.
  EXPECT_TRUE(services_.messageBox.Log().empty());
}

TEST_F(TimedatedClock, WhileAnAnswerWaitsLaterFixesAreNotQueued) {
  // Holding the reply freezes the first request half-way, so the moment in which a second fix
  // arrives can be tested without a race.
  fake_.hold = true;
  forms::SystemClockSetter setter = Setter();
  ASSERT_TRUE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 0})));
  ASSERT_TRUE(RunUntil([&] { return fake_.Calls().size() == 1; }));
  EXPECT_FALSE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 1})));
  fake_.Release(*fakeBus);
  // Switched off so that the second call is answered at once.
  fake_.hold = false;
  ASSERT_TRUE(RunUntil([&] { return setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 2})); }));
  ASSERT_TRUE(RunUntil([&] { return fake_.Calls().size() == 2; }));
  // The second call carries the fix of second 2, so the one of second 1 was dropped, not saved for
  // later. The division removes the microseconds added on the way.
  EXPECT_EQ(fake_.Calls()[1].usec / 1000000, forms::ToSysSeconds({2024, 1, 15, 10, 0, 2}).time_since_epoch().count());
}

TEST_F(TimedatedClock, AClockKeptByNtpIsLeftAndToldOnce) {
  fake_.ntp = true;
  // Asks the service directly first, to show the outcome the setter then has to deal with.
  EXPECT_EQ(Ask(service_, 1700000000000000).outcome, Outcome::NtpSynchronized);
  forms::SystemClockSetter setter = Setter();
  for (int second = 0; second < 3; ++second) {
    // With NTP active Set goes on accepting fixes, unlike after a refusal, yet none of them may
    // reach SetTime.
    ASSERT_TRUE(RunUntil([&] { return setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, second})); }));
  }
  ASSERT_TRUE(RunUntil([&] { return !services_.messageBox.Log().empty(); }));
  // Set accepts again only after the earlier request was answered, so a repeated box would by now
  // have had its chance to appear.
  ASSERT_TRUE(RunUntil([&] { return setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 9})); }));
  EXPECT_TRUE(fake_.Calls().empty()) << "never set";
  ASSERT_EQ(services_.messageBox.Log().size(), 1u);
  const std::string& text = services_.messageBox.Log()[0].text;
  EXPECT_NE(text.find("NTP"), std::string::npos) << text;
  EXPECT_NE(text.find("「GPS時間をPCへ設定する」"), std::string::npos) << text;
  EXPECT_EQ(services_.messageBox.Log()[0].flags, forms::kClockRefusalFlags);
}

TEST_F(TimedatedClock, APolkitRefusalIsOneBoxAndNoQuestionAgain) {
  fake_.refuseWith = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
  const TimeService::Answer answer = Ask(service_, 1700000000000000);
  EXPECT_EQ(answer.outcome, Outcome::Refused);
  // The error text joins the D-Bus error name and its message with a colon.
  EXPECT_EQ(answer.error, "org.freedesktop.DBus.Error.AccessDenied: Permission denied");
  // The direct question above already left one call, so the setter's single try is counted from
  // here.
  const std::size_t asked = fake_.Calls().size();

  forms::SystemClockSetter setter = Setter();
  ASSERT_TRUE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 0})));
  ASSERT_TRUE(RunUntil([&] { return !services_.messageBox.Log().empty(); }));
  // After the refusal Set returns false straight away; the count stays at asked + 1, so these
  // three fixes send nothing.
  for (int second = 1; second < 4; ++second)
    EXPECT_FALSE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, second})));
  EXPECT_EQ(fake_.Calls().size(), asked + 1) << "asked once";
  ASSERT_EQ(services_.messageBox.Log().size(), 1u);
  const std::string& text = services_.messageBox.Log()[0].text;
  EXPECT_NE(text.find("AccessDenied"), std::string::npos) << text;
  EXPECT_NE(text.find("「GPS時間をPCへ設定する」"), std::string::npos) << text;
}

TEST_F(TimedatedClock, NoServiceOnTheBusIsToldOnce) {
  // Only the name is withdrawn; the bus itself still runs, so the error comes from the daemon as
  // an unknown service.
  fakeBus->unregisterService(kName);
  const TimeService::Answer answer = Ask(service_, 1700000000000000);
  EXPECT_EQ(answer.outcome, Outcome::Unreachable);
  EXPECT_NE(answer.error.find("org.freedesktop.DBus.Error.ServiceUnknown"), std::string::npos) << answer.error;
  forms::SystemClockSetter setter = Setter();
  ASSERT_TRUE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 0})));
  ASSERT_TRUE(RunUntil([&] { return !services_.messageBox.Log().empty(); }));
  EXPECT_FALSE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 1})));
  EXPECT_EQ(services_.messageBox.Log().size(), 1u);
  // The fake is still registered as an object, so an empty list shows that nothing got through
  // without the name.
  EXPECT_TRUE(fake_.Calls().empty());
}

// The way follows the effective capability: a child that drops CAP_SYS_TIME
// is sent to the service.
TEST(ClockWay, FollowsTheCapability) {
  // The capability is dropped in a child, since the loss would otherwise last for the rest of the
  // test program.
  const pid_t child = fork();
  if (child == 0) {
    // Process id 0 means the calling process.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 splits the capabilities over several 32-bit words, so CAP_TO_INDEX picks the word
    // and CAP_TO_MASK the bit in it.
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) _exit(10);
    const bool had = forms::ClockWayForThisProcess() == forms::ClockWay::SystemCall;
    // The first answer is compared with the real bit, so the test holds both with and without the
    // privilege.
    if (had != ((data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0)) _exit(11);
    // Only the effective bit is cleared; the permitted one stays, and the way must follow the
    // effective one.
    data[CAP_TO_INDEX(CAP_SYS_TIME)].effective &= ~CAP_TO_MASK(CAP_SYS_TIME);
    if (syscall(SYS_capset, &header, data) != 0) _exit(12);
    // Each failure has its own exit code, because the child cannot report through GoogleTest in
    // the parent.
    _exit(forms::ClockWayForThisProcess() == forms::ClockWay::TimeService ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // An end by signal has no exit code, so this must hold before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 capget, 11 the way read wrongly, 12 capset, 13 not the service once dropped";
}

}  // namespace

// The application object must exist before the tests, which run its event loop and use Qt's D-Bus
// connections; the core variant needs no display.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
