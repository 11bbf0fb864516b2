// The forms forward each subsystem's event to the part given for it, and
// ignore it while no part is given.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monitor/windows/windows.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/test_services.h"

namespace {

using Calls = std::vector<std::string>;

// Each override appends one line to a shared list. The first word of the line names the part that
// was reached, because two of these interfaces have a Form_QueryUnload and all three a Form_Load:
// "reception Form_Load" and "settings Form_Load" must stay distinguishable.
struct Reception final : monitor::ReceptionEvents {
  // A reference to the fixture's list. All three parts write to the same one, so an event that
  // reaches the wrong part, or a second part as well, still shows up in the comparison.
  Calls& calls;
  explicit Reception(Calls& c) : calls(c) {}
  void Form_Load() override { calls.push_back("reception Form_Load"); }
  void Form_QueryUnload(int&, int) override { calls.push_back("reception Form_QueryUnload"); }
  // The received text is added to the entry, so the row also proves that the argument arrives: the
  // block "SONY" must give "reception Rs232c1_Receive SONY". The other handlers record only their
  // name.
  void Rs232c1_Receive(std::string& RxString) override { calls.push_back("reception Rs232c1_Receive " + RxString); }
  void Rs232c1_Error(std::int16_t&) override { calls.push_back("reception Rs232c1_Error"); }
  void Rs232c1_Transmit(std::string&) override { calls.push_back("reception Rs232c1_Transmit"); }
  void endope_Click() override { calls.push_back("reception endope_Click"); }
  void tmrSpeedHunt_Timer() override { calls.push_back("reception tmrSpeedHunt_Timer"); }
};

// Serves two forms at once: the file menu clicks and Timer1 come from form1, the remaining events
// from form7. A handler added to the interface needs an override here and a row in the table
// below.
struct Recording final : monitor::RecordingEvents {
  Calls& calls;
  explicit Recording(Calls& c) : calls(c) {}
  void loadfile_Click() override { calls.push_back("recording loadfile_Click"); }
  void newfile_Click() override { calls.push_back("recording newfile_Click"); }
  void fileclose_Click() override { calls.push_back("recording fileclose_Click"); }
  void Timer1_Timer() override { calls.push_back("recording Timer1_Timer"); }
  // Raised by form7. The Form_Load of form1 goes to the reception part instead.
  void Form_Load() override { calls.push_back("recording Form_Load"); }
  void cboFileType_Click() override { calls.push_back("recording cboFileType_Click"); }
  void dirF_Change() override { calls.push_back("recording dirF_Change"); }
  void drvF_Change() override { calls.push_back("recording drvF_Change"); }
  void filF_Click() override { calls.push_back("recording filF_Click"); }
  void filF_DblClick() override { calls.push_back("recording filF_DblClick"); }
  void txtFileName_GotFocus() override { calls.push_back("recording txtFileName_GotFocus"); }
  void txtFileName_LostFocus() override { calls.push_back("recording txtFileName_LostFocus"); }
  void cmdOK_Click() override { calls.push_back("recording cmdOK_Click"); }
  void cmdCancel_Click() override { calls.push_back("recording cmdCancel_Click"); }
};

// Takes setope_Click from form1 and everything else from form2, so one object is given to both
// forms.
struct Settings final : monitor::SettingsEvents {
  Calls& calls;
  explicit Settings(Calls& c) : calls(c) {}
  void setope_Click() override { calls.push_back("settings setope_Click"); }
  void Form_Load() override { calls.push_back("settings Form_Load"); }
  void Option8_Click() override { calls.push_back("settings Option8_Click"); }
  void Option9_Click() override { calls.push_back("settings Option9_Click"); }
  void Check1_Click() override { calls.push_back("settings Check1_Click"); }
  void Option10_Click() override { calls.push_back("settings Option10_Click"); }
  void Option11_Click() override { calls.push_back("settings Option11_Click"); }
  void Check4_Click() override { calls.push_back("settings Check4_Click"); }
  void Check5_Click() override { calls.push_back("settings Check5_Click"); }
  void HScroll1_Change() override { calls.push_back("settings HScroll1_Change"); }
  void HScroll2_Change() override { calls.push_back("settings HScroll2_Change"); }
  void Option3_Click() override { calls.push_back("settings Option3_Click"); }
  void Option4_Click() override { calls.push_back("settings Option4_Click"); }
  void Option5_Click() override { calls.push_back("settings Option5_Click"); }
  void Combo1_DropDown() override { calls.push_back("settings Combo1_DropDown"); }
  void Command1_Click() override { calls.push_back("settings Command1_Click"); }
  void Command2_Click() override { calls.push_back("settings Command2_Click"); }
  void Form_QueryUnload(int&, int) override { calls.push_back("settings Form_QueryUnload"); }
};

// Members are built in the order of declaration and destroyed in reverse. The fake controls and
// the services are therefore in place before the windows are constructed and until they are gone,
// and calls_ outlives the three parts that keep a reference to it.
class FormEvents : public ::testing::Test {
 protected:
  // Called by the tests themselves and not from a SetUp, so that a test can first watch the forms
  // while they have no parts. The order of the arguments for form1 is reception, recording,
  // settings.
  void Forward() {
    windows_.form1.ForwardTo(&reception_, &recording_, &settings_);
    windows_.form2.ForwardTo(&settings_);
    windows_.form7.ForwardTo(&recording_);
  }

