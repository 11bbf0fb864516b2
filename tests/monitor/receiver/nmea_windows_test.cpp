// An NMEA receiver that sends GGA, GSA and GSV fills the altitude, the
// receiver status window and the satellite window, live on a pseudo-terminal;
// its RMC then keeps them.
#include <gtest/gtest.h>

#include <string>

#include "monitor/run_state/run_state.h"
#include "tests/monitor/state/nmea_test_sentence.h"
#include "monitor/state/shades.h"
#include "tests/monitor/receiver/live_monitor.h"

namespace {

using monitor_test::LiveMonitor;

// Passes a shade's three components through forms::Rgb before it is compared with a control's
// BackColor().
forms::Color Form(forms::Color c) { return forms::Rgb(c.red, c.green, c.blue); }

// A sentence with its checksum and CR LF.
std::string Line(const std::string& body) { return monitor::testing::NmeaSentence(body) + "\r\n"; }

// The RMC alone carries a date: 120695 is 12 June 1995. A GGA holds only the time of day, so the
// full date expected in the status window needs this sentence to come first.
const std::string kRmc = Line("GNRMC,123519.00,A,3539.4917,N,13944.4717,E,000.5,54.7,120695,,,A");
// Altitude 40.4 is expected as " 00040m" and the satellite count 03 as " 3 SATELLITES".
const std::string kGga = Line("GNGGA,123519.00,3539.4917,N,13944.4717,E,1,03,1.4,40.4,M,39.0,M,,");
// Satellites 9 and 65 are listed as used. 17 appears only in the GSV below, so it must show as in
// view but unused.
const std::string kGsa = Line("GNGSA,A,3,09,65,,,,,,,,,,,1.8,1.4,1.1");
const std::string kGpGsv = Line("GPGSV,1,1,02,09,88,089,31,17,67,200,45");
const std::string kGlGsv = Line("GLGSV,1,1,01,65,40,120,25");

class NmeaWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here returns before Start() and gtest then skips the test body, so no test
    // runs on a monitor that failed to load.
    ASSERT_TRUE(m_.LoadError().empty()) << m_.LoadError();
    m_.Start();
  }
  monitor::Form1& F1() { return m_.windows->form1; }
  monitor::Form3& F3() { return m_.windows->form3; }
  monitor::Form5& F5() { return m_.windows->form5; }

  LiveMonitor m_;
};

