/*
 * Checks the two halves of text translation: filling numbered marks with values, and asking a
 * replaceable lookup for the wording of a source text. An installed lookup stays in force after
 * the call that sets it, so the second test is one sequence whose steps depend on their order: no
 * lookup, one, another, and none again.
 */
#include "platform/forms/services/translation.h"

#include <gtest/gtest.h>

namespace {

TEST(Translation, FillPutsEachValueWhereItsNumberStands) {
  struct Case {
    std::string_view text;
    std::initializer_list<std::string_view> args;
    std::string_view want;
  };
  const Case cases[] = {
      {"受信中 %1bps", {"38400"}, "受信中 38400bps"},
      {"%2 of %1", {"a", "b"}, "b of a"},
      {"%1%1", {"x"}, "xx"},
      {"100% %1", {"y"}, "100% y"},   // a lone percent stays
      {"%3 left", {"a"}, "%3 left"},  // no value for it: the mark stays
      {"end %", {"a"}, "end %"},
      {"%0 %1", {"z"}, "%0 z"},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::Fill(c.text, c.args), c.want) << c.text;
}

std::string Upper(std::string_view context, std::string_view source) {
  return context == "Ctx" && source == "はい" ? "Yes" : std::string(source);
}

std::string Shouted(std::string_view, std::string_view source) { return std::string(source) + "!"; }

TEST(Translation, TrAsksTheInstalledLookupAndElseKeepsTheSource) {
  EXPECT_EQ(forms::Tr("Ctx", "はい"), "はい");
  forms::SetTranslator(&Upper);
  EXPECT_EQ(forms::Tr("Ctx", "はい"), "Yes");
  EXPECT_EQ(forms::Tr("Other", "はい"), "はい");
  EXPECT_EQ(forms::TrNoop("Ctx", "はい"), "はい");  // a table keeps its source text
  EXPECT_EQ(forms::Tr("Ctx", ""), "");
  forms::SetTranslator(&Shouted);  // another catalogue: nothing of the last one's is kept
  EXPECT_EQ(forms::Tr("Ctx", "はい"), "はい!");
  // Taking the lookup away brings the source text back and leaves later tests in this process
  // without one.
  forms::SetTranslator(nullptr);
  EXPECT_EQ(forms::Tr("Ctx", "はい"), "はい");
}

}  // namespace
