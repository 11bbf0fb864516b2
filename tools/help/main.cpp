// Shows a help file:  rovantis-help FILE
#include <QApplication>
#include <QMessageBox>

#include "tools/help/help_book.h"
#include "tools/help/help_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString caption = QStringLiteral("ROVANTIS ヘルプ");
  const QStringList args = QApplication::arguments();
  // The program's own name counts as the first argument, so exactly one file gives a size of 2.
  if (args.size() != 2) {
    QMessageBox::critical(nullptr, caption, QStringLiteral("使い方: rovantis-help ヘルプファイル"));
    return 2;
  }
  help::ParseResult loaded = help::LoadHelpFile(help::HelpFilePath(args[1]));
  if (!loaded.book) {
    QMessageBox::critical(nullptr, caption, loaded.error);
    return 1;
  }
  // The window is declared after app, so it is destroyed first, as Qt requires of widgets.
  help::HelpWindow window(std::move(*loaded.book));
  window.show();
  return QApplication::exec();
}
