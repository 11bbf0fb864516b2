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
bool runEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

// Runs events from inside a handler until a one-shot of `ms` has fired.
void letEventsRunFor(int ms) {
  bool over = false;
  QTimer::singleShot(ms, [&] { over = true; });
  while (!over) forms::doEvents();
}

TEST(Timer, TickIsNeverRaisedInsideItsOwnPreviousTick) {
  SampleForm form;
  int ticks = 0, depth = 0, deepest = 0;
  form.Ticker.onTimer([&] {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    if (ticks == 1) {
      // Restarting the timer from its own handler must not let the new
      // count reach the handler while it still runs.
      form.Ticker.setInterval(1);
      letEventsRunFor(30);
    }
    --depth;
  });
  form.Ticker.setEnabled(true);
  ASSERT_TRUE(runEventsUntil([&] { return ticks >= 3; }));
  EXPECT_EQ(deepest, 1);
}

TEST(Timer, TicksOnlyWhileEnabledWithAnInterval) {
  SampleForm form;
  int ticks = 0;
  form.Ticker.onTimer([&] { ++ticks; });
  EXPECT_FALSE(form.Ticker.enabled()) << "the design starts it disabled";
  letEventsRunFor(20);
  EXPECT_EQ(ticks, 0);

  form.Ticker.setInterval(0);
  form.Ticker.setEnabled(true);
  letEventsRunFor(20);
  EXPECT_EQ(ticks, 0) << "interval 0 never ticks";

  form.Ticker.setInterval(1);
  ASSERT_TRUE(runEventsUntil([&] { return ticks >= 1; }));
  form.Ticker.setEnabled(false);
  int stopped = ticks;
  letEventsRunFor(20);
  EXPECT_EQ(ticks, stopped);
}

TEST(Timer, UnloadStopsItAndReloadStartsFromTheDesign) {
  SampleForm form;
  int ticks = 0;
  form.Ticker.onTimer([&] { ++ticks; });
  form.Ticker.setEnabled(true);
  ASSERT_TRUE(runEventsUntil([&] { return ticks >= 1; }));
  form.unload();
  int atUnload = ticks;
  letEventsRunFor(20);
  EXPECT_EQ(ticks, atUnload);
  EXPECT_FALSE(form.Ticker.enabled());
  EXPECT_EQ(form.Ticker.interval(), 1);
}

}  // namespace
