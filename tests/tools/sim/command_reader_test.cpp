#include "tools/sim/command_reader.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using Lines = std::vector<std::string>;

TEST(CommandReader, CutsCommandsAtAnyLineEnd) {
  struct Row {
    std::vector<std::string> feeds;
    Lines expected;  // all lines over all feeds
  };
  const Row rows[] = {
      {{"@DMS\n\r"}, {"@DMS"}},
      {{"@D", "MS\n", "\r"}, {"@DMS"}},  // one command over three deliveries
      {{"@DMS\r\n@DMD\n\r"}, {"@DMS", "@DMD"}},
      {{"@DMS"}, {}},  // no line end yet
      {{"\n\r\r\n"}, {}},
      {{std::string(100, 'x') + "\n@DMS\n"}, {"@DMS"}},  // an overlong noise line is dropped whole
  };
  for (const Row& r : rows) {
    CommandReader reader;
    Lines got;
    for (const auto& f : r.feeds) {
      for (auto& l : reader.Feed(f)) got.push_back(l);
    }
    EXPECT_EQ(got, r.expected) << r.feeds.front();
  }
}

}  // namespace
}  // namespace sim
