// What a message box's flags ask for, and its texts: no window involved.
#include "platform/forms/services/message_box.h"
#include "platform/forms/services/translation.h"

namespace forms {

// Each of the three low hex digits is read on its own and higher bits are ignored. Flags 0x135
// give Retry and Cancel (5), the exclamation icon (0x30) and index 1, so Cancel is both the
// default and the escape answer.
MessageBoxLayout GetMessageBoxLayout(int flags) {
  using A = MessageBoxAnswer;
  MessageBoxLayout layout;
  switch (flags & 0x0F) {
    case kMbOkCancel: layout.buttons = {A::Ok, A::Cancel}; break;
    case kMbAbortRetryIgnore: layout.buttons = {A::Abort, A::Retry, A::Ignore}; break;
    case kMbYesNoCancel: layout.buttons = {A::Yes, A::No, A::Cancel}; break;
    case kMbYesNo: layout.buttons = {A::Yes, A::No}; break;
    case kMbRetryCancel: layout.buttons = {A::Retry, A::Cancel}; break;
    default: layout.buttons = {A::Ok}; break;
  }
  switch (flags & 0xF0) {
    case kMbIconStop: layout.icon = MessageBoxIcon::Stop; break;
    case kMbIconQuestion: layout.icon = MessageBoxIcon::Question; break;
    case kMbIconExclamation: layout.icon = MessageBoxIcon::Exclamation; break;
    case kMbIconInformation: layout.icon = MessageBoxIcon::Information; break;
    default: layout.icon = MessageBoxIcon::None; break;
  }
  const std::size_t defaultIndex = static_cast<std::size_t>((flags & 0xF00) >> 8);
  // front() is valid because every case above, the default one included, puts in at least one
  // button.
  layout.defaultButton = defaultIndex < layout.buttons.size() ? layout.buttons[defaultIndex] : layout.buttons.front();

  bool hasCancel = false;
  for (A b : layout.buttons) hasCancel = hasCancel || b == A::Cancel;
  if (hasCancel) {
    layout.escapeButton = A::Cancel;
  } else if (layout.buttons.size() == 1) {
    layout.escapeButton = layout.buttons.front();
  } else {
    // Yes/No and Abort/Retry/Ignore end up here; the escape answer then equals the default, so the
    // field still names a button of this box.
    layout.closable = false;
    layout.escapeButton = layout.defaultButton;
  }
  return layout;
}

// The Japanese literal is the text Tr is given to look up, so a reworded caption needs its
// translation entry reworded too. OK is the same in both languages and skips the lookup.
std::string MessageBoxButtonText(MessageBoxAnswer button) {
  switch (button) {
    case MessageBoxAnswer::Ok: return "OK";
    case MessageBoxAnswer::Cancel: return Tr("MessageBox", "キャンセル");
    case MessageBoxAnswer::Abort: return Tr("MessageBox", "中止(&A)");
    case MessageBoxAnswer::Retry: return Tr("MessageBox", "再試行(&R)");
    case MessageBoxAnswer::Ignore: return Tr("MessageBox", "無視(&I)");
    case MessageBoxAnswer::Yes: return Tr("MessageBox", "はい(&Y)");
    case MessageBoxAnswer::No: return Tr("MessageBox", "いいえ(&N)");
  }
  return "OK";
}

std::string NormalizeLineBreaks(std::string_view text) {
  std::string out;
  // The result is never longer than the input, so one allocation is enough.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      out += c;
      continue;
    }
    out += '\n';
    const char partner = c == '\n' ? '\r' : '\n';
    if (i + 1 < text.size() && text[i + 1] == partner) ++i;
  }
  return out;
}

}  // namespace forms
