/*
 * Drives SystemClockSetter with a fake in place of the system call and checks both what reaches
 * the system and what the user is told. The fake records its arguments and can be set to refuse
 * with a chosen errno. Notices are read from the message box of TestServices or, with no services
 * installed, from standard error.
 */
#include "platform/forms/services/system/clock_setter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>

#include "platform/base/date_time.h"
#include "printers.h"
#include "tests/support/test_services.h"

namespace {

using forms::DateTime;

// Tests run as root: the real system call would really set this machine's
// clock, so every setter here gets a stand-in.
struct FakeSetTime {
  // Any other value is put in errno and the call returns -1, as the real call does.
  int error = 0;  // 0 accepts
  int calls = 0;
  clockid_t clock = -1;
  timespec when{};
  forms::SystemClockSetter::SetTimeCall Call() {
    // The lambda keeps a pointer to this object, so the fake must outlive the setter that holds
    // the call and must not be moved meanwhile.
    return [this](clockid_t id, const timespec* ts) {
      ++calls;
      clock = id;
      when = *ts;
      if (error == 0) return 0;
      errno = error;
      return -1;
    };
  }
};

// Summer and winter dates, so that a zone's daylight saving time would show.
TEST(SystemClockSetter, PassesTheInstantToTheSystemAsItIs) {
  forms::TestServices fakes;
  FakeSetTime sys;
  forms::SystemClockSetter setter(sys.Call());
  for (const DateTime t :
       {DateTime{2024, 1, 15, 10, 20, 30}, DateTime{1995, 6, 13, 0, 0, 0}, DateTime{2024, 7, 1, 23, 59, 59}}) {
    ASSERT_TRUE(setter.Set(forms::ToSysSeconds(t))) << forms::ToText(t);
    EXPECT_EQ(sys.clock, CLOCK_REALTIME);
    EXPECT_EQ(sys.when.tv_nsec, 0);
    std::tm back{};
    // Read back as UTC, so a shift by the local zone anywhere on the way would show as a different
    // hour.
    gmtime_r(&sys.when.tv_sec, &back);
    EXPECT_EQ((DateTime{back.tm_year + 1900, back.tm_mon + 1, back.tm_mday, back.tm_hour, back.tm_min, back.tm_sec}),
              t);
  }
  // The fraction of a second goes with it.
  const auto whole = forms::ToSysSeconds({1995, 6, 13, 0, 0, 1});
  // 750 milliseconds must arrive as 750,000,000 nanoseconds beside an unchanged whole second.
  ASSERT_TRUE(setter.Set(whole + std::chrono::milliseconds{750}));
  EXPECT_EQ(sys.when.tv_sec, whole.time_since_epoch().count());
  EXPECT_EQ(sys.when.tv_nsec, 750'000'000);
  EXPECT_TRUE(fakes.messageBox.Log().empty());
}

TEST(SystemClockSetter, RefusalIsToldOnceAndAnsweredFalseEachTime) {
  struct Row {
    int error;
    const char* mustContain;
  };
  // Each row gets its own services, fake and setter, so the notice shown for the first error
  // cannot use up the one expected for the second.
  for (const Row& r : {Row{EPERM, "EPERM (1)"}, Row{EINVAL, "EINVAL"}}) {
    SCOPED_TRACE(r.mustContain);
    forms::TestServices fakes;
    FakeSetTime sys;
    sys.error = r.error;
    forms::SystemClockSetter setter(sys.Call());
    EXPECT_FALSE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 0})));
    EXPECT_FALSE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 11, 0, 0})));
    // The second attempt still reaches the system: a refusal silences further notices, not further
    // tries.
    EXPECT_EQ(sys.calls, 2);
    ASSERT_EQ(fakes.messageBox.Log().size(), 1u);
    const auto& shown = fakes.messageBox.Log().front();
    EXPECT_EQ(shown.flags, forms::kMbIconExclamation);
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // starts with the sentence.
    EXPECT_EQ(shown.text.rfind("パソコンの時計を合わせられませんでした。\n\r", 0), 0u) << shown.text;
    EXPECT_NE(shown.text.find(r.mustContain), std::string::npos) << shown.text;
  }
}

// No notice tells the user to give the program file a capability any more:
// without the right the time service is asked instead.
TEST(SystemClockSetter, NoNoticeAdvisesAFileCapability) {
  using Outcome = forms::TimeService::Outcome;
  for (const std::string& text :
       {forms::ClockRefusalText(EPERM), forms::ClockServiceText(Outcome::NtpSynchronized, ""),
        forms::ClockServiceText(Outcome::Refused, "org.freedesktop.DBus.Error.AccessDenied: Permission denied"),
        forms::ClockServiceText(Outcome::Unreachable, "")}) {
    EXPECT_EQ(text.find("setcap"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("このお知らせは一度だけ表示します。")) << text;
  }
}

TEST(SystemClockSetter, WithoutAMessageBoxTheRefusalGoesToStandardError) {
  forms::Services none;
  // The installed services are saved first because the empty set replaces them for the whole
  // process.
  forms::Services previous = forms::GetServices();
  forms::InstallServices(none);
  FakeSetTime sys;
  sys.error = EPERM;
  forms::SystemClockSetter setter(sys.Call());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(setter.Set(forms::ToSysSeconds({2024, 1, 15, 10, 0, 0})));
  const std::string err = testing::internal::GetCapturedStderr();
  // Put back before later tests run. The check above is an EXPECT, which carries on after a
  // failure; an ASSERT would return and skip this line.
  forms::InstallServices(previous);
  EXPECT_NE(err.find("EPERM"), std::string::npos) << err;
}

}  // namespace