  // Its constructor installs the fake provider and its destructor removes it, so it must stay
  // above windows_.
  monitor_test::InstalledFakeSerialControls controls_;
  forms::TestServices services_;
  monitor::Windows windows_;
  Calls calls_;
  Reception reception_{calls_};
  Recording recording_{calls_};
  Settings settings_{calls_};
};

// Each row raises one event and names the single entry it must leave in calls_.
TEST_F(FormEvents, EachHandlerReachesItsPartUnderItsOwnName) {
  Forward();
  monitor::Form1& f1 = windows_.form1;
  f1.Load();  // a menu click on an unloaded form would load it first
  monitor::Form2& f2 = windows_.form2;
  monitor::Form7& f7 = windows_.form7;
  // Named variables are needed here because the handlers take non-const references. The lambdas
  // capture them by reference, so they must live as long as the rows.
  std::string block = "SONY";
  std::int16_t code = 0;
  int cancel = 0;
  // The call is wrapped in a function so that building the table raises nothing; the loop decides
  // when it happens.
  struct Row {
    std::function<void()> raise;
    const char* want;
  };
  // Menu items are clicked through the control itself, which also checks that the control is wired
  // to its handler. The other rows call the form's handler directly.
  const Row rows[] = {
      {[&] { f1.Form_Load(); }, "reception Form_Load"},
      {[&] { f1.Form_QueryUnload(cancel, 0); }, "reception Form_QueryUnload"},
      {[&] { f1.Rs232c1_Receive(block); }, "reception Rs232c1_Receive SONY"},
      {[&] { f1.Rs232c1_Error(code); }, "reception Rs232c1_Error"},
      {[&] { f1.Rs232c1_Transmit(block); }, "reception Rs232c1_Transmit"},
      {[&] { f1.endope.Click(); }, "reception endope_Click"},
      {[&] { f1.tmrSpeedHunt_Timer(); }, "reception tmrSpeedHunt_Timer"},
      {[&] { f1.loadfile.Click(); }, "recording loadfile_Click"},
      {[&] { f1.newfile.Click(); }, "recording newfile_Click"},
      {[&] { f1.fileclose.Click(); }, "recording fileclose_Click"},
      {[&] { f1.Timer1_Timer(); }, "recording Timer1_Timer"},
      {[&] { f1.setope.Click(); }, "settings setope_Click"},
      {[&] { f7.Form_Load(); }, "recording Form_Load"},
      {[&] { f7.cboFileType_Click(); }, "recording cboFileType_Click"},
      {[&] { f7.dirF_Change(); }, "recording dirF_Change"},
      {[&] { f7.drvF_Change(); }, "recording drvF_Change"},
      {[&] { f7.filF_Click(); }, "recording filF_Click"},
      {[&] { f7.filF_DblClick(); }, "recording filF_DblClick"},
      {[&] { f7.txtFileName_GotFocus(); }, "recording txtFileName_GotFocus"},
      {[&] { f7.txtFileName_LostFocus(); }, "recording txtFileName_LostFocus"},
      {[&] { f7.cmdOK_Click(); }, "recording cmdOK_Click"},
      {[&] { f7.cmdCancel_Click(); }, "recording cmdCancel_Click"},
      {[&] { f2.Form_Load(); }, "settings Form_Load"},
      {[&] { f2.Option8_Click(); }, "settings Option8_Click"},
      {[&] { f2.Option9_Click(); }, "settings Option9_Click"},
      {[&] { f2.Check1_Click(); }, "settings Check1_Click"},
      {[&] { f2.Option10_Click(); }, "settings Option10_Click"},
      {[&] { f2.Option11_Click(); }, "settings Option11_Click"},
      {[&] { f2.Check4_Click(); }, "settings Check4_Click"},
      {[&] { f2.Check5_Click(); }, "settings Check5_Click"},
      {[&] { f2.HScroll1_Change(); }, "settings HScroll1_Change"},
      {[&] { f2.HScroll2_Change(); }, "settings HScroll2_Change"},
      {[&] { f2.Option3_Click(); }, "settings Option3_Click"},
      {[&] { f2.Option4_Click(); }, "settings Option4_Click"},
      {[&] { f2.Option5_Click(); }, "settings Option5_Click"},
      {[&] { f2.Combo1_DropDown(); }, "settings Combo1_DropDown"},
      {[&] { f2.Command1_Click(); }, "settings Command1_Click"},
      {[&] { f2.Command2_Click(); }, "settings Command2_Click"},
      {[&] { f2.Form_QueryUnload(cancel, 0); }, "settings Form_QueryUnload"},
  };
  for (const Row& row : rows) {
    // Drops what came before: the entry of the previous row or, for the first row, the Form_Load
    // caused by loading form1 after the parts were given.
    calls_.clear();
    row.raise();
    // Comparing the whole list with a list of one entry fails when the event is lost, delivered
    // twice or delivered to another part too.
    EXPECT_EQ(calls_, Calls{row.want}) << row.want;
  }
}

// The list is not cleared in this test, so the final comparison covers all three stages: before
// the parts are given, with them, and after they are withdrawn.
TEST_F(FormEvents, WithoutPartsTheEventsDoNothing) {
  windows_.form1.Load();  // Form_Load forwards nowhere: no start-up runs
  windows_.form1.setope.Click();
  windows_.form1.newfile.Click();
  // With no part behind them, the two clicks must not have loaded another window on their own.
  EXPECT_FALSE(windows_.form2.Loaded());
  EXPECT_FALSE(windows_.form7.Loaded());
  Forward();
  windows_.form1.setope.Click();
  // Null pointers take the parts away again. Three clicks on setope are made in all and only the
  // middle one may be recorded.
  windows_.form1.ForwardTo(nullptr, nullptr, nullptr);
  windows_.form1.setope.Click();
  EXPECT_EQ(calls_, Calls{"settings setope_Click"});
}

}  // namespace
