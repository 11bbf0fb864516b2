/*
 * Shows a modal Qt message box and returns which answer the user gave. The flags become a layout
 * with icon, ordered buttons, default button and escape button; the text is set as plain UTF-8
 * text, so markup in it is shown literally. Each button is stored beside its answer, and after
 * exec() the clicked one is looked up by pointer.
 */
#include "platform/forms/services/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <utility>

namespace forms {

namespace {

QMessageBox::Icon QtIcon(MessageBoxIcon icon) {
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

MessageBoxAnswer QtMessageBoxService::Show(std::string_view text, int flags) {
  const MessageBoxLayout layout = GetMessageBoxLayout(flags);
  QMessageBox box;
  box.setWindowTitle(QGuiApplication::applicationDisplayName());
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(NormalizeLineBreaks(text)));
  box.setIcon(QtIcon(layout.icon));

  // One role for every button keeps them in the given order on every
  // desktop; Esc and Enter are set explicitly below.
  std::vector<std::pair<QPushButton*, MessageBoxAnswer>> buttons;
  for (MessageBoxAnswer answer : layout.buttons) {
    QPushButton* button = box.addButton(QString::fromUtf8(MessageBoxButtonText(answer)), QMessageBox::ActionRole);
    buttons.emplace_back(button, answer);
    if (answer == layout.defaultButton) box.setDefaultButton(button);
    // Several ActionRole buttons give Qt no escape button of its own to pick, so a box that is not
    // closable ignores Esc.
    if (layout.closable && answer == layout.escapeButton) box.setEscapeButton(button);
  }
  box.exec();
  for (const auto& [button, answer] : buttons) {
    if (box.clickedButton() == button) return answer;
  }
  // Reached when the box ended with none of the listed buttons recorded as clicked.
  return layout.escapeButton;
}

}  // namespace forms
