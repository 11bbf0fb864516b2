// The start-up failure box says in Japanese what is missing or wrong and
// where the library was looked for, never the system's English text.
#include "monitor/program/start_failure.h"

#include <gtest/gtest.h>

namespace {

using forms::host::LoadFailure;
using Kind = LoadFailure::Kind;

TEST(StartFailure, SaysWhatIsWrongAndWhereItWasLookedFor) {
  struct Row {
    LoadFailure failure;
    std::string says;
  };
  const std::string lib = "/opt/rovantis/lib/librs232c.so";
  // A failure holds its kind, the places tried and the file's path. Only the NotFound text lists
  // the places: the full path as it stands, the bare name as the system's library places. The
  // other texts name the path alone. Texts are compared whole, so the line breaks must stay line
  // feed first, then carriage return.
  const Row rows[] = {
      {{Kind::NotFound, {lib, "librs232c.so"}, {}},
       "ROVANTIS を起動できません。\n\rシリアル制御ライブラリ librs232c.so が見つかりません。\n\r探した場所:\n\r  " +
           lib + "\n\r  システムのライブラリの場所（librs232c.so）\n\r詳しい理由は標準エラー出力に書きました。"},
      {{Kind::Unusable, {lib}, lib},
       "ROVANTIS を起動できません。\n\rシリアル制御ライブラリ " + lib +
           " を読み込めません。\n\rファイルが壊れているか、この機械のものでないか、必要なライブラリが足りません。"
           "\n\r詳しい理由は標準エラー出力に書きました。"},
      {{Kind::NotAControlLibrary, {}, lib},
       "ROVANTIS を起動できません。\n\r" + lib +
           " はシリアル制御ライブラリではありません。\n\r詳しい理由は標準エラー出力に書きました。"},
      {{Kind::EntryRefused, {}, lib},
       "ROVANTIS を起動できません。\n\rシリアル制御ライブラリ " + lib +
           " が開始を拒みました。\n\r詳しい理由は標準エラー出力に書きました。"},
      {{Kind::NoClass, {}, lib},
       "ROVANTIS を起動できません。\n\rシリアル制御ライブラリ " + lib +
           " がシリアル制御を登録しませんでした。\n\r詳しい理由は標準エラー出力に書きました。"},
  };
  // Each row has its own kind, so the kind's number is enough to tell which one failed.
  for (const Row& r : rows) EXPECT_EQ(monitor::StartFailureText(r.failure), r.says) << static_cast<int>(r.failure.kind);
}

}  // namespace
