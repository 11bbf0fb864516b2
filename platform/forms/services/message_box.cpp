/*
 * Builds and runs a modal Qt message box from a flags value. The flags are first turned into a
 * layout of buttons, icon, default and escape answer, with no window involved. The box is then
 * filled from that layout, and the button clicked is mapped back to its answer. The message passes
 * through the line-break normaliser before Qt gets it.
 */
#include "platform/forms/services/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <utility>

namespace forms {

MessageBoxLayout messageBoxLayout(int flags) {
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
  // The third hex digit is a zero-based index into the buttons: flags 0x124 ask for Yes and No,
  // the question icon and index 1, so Enter presses No.
  const std::size_t defaultIndex = static_cast<std::size_t>((flags & 0xF00) >> 8);
  layout.defaultButton = defaultIndex < layout.buttons.size() ? layout.buttons[defaultIndex] : layout.buttons.front();

  bool hasCancel = false;
  for (A b : layout.buttons) hasCancel = hasCancel || b == A::Cancel;
  if (hasCancel) {
    layout.escapeButton = A::Cancel;
  } else if (layout.buttons.size() == 1) {
    layout.escapeButton = layout.buttons.front();
  } else {
    // Several buttons without Cancel leave no neutral answer for Esc. escapeButton is filled all
    // the same, because show() returns it when no button was clicked.
    layout.closable = false;
    layout.escapeButton = layout.defaultButton;
  }
  return layout;
}

std::string messageBoxButtonText(MessageBoxAnswer button) {
  switch (button) {
    case MessageBoxAnswer::Ok: return "OK";
    case MessageBoxAnswer::Cancel: return "キャンセル";
    case MessageBoxAnswer::Abort: return "中止(&A)";
    case MessageBoxAnswer::Retry: return "再試行(&R)";
    case MessageBoxAnswer::Ignore: return "無視(&I)";
    case MessageBoxAnswer::Yes: return "はい(&Y)";
    case MessageBoxAnswer::No: return "いいえ(&N)";
  }
  return "OK";
}

std::string normalizeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      out += c;
      continue;
    }
    out += '\n';
    // A break swallows only the opposite character right after it: LF CR LF CR becomes two LFs,
    // and LF LF stays two, so blank lines survive.
    const char partner = c == '\n' ? '\r' : '\n';
    if (i + 1 < text.size() && text[i + 1] == partner) ++i;
  }
  return out;
}

namespace {

QMessageBox::Icon qtIcon(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Stop: return QMessageBox::Critical;
    case MessageBoxIcon::Question: return QMessageBox::Question;
    case MessageBoxIcon::Exclamation: return QMessageBox::Warning;
    case MessageBoxIcon::Information: return QMessageBox::Information;
    case MessageBoxIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageBoxAnswer QtMessageBoxService::show(std::string_view text, int flags) {
  const MessageBoxLayout layout = messageBoxLayout(flags);
  QMessageBox box;
  box.setWindowTitle(QGuiApplication::applicationDisplayName());
  // Plain text keeps Qt from reading a message with angle brackets as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(normalizeLineBreaks(text)));
  box.setIcon(qtIcon(layout.icon));

  // One role for every button keeps them in the given order on every
  // desktop; Esc and Enter are set explicitly below.
  std::vector<std::pair<QPushButton*, MessageBoxAnswer>> buttons;
  for (MessageBoxAnswer answer : layout.buttons) {
    // The box owns the buttons it makes, so these pointers hold until it is destroyed at the end
    // of this method.
    QPushButton* button = box.addButton(QString::fromUtf8(messageBoxButtonText(answer)), QMessageBox::ActionRole);
    buttons.emplace_back(button, answer);
    if (answer == layout.defaultButton) box.setDefaultButton(button);
    // An unclosable layout sets no escape button. As no button has a reject or no role either, Qt
    // finds none by itself and ignores Esc and the close box.
    if (layout.closable && answer == layout.escapeButton) box.setEscapeButton(button);
  }
  box.exec();
  for (const auto& [button, answer] : buttons) {
    if (box.clickedButton() == button) return answer;
  }
  // Reached when the box ended without a click on one of its buttons.
  return layout.escapeButton;
}

}  // namespace forms
