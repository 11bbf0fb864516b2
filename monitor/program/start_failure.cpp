/*
 * Composes the failure box's text: a fixed first line, a body chosen by the kind of load failure,
 * and a last line sending the user to standard error for the details. Writing those details there
 * is left to the caller.
 */
#include "monitor/program/start_failure.h"

namespace monitor {
namespace {

constexpr const char* kBreak = "\n\r";

// An entry with a slash is a path and is shown as it is; a bare library name has no place of its
// own, so it is shown as the system's library location with the name in brackets.
std::string Place(const std::string& tried) {
  return tried.find('/') != std::string::npos ? tried : "システムのライブラリの場所（" + tried + "）";
}

}  // namespace

std::string StartFailureText(const forms::host::LoadFailure& failure) {
  using Kind = forms::host::LoadFailure::Kind;
  std::string text = std::string(kCannotStartText) + kBreak;
  switch (failure.kind) {
    case Kind::None:
    case Kind::NotFound:
      text += "シリアル制御ライブラリ librs232c.so が見つかりません。";
      // With no places recorded, the heading is left out too.
      if (!failure.tried.empty()) {
        text += std::string(kBreak) + "探した場所:";
        for (const std::string& tried : failure.tried) text += std::string(kBreak) + "  " + Place(tried);
      }
      break;
    case Kind::Unusable:
      text += "シリアル制御ライブラリ " + failure.library + " を読み込めません。" + kBreak +
              "ファイルが壊れているか、この機械のものでないか、必要なライブラリが足りません。";
      break;
    case Kind::NotAControlLibrary:
      text += failure.library + " はシリアル制御ライブラリではありません。";
      break;
    case Kind::EntryRefused:
      text += "シリアル制御ライブラリ " + failure.library + " が開始を拒みました。";
      break;
    case Kind::NoClass:
      text += "シリアル制御ライブラリ " + failure.library + " がシリアル制御を登録しませんでした。";
      break;
  }
  return text + kBreak + "詳しい理由は標準エラー出力に書きました。";
}

}  // namespace monitor
