// Shows a help file:  rovantis-help FILE [--language ja|en]
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTranslator>
#include <optional>
#include <string>

#include "platform/forms/services/language.h"
#include "tools/help/help_book.h"
#include "tools/help/help_window.h"

int main(int argc, char** argv) {
  // Taken before Qt sees the arguments, so that FILE stays the only one.
  std::string badOption;
  const forms::Language language = forms::LanguageOfRun(argc, argv, &badOption).value_or(forms::Language::Japanese);
  QApplication app(argc, argv);
  // The viewer's own texts in the language asked for (the monitor passes its
  // own), else the one the environment chooses; the catalogue is the
  // monitor's, beside the program as installed.
  QTranslator catalogue;
  if (language != forms::Language::Japanese &&
      catalogue.load(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/rovantis/translations/") +
                     QString::fromStdString(forms::CatalogueFile(language)))) {
    QCoreApplication::installTranslator(&catalogue);
  }
  const QString caption = QCoreApplication::translate("Help", "ROVANTIS ヘルプ");
  const QStringList args = QApplication::arguments();
  if (args.size() != 2 || !badOption.empty()) {
    QMessageBox::critical(nullptr, caption, QCoreApplication::translate("Help", "使い方: rovantis-help ヘルプファイル"));
    return 2;
  }
  help::ParseResult loaded = help::LoadHelpFile(help::HelpFilePath(args[1]));
  if (!loaded.book) {
    QMessageBox::critical(nullptr, caption, loaded.error);
    return 1;
  }
  help::HelpWindow window(std::move(*loaded.book));
  window.show();
  return QApplication::exec();
}
