/*
 * Pins down how message box flags become a layout, how line breaks in the text are unified, and
 * how the test doubles behave. The first two parts are tables over plain functions. The last two
 * check the scripted message box and TestServices, the helpers that stand in for the real services
 * while a test runs.
 */
#include "platform/forms/services/message_box.h"

#include <gtest/gtest.h>

#include "printers.h"
#include "tests/support/test_services.h"

namespace {

using A = forms::MessageBoxAnswer;
using I = forms::MessageBoxIcon;
using forms::MessageBoxLayout;

TEST(MessageBoxLayout, FlagsGiveIconButtonsDefaultAndEscape) {
  struct Row {
    int flags;
    MessageBoxLayout layout;
  };
  // A flags value is a sum of independent parts: 563 is 3 + 48 + 512, so Yes/No/Cancel, the
  // exclamation icon and the third button as default, which is Cancel. Sets with neither Cancel
  // nor a lone Ok carry false, and their last answer equals the default.
  const Row rows[] = {
      {0, {I::None, {A::Ok}, A::Ok, true, A::Ok}},
      {16, {I::Stop, {A::Ok}, A::Ok, true, A::Ok}},
      {48, {I::Exclamation, {A::Ok}, A::Ok, true, A::Ok}},
      {64, {I::Information, {A::Ok}, A::Ok, true, A::Ok}},
      {1, {I::None, {A::Ok, A::Cancel}, A::Ok, true, A::Cancel}},
      {1 + 256, {I::None, {A::Ok, A::Cancel}, A::Cancel, true, A::Cancel}},
      {2 + 16, {I::Stop, {A::Abort, A::Retry, A::Ignore}, A::Abort, false, A::Abort}},
      {3 + 32, {I::Question, {A::Yes, A::No, A::Cancel}, A::Yes, true, A::Cancel}},
      {563, {I::Exclamation, {A::Yes, A::No, A::Cancel}, A::Cancel, true, A::Cancel}},
      {4 + 32 + 256, {I::Question, {A::Yes, A::No}, A::No, false, A::No}},
      {4, {I::None, {A::Yes, A::No}, A::Yes, false, A::Yes}},
      {5, {I::None, {A::Retry, A::Cancel}, A::Retry, true, A::Cancel}},
      {5 + 48 + 256, {I::Exclamation, {A::Retry, A::Cancel}, A::Cancel, true, A::Cancel}},
      // Outside what the program uses: sane fallbacks.
      {4 + 512, {I::None, {A::Yes, A::No}, A::Yes, false, A::Yes}},  // no third button
      {9 + 0x50, {I::None, {A::Ok}, A::Ok, true, A::Ok}},            // unknown buttons and icon
      {64 + 0x1000, {I::Information, {A::Ok}, A::Ok, true, A::Ok}},  // modality bits ignored
  };
  for (const Row& r : rows) EXPECT_EQ(forms::GetMessageBoxLayout(r.flags), r.layout) << "flags " << r.flags;
}

TEST(MessageBoxText, EveryLineBreakFormIsOneBreak) {
  struct Row {
    const char* in;
    const char* out;
  };
  // Pairs are matched from the left, and two equal characters are two breaks: in "a\n\r\nb" the
  // \n\r is one break and the remaining \n a second, giving "a\n\nb".
  const Row rows[] = {
      {"a\n\rb", "a\nb"},
      {"a\r\nb", "a\nb"},
      {"a\nb", "a\nb"},
      {"a\rb", "a\nb"},
      {"a\n\r\n\rb", "a\n\nb"},
      {"a\r\n\r\nb", "a\n\nb"},
      {"a\n\nb", "a\n\nb"},
      {"a\r\rb", "a\n\nb"},
      {"a\n\r\nb", "a\n\nb"},
      {"end\n\r", "end\n"},
      {"", ""},
      {"設定\n\rｴﾗｰ", "設定\nｴﾗｰ"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(forms::NormalizeLineBreaks(r.in), r.out) << testing::PrintToString(std::string(r.in));
}

TEST(ScriptedMessageBox, RecordsEveryBoxAndAnswersAsScriptedThenWithTheDefault) {
  forms::ScriptedMessageBoxService boxes;
  // One answer is scripted for three boxes. The first takes it; the other two get the default
  // their flags give, Cancel for 563 and Retry for 5.
  boxes.Script({A::No});
  EXPECT_EQ(boxes.Show("first", 563), A::No);
  EXPECT_EQ(boxes.Show("second", 563), A::Cancel);
  EXPECT_EQ(boxes.Show("third", 5), A::Retry);
  const std::vector<forms::ScriptedMessageBoxService::Shown> expected = {{"first", 563}, {"second", 563}, {"third", 5}};
  EXPECT_EQ(boxes.Log(), expected);
}

TEST(TestServices, InstallForTheirLifetimeAndRestoreThePreviousSet) {
  const forms::Services before = forms::GetServices();
  {
    // Nested scopes show that the sets stack: the end of inner must bring back outer, not the set
    // from before both.
    forms::TestServices outer;
    EXPECT_EQ(forms::GetServices().messageBox, &outer.messageBox);
    EXPECT_EQ(forms::GetServices().files, &outer.files);
    {
      forms::TestServices inner;
      EXPECT_EQ(forms::GetServices().clock, &inner.clock);
    }
    EXPECT_EQ(forms::GetServices().clock, &outer.clock);
    EXPECT_EQ(forms::GetServices().clipboard, &outer.clipboard);
  }
  // Comparing with the copy taken at the start proves that the end of outer restores what was
  // there.
  EXPECT_EQ(forms::GetServices().clock, before.clock);
}

}  // namespace
