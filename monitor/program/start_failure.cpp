/*
 * Builds the text of the start-up failure box: an opening sentence, the reason chosen by the
 * failure's kind, and a closing pointer to standard error.
 */
#include "monitor/program/start_failure.h"

#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

constexpr const char* kBreak = "\n\r";

// An entry with a slash is a path and is shown as it stands; a bare name such as librs232c.so is
// set into the sentence for the system's library places.
std::string Place(const std::string& tried) {
  return tried.find('/') != std::string::npos
             ? tried
             : forms::Fill(forms::Tr("Start", "システムのライブラリの場所（%1）"), {tried});
}

}  // namespace

std::string StartFailureText(const forms::host::LoadFailure& failure) {
  using Kind = forms::host::LoadFailure::Kind;
  std::string text = forms::Tr("Start", kCannotStartText) + kBreak;
  switch (failure.kind) {
    // None is worded like NotFound, so the box names a reason for it too.
    case Kind::None:
    case Kind::NotFound:
      text += forms::Tr("Start", "シリアル制御ライブラリ librs232c.so が見つかりません。");
      // The heading is left out when there are no places to list under it.
      if (!failure.tried.empty()) {
        text += kBreak + forms::Tr("Start", "探した場所:");
        for (const std::string& tried : failure.tried) text += std::string(kBreak) + "  " + Place(tried);
      }
      break;
    case Kind::Unusable:
      text += forms::Fill(forms::Tr("Start", "シリアル制御ライブラリ %1 を読み込めません。"), {failure.library}) +
              kBreak +
              forms::Tr("Start", "ファイルが壊れているか、この機械のものでないか、必要なライブラリが足りません。");
      break;
    case Kind::NotAControlLibrary:
      text += forms::Fill(forms::Tr("Start", "%1 はシリアル制御ライブラリではありません。"), {failure.library});
      break;
    case Kind::EntryRefused:
      text += forms::Fill(forms::Tr("Start", "シリアル制御ライブラリ %1 が開始を拒みました。"), {failure.library});
      break;
    case Kind::NoClass:
      text += forms::Fill(forms::Tr("Start", "シリアル制御ライブラリ %1 がシリアル制御を登録しませんでした。"),
                          {failure.library});
      break;
  }
  return text + kBreak + forms::Tr("Start", "詳しい理由は標準エラー出力に書きました。");
}

}  // namespace monitor
