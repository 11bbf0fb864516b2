// Shows a help file:  rovantis-help [--] FILE [--language ja|en]
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/forms/services/language.h"
#include "tools/help/help_arguments.h"
#include "tools/help/help_book.h"
#include "tools/help/help_window.h"

namespace {

std::vector<std::string_view> Arguments(const QStringList& args, std::vector<std::string>& storage) {
  for (qsizetype i = 1; i < args.size(); ++i) storage.push_back(args[i].toStdString());
  return {storage.begin(), storage.end()};
}

}  // namespace

int main(int argc, char** argv) {
  // --language leaves the arguments first (the monitor passes its own), so
  // that the rest read as ever.
  std::string badLanguage;
  const std::optional<forms::Language> language = forms::LanguageOfRun(argc, argv, &badLanguage);
  // The usage is printed before the window system is reached, so that it
  // works without a display.
  if (help::ParseHelpArguments({argv + 1, argv + argc}).usage) {
    std::fwrite(help::kHelpUsage.data(), 1, help::kHelpUsage.size(), stdout);
    return 0;
  }
  QApplication app(argc, argv);
  // The viewer's own texts from the monitor's catalogue, beside the program
  // as installed.
  QTranslator catalogue;
  if (language && *language != forms::Language::Japanese &&
      catalogue.load(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/rovantis/translations/") +
                     QString::fromStdString(forms::CatalogueFile(*language)))) {
    QCoreApplication::installTranslator(&catalogue);
  }
  const QString caption = QCoreApplication::translate("Help", "ROVANTIS ヘルプ");
  std::vector<std::string> storage;
  help::HelpArguments parsed = help::ParseHelpArguments(Arguments(QApplication::arguments(), storage));
  if (!badLanguage.empty()) parsed.error = badLanguage + ": the language is ja or en";
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "rovantis-help: %s\n", parsed.error.c_str());
    std::fwrite(help::kHelpUsage.data(), 1, help::kHelpUsage.size(), stderr);
    QMessageBox::critical(nullptr, caption,
                          QCoreApplication::translate("Help", "使い方: rovantis-help ヘルプファイル"));
    return 2;
  }
  help::ParseResult loaded = help::LoadHelpFile(help::HelpFilePath(QString::fromStdString(parsed.file)));
  if (!loaded.book) {
    QMessageBox::critical(nullptr, caption, loaded.error);
    return 1;
  }
  help::HelpWindow window(std::move(*loaded.book));
  window.show();
  return QApplication::exec();
}
