/*
 * Drives real Qt message boxes and checks their icon, button row, text and answers. Show blocks in
 * a modal loop until the box closes, so each test first queues an action with WhenShown and then
 * calls Show; the action runs inside that loop, records what it sees in the test's locals and
 * closes the box. The comparisons follow after Show has returned.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "platform/forms/services/message_box.h"
#include "printers.h"

namespace {

using A = forms::MessageBoxAnswer;

// Runs `act` on the box once it is up, from inside its modal loop.
void WhenShown(std::function<void(QMessageBox&)> act, int triesLeft = 200) {
  // The first try comes as soon as the event loop runs, later ones every 10 ms. After 200 retries,
  // about two seconds, it gives up without running the action. It must be queued before Show,
  // which doesn't return until the box is closed.
  QTimer::singleShot(triesLeft == 200 ? 0 : 10, [act = std::move(act), triesLeft]() mutable {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      if (triesLeft > 0) WhenShown(std::move(act), triesLeft - 1);
      return;
    }
    act(*box);
  });
}

QPushButton* ButtonNamed(QMessageBox& box, const char* text) {
  for (QAbstractButton* b : box.buttons()) {
    if (b->text() == QString::fromUtf8(text)) return qobject_cast<QPushButton*>(b);
  }
  return nullptr;
}

// The buttons' texts as they stand, left to right.
std::vector<std::string> ButtonRow(QMessageBox& box) {
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* b : box.buttons()) buttons.push_back(b);
  // The order of box.buttons() need not be the order on screen, so the buttons are sorted by their
  // left edge. mapTo brings the positions into the box's own coordinates, whatever widget holds
  // each button.
  std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton* l, QAbstractButton* r) {
    return l->mapTo(&box, QPoint(0, 0)).x() < r->mapTo(&box, QPoint(0, 0)).x();
  });
  std::vector<std::string> texts;
  for (QAbstractButton* b : buttons) texts.push_back(b->text().toStdString());
  return texts;
}

TEST(QtMessageBox, ButtonsIconAndTheAnswerOfEachWayToClose) {
  enum class Way { Click, Enter, Escape, Key };
  struct Row {
    int flags;
    Way way;
    const char* what;  // the button to click, or the key's letter
    QMessageBox::Icon icon;
    std::vector<std::string> buttons;
    A answer;
  };
  const std::vector<std::string> yesNoCancel = {"はい(&Y)", "いいえ(&N)", "キャンセル"};
  const Row rows[] = {
      {16, Way::Enter, "", QMessageBox::Critical, {"OK"}, A::Ok},
      {64, Way::Escape, "", QMessageBox::Information, {"OK"}, A::Ok},
      {563, Way::Click, "はい(&Y)", QMessageBox::Warning, yesNoCancel, A::Yes},
      {563, Way::Click, "いいえ(&N)", QMessageBox::Warning, yesNoCancel, A::No},
      {563, Way::Enter, "", QMessageBox::Warning, yesNoCancel, A::Cancel},
      {563, Way::Escape, "", QMessageBox::Warning, yesNoCancel, A::Cancel},
      {563, Way::Key, "Y", QMessageBox::Warning, yesNoCancel, A::Yes},
      {5, Way::Enter, "", QMessageBox::NoIcon, {"再試行(&R)", "キャンセル"}, A::Retry},
      {5, Way::Escape, "", QMessageBox::NoIcon, {"再試行(&R)", "キャンセル"}, A::Cancel},
      {1 + 48, Way::Click, "キャンセル", QMessageBox::Warning, {"OK", "キャンセル"}, A::Cancel},
      {4 + 32, Way::Key, "N", QMessageBox::Question, {"はい(&Y)", "いいえ(&N)"}, A::No},
      // Yes/No has no way out but its buttons: Esc leaves it open.
      {4, Way::Escape, "いいえ(&N)", QMessageBox::NoIcon, {"はい(&Y)", "いいえ(&N)"}, A::No},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "flags " << r.flags << " " << static_cast<int>(r.way) << " " << r.what);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<std::string> buttons;
    bool stillOpenAfterEscape = false;
    // Capturing locals by reference works because the action runs while Show is still on the
    // stack.
    WhenShown([&](QMessageBox& box) {
      icon = box.icon();
      buttons = ButtonRow(box);
      switch (r.way) {
        case Way::Click:
          if (QPushButton* b = ButtonNamed(box, r.what)) b->click();
          break;
        case Way::Enter: QTest::keyClick(&box, Qt::Key_Return); break;
        // Qt's key codes for the letters A to Z equal their capital ASCII codes, so "Y" becomes
        // Key_Y.
        case Way::Key: QTest::keyClick(&box, static_cast<Qt::Key>(r.what[0])); break;
        case Way::Escape:
          QTest::keyClick(&box, Qt::Key_Escape);
          stillOpenAfterEscape = box.isVisible();
          if (stillOpenAfterEscape && r.what[0] != '\0') {
            if (QPushButton* b = ButtonNamed(box, r.what)) b->click();
          }
          break;
      }
      // Whatever happened, the box must not stay open and hang the test.
      QTimer::singleShot(5000, &box, [&box] { box.done(0); });
    });
    forms::QtMessageBoxService service;
    EXPECT_EQ(service.Show("text", r.flags), r.answer);
    EXPECT_EQ(icon, r.icon);
    EXPECT_EQ(buttons, r.buttons);
    EXPECT_EQ(stillOpenAfterEscape, r.way == Way::Escape && r.flags == 4);
  }
}

TEST(QtMessageBox, ShowsPlainTextWithOneBreakPerLineBreakAndTheProgramsName) {
  QString text, title;
  Qt::TextFormat format = Qt::AutoText;
  WhenShown([&](QMessageBox& box) {
    text = box.text();
    title = box.windowTitle();
    format = box.textFormat();
    box.buttons().front()->click();
  });
  forms::QtMessageBoxService service;
  // The leading blanks must stay and the tags must show as written. Each LF CR pair becomes one
  // break, so the two pairs in a row leave one empty line.
  service.Show("   ROVANTIS <b>β</b>\n\rline 2\n\r\n\rlast", 64);
  EXPECT_EQ(text.toStdString(), "   ROVANTIS <b>β</b>\nline 2\n\nlast");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(title.toStdString(), "ROVANTIS");
}

}  // namespace