TEST_F(NmeaWindowsTest, GgaGsaAndGsvFillTheWindowsAndTheRmcKeepsThem) {
  ASSERT_TRUE(m_.Receive(kRmc));
  EXPECT_FALSE(F1().ips3000disp.Enabled() || F1().satdisp.Enabled()) << "an RMC alone: as before";
  EXPECT_EQ(F1().Label15(3).BackColor(), Form(monitor::shade::kDarkGreen));

  // Read after the first RMC, so the later comparisons count only what the following sentences
  // add.
  const std::uint64_t cycles = monitor::RunState().receiverCycles;
  // The second argument matches the number of sentences in the string, four here.
  ASSERT_TRUE(m_.Receive(kGga + kGsa + kGpGsv + kGlGsv, 4));
  EXPECT_EQ(monitor::RunState().receiverCycles, cycles) << "a receiver with RMC ends its cycle at its RMC";
  EXPECT_TRUE(F1().ips3000disp.Enabled() && F1().satdisp.Enabled());
  EXPECT_EQ(F1().Label15(3).Caption(), " 00040m");
  EXPECT_EQ(F1().Label15(3).BackColor(), Form(monitor::shade::kGreen)) << "3D";
  EXPECT_EQ(F5().Label15(6).Caption(), " UTC: 1995/06/12     12:35:19");
  EXPECT_EQ(F5().Label15(7).Caption(), "1 ");
  EXPECT_EQ(F5().Label15(8).Caption(), " 3 SATELLITES");
  EXPECT_EQ(F5().Label15(9).Caption(), " WGS-84");
  EXPECT_EQ(F5().Label15(10).Caption(), "");
  EXPECT_EQ(F5().Label15(12).Caption(), "");
  // Used satellites come first: 9 and 65 stand ahead of 17. In the next test, which sends no GSA,
  // 65 is in the third row instead. The fourth row checks that unused rows are blank and grey.
  const char* const numbers[] = {"SV  9", "GL 65", "SV 17", ""};
  const char* const states[] = {"衛星使用中", "衛星使用中", "計測可能", ""};
  const forms::Color colours[] = {monitor::shade::kGreen, monitor::shade::kGreen, monitor::shade::kCyan,
                                  monitor::shade::kLightGrey};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(F3().Label6(k).Caption(), numbers[k]) << k;
    EXPECT_EQ(F3().Label9(k).Caption(), states[k]) << k;
    EXPECT_EQ(F3().Label10(k).BackColor(), Form(colours[k])) << k;
  }
  EXPECT_EQ(F3().Label10(0).Caption(), " 31 ");
  // Elevation 88 falls in the band from 86 to 90 degrees.
  EXPECT_EQ(F3().Label7(0).Caption(), "+86ﾟ～+90ﾟ");

  // The next cycle's RMC: shown in the windows that stay, and one cycle.
  F1().satdisp.Click();
  F1().ips3000disp.Click();
  ASSERT_TRUE(F3().Visible() && F5().Visible());
  ASSERT_TRUE(m_.Receive(kRmc));
  // One more than before the four sentences: they added no cycle and this RMC added exactly one.
  EXPECT_EQ(monitor::RunState().receiverCycles, cycles + 1);
  EXPECT_TRUE(F3().Visible() && F5().Visible()) << "not unloaded";
  EXPECT_TRUE(F1().ips3000disp.Enabled() && F1().satdisp.Enabled());
  EXPECT_EQ(F1().Label15(3).Caption(), " 00040m");
  EXPECT_EQ(F1().Label15(3).BackColor(), Form(monitor::shade::kGreen));
  EXPECT_EQ(F1().Label15(0).BackColor(), Form(monitor::shade::kGreen));
  EXPECT_EQ(F3().Label6(0).Caption(), "SV  9");
  EXPECT_EQ(F5().Label15(8).Caption(), " 3 SATELLITES");
}

TEST_F(NmeaWindowsTest, ATalkerUnheardForFiveSecondsLeavesTheSatelliteWindow) {
  ASSERT_TRUE(m_.Receive(kGga + kGpGsv + kGlGsv, 3));
  EXPECT_EQ(F3().Label6(2).Caption(), "GL 65");
  // Only GL is sent again after this step, so its age starts anew while GP's keeps growing: 4 s
  // here, then 6 s after the next advance, past the five-second limit.
  m_.services.clock.Advance(4.0);
  ASSERT_TRUE(m_.Receive(kGga + kGlGsv, 2));
  EXPECT_EQ(F3().Label6(2).Caption(), "GL 65") << "4 s: still in view";
  m_.services.clock.Advance(2.0);
  ASSERT_TRUE(m_.Receive(kGga + kGlGsv, 2));
  // The two GP rows are gone and 65 moves up from the third row to the first, leaving no gap.
  EXPECT_EQ(F3().Label6(0).Caption(), "GL 65") << "GP unheard for 6 s";
  EXPECT_EQ(F3().Label6(1).Caption(), "");
  EXPECT_EQ(F3().Label6(1).BackColor(), Form(monitor::shade::kLightGrey));
}

TEST_F(NmeaWindowsTest, AWrongChecksumFillsNothing) {
  std::string damaged = kGga;
  // Changes one digit of the longitude and leaves the checksum as computed for the old text. The
  // conditional makes sure the character really differs from what stood there.
  damaged[30] = damaged[30] == '1' ? '2' : '1';
  ASSERT_TRUE(m_.Receive(kRmc + damaged, 2));
  EXPECT_FALSE(F1().ips3000disp.Enabled() || F1().satdisp.Enabled());
  EXPECT_EQ(F1().Label15(3).Caption(), "");
  // The valid RMC sent along with the damaged GGA must leave the view at its defaults too.
  EXPECT_EQ(monitor::RunState().receiver, monitor::ReceiverView{});
}

}  // namespace
