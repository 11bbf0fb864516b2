/*
 * Checks that a clipboard hands back the text last set, byte for byte, and that the in-memory one
 * also logs each text in order. A table covers the choice between X11 and Wayland, which depends
 * on three strings alone.
 */
#include "platform/forms/services/system/clipboard.h"

#include <gtest/gtest.h>

#include "tests/support/test_services.h"

namespace {

TEST(QtClipboard, EachNewTextReplacesTheLast) {
  forms::QtClipboard clipboard;
  clipboard.SetText("@PLOT 35.658 139.741 \"12:04\"\r\n");
  EXPECT_EQ(clipboard.Text(), "@PLOT 35.658 139.741 \"12:04\"\r\n");
  clipboard.SetText("ﾏｯﾌﾟ 東京");
  EXPECT_EQ(clipboard.Text(), "ﾏｯﾌﾟ 東京");
}

TEST(MemoryClipboard, KeepsTheTextAndItsHistory) {
  forms::MemoryClipboard clipboard;
  clipboard.SetText("one");
  clipboard.SetText("two");
  EXPECT_EQ(clipboard.Text(), "two");
  EXPECT_EQ(clipboard.Log(), (std::vector<std::string>{"one", "two"}));
}

TEST(Clipboard, X11IsPreferredOnlyUnderWaylandWithXWaylandAndNoChoiceMade) {
  struct Row {
    const char *qpa, *wayland, *x11;
    bool prefer;
  };
  // A null and an empty first value both count as no choice made, while "wayland" is a choice and
  // is respected. X11 also needs both displays to be present.
  const Row rows[] = {
      {nullptr, "wayland-0", ":0", true},     {"", "wayland-0", ":0", true},   {"wayland", "wayland-0", ":0", false},
      {nullptr, "wayland-0", nullptr, false}, {nullptr, nullptr, ":0", false}, {"offscreen", nullptr, nullptr, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(forms::ShouldPreferX11(r.qpa, r.wayland, r.x11), r.prefer)
        << (r.qpa ? r.qpa : "-") << " " << (r.wayland ? r.wayland : "-") << " " << (r.x11 ? r.x11 : "-");
  }
}

}  // namespace
