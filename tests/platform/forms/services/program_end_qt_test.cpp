// The program starter's report of how a started program ended, delivered
// among the application's events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <optional>

#include "platform/forms/services/system/program_starter.h"

namespace {

TEST(ProgramEnd, TheExitStatusArrivesAmongTheEvents) {
  const struct {
    const char* script;
    // A normal end gives the exit code; an end by signal gives 128 plus the signal number, so the
    // shell that kills itself with 9 reports 137.
    int status;
  } rows[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", 128 + 9}};
  for (const auto& row : rows) {
    forms::SpawnProgramStarter starter;
    std::optional<int> reported;
    int calls = 0;
    ASSERT_TRUE(starter.Start("/bin/sh", {"-c", row.script}, [&](int status) {
      reported = status;
      ++calls;
    }));
    // Start must not call back by itself: the report may come only once events are processed.
    EXPECT_FALSE(reported) << "reported before the events ran: " << row.script;
    QElapsedTimer waited;
    waited.start();
    while (!reported && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(reported, row.status) << row.script;
    // One more round gives a wrong second report the chance to show before the calls are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << row.script;
  }
  forms::SpawnProgramStarter starter;
  bool called = false;
  // Failure is told by the return value alone; the events are still run below to catch a late
  // callback.
  EXPECT_FALSE(starter.Start("rovantis-no-such-program-on-path", {}, [&](int) { called = true; }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(called) << "a failed start reports nothing";
}

}  // namespace
