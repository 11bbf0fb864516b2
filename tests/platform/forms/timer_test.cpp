// The timer: ticks while enabled, never inside its own previous tick.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

#include "tests/platform/forms/sample_form.h"

namespace {

using sample::SampleForm;

// Runs events until `done` or a generous deadline.
bool RunEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

// Runs events from inside a handler until a one-shot of `ms` has fired.
void LetEventsRunFor(int ms) {
  bool over = false;
  QTimer::singleShot(ms, [&] { over = true; });
  while (!over) forms::DoEvents();
}

TEST(Timer, TickIsNeverRaisedInsideItsOwnPreviousTick) {
  SampleForm form;
  int ticks = 0, depth = 0, deepest = 0;
  form.ticker.OnTimer([&] {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    if (ticks == 1) {
      // Restarting the timer from its own handler must not let the new
      // count reach the handler while it still runs.
      form.ticker.SetInterval(1);
      LetEventsRunFor(30);
    }
    --depth;
  });
  form.ticker.SetEnabled(true);
  ASSERT_TRUE(RunEventsUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(deepest, 1);
}

TEST(Timer, TicksOnlyWhileEnabledWithAnInterval) {
  SampleForm form;
  int ticks = 0;
  form.ticker.OnTimer([&] { ++ticks; });
  EXPECT_FALSE(form.ticker.Enabled()) << "the design starts it disabled";
  LetEventsRunFor(20);
  EXPECT_EQ(ticks, 0);

  form.ticker.SetInterval(0);
  form.ticker.SetEnabled(true);
  LetEventsRunFor(20);
  EXPECT_EQ(ticks, 0) << "interval 0 never ticks";

  form.ticker.SetInterval(1);
  ASSERT_TRUE(RunEventsUntil([&] { return ticks >= 1; }));
  form.ticker.SetEnabled(false);
  int stopped = ticks;
  LetEventsRunFor(20);
  EXPECT_EQ(ticks, stopped);
}

TEST(Timer, UnloadStopsItAndReloadStartsFromTheDesign) {
  SampleForm form;
  int ticks = 0;
  form.ticker.OnTimer([&] { ++ticks; });
  form.ticker.SetEnabled(true);
  ASSERT_TRUE(RunEventsUntil([&] { return ticks >= 1; }));
  form.Unload();
  int atUnload = ticks;
  LetEventsRunFor(20);
  EXPECT_EQ(ticks, atUnload);
  EXPECT_FALSE(form.ticker.Enabled());
  EXPECT_EQ(form.ticker.Interval(), 1);
}

}  // namespace
