// 表示 > 地図で表示: the last valid fix handed to the desktop's opener as a
// geo URI, through the program starter; disabled until the first valid fix.
#include <gtest/gtest.h>

#include <string>

#include "monitor/maplink/geo_uri.h"
#include "monitor/run_state/run_state.h"
#include "tests/monitor/receiver/live_monitor.h"

namespace {

const std::string kRecord =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0";
const std::string kInvalidRecord = kRecord.substr(0, 19) + "n" + kRecord.substr(20);

class MapMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_.LoadError().empty()) << m_.LoadError();
    m_.Start();
  }

  // Clicks the item; the start it made, if any.
  std::optional<forms::RecordingProgramStarter::StartedProgram> Open() {
    const std::size_t before = m_.services.programs.Log().size();
    m_.Form1().geodisp.Click();
    if (m_.services.programs.Log().size() == before) return std::nullopt;
    return m_.services.programs.Log().back();
  }

  const std::vector<forms::ScriptedMessageBoxService::Shown>& Boxes() { return m_.services.messageBox.Log(); }

  monitor_test::LiveMonitor m_;
};

TEST_F(MapMenuTest, TheLastValidFixOpensThroughTheDesktopsOpener) {
  monitor::Form1& f1 = m_.Form1();
  EXPECT_EQ(f1.geodisp.Caption(), "地図で表示(&M)...");
  EXPECT_FALSE(f1.geodisp.Enabled()) << "no fix yet";
  ASSERT_TRUE(m_.Receive(kInvalidRecord + "\r\n"));
  EXPECT_FALSE(f1.geodisp.Enabled()) << "an invalid record is no fix";

  ASSERT_TRUE(m_.Receive(kRecord + "\r\n"));
  ASSERT_TRUE(f1.geodisp.Enabled());
  // The map link's own command is untouched by the new item.
  EXPECT_EQ(m_.services.clipboard.Text(), "ORD=CLS\r\nORD=POI/ido=35'39'29'5/kei=139'44'28'3/col=14\r\n");
  EXPECT_EQ(Open(), (forms::RecordingProgramStarter::StartedProgram{"xdg-open", {"geo:35.65819,139.74119"}}));

  // A sentence's own resolution, south and west; an invalid line after it
  // leaves the last valid fix.
  // The port reports 110 bytes or more: the sentence and the next one.
  ASSERT_TRUE(
      m_.Receive("$GNRMC,123519,A,3352.0710,S,15112.4392,W,000.5,54.7,120695,003.1,W*4B\r\n"
                 "$GNGGA,123519,3352.0710,S,15112.4392,W,1,08,0.9,545.4,M,46.9,M,,*5F\r\n"));
  ASSERT_TRUE(m_.Receive(kInvalidRecord + "\r\n"));
  EXPECT_EQ(Open(), (forms::RecordingProgramStarter::StartedProgram{"xdg-open", {"geo:-33.867850,-151.207320"}}));
  // A damaged sentence (its checksum wrong, or none) is shown, but is no place to open.
  for (const char* damaged : {"$GNRMC,123520,A,3352.0710,S,15112.4392,E,000.5,54.7,120695,003.1,W*6A\r\n",
                              "$GNRMC,123520,A,3352.0710,S,15112.4392,E,000.5,54.7,120695,003.1,W\r\n"}) {
    ASSERT_TRUE(m_.Receive(damaged + std::string("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A\r\n"), 2));
    EXPECT_EQ(Open(), (forms::RecordingProgramStarter::StartedProgram{"xdg-open", {"geo:-33.867850,-151.207320"}}))
        << damaged;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MapMenuTest, WithoutTheOpenerOrAMapProgramOneMessageSaysSo) {
  ASSERT_TRUE(m_.Receive(kRecord + "\r\n"));
  ASSERT_TRUE(Open());
  const std::size_t first = m_.services.programs.Log().size() - 1;
  m_.services.programs.End(first, 0);
  EXPECT_TRUE(Boxes().empty()) << "a map program took it";

  ASSERT_TRUE(Open());
  m_.services.programs.End(first + 1, 3);  // the opener found no program for geo:
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, monitor::kNoMapProgramText);
  EXPECT_EQ(Boxes()[0].flags, forms::kMbIconStop);

  m_.services.programs.succeed = false;  // no opener on this computer
  ASSERT_TRUE(Open());
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text, monitor::kNoMapOpenerText);
  m_.services.programs.End(first + 2, 1);
  EXPECT_EQ(Boxes().size(), 2u) << "one message for a failed start";
}

}  // namespace
