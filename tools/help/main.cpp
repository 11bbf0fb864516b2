// Shows a help file:  rovantis-help [--] FILE
#include <QApplication>
#include <QMessageBox>

#include <cstdio>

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
  // The usage is printed before the window system is reached, so that it
  // works without a display.
  if (help::ParseHelpArguments({argv + 1, argv + argc}).usage) {
    std::fwrite(help::kHelpUsage.data(), 1, help::kHelpUsage.size(), stdout);
    return 0;
  }
  QApplication app(argc, argv);
  const QString caption = QStringLiteral("ROVANTIS ヘルプ");
  std::vector<std::string> storage;
  const help::HelpArguments parsed = help::ParseHelpArguments(Arguments(QApplication::arguments(), storage));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "rovantis-help: %s\n", parsed.error.c_str());
    std::fwrite(help::kHelpUsage.data(), 1, help::kHelpUsage.size(), stderr);
    QMessageBox::critical(nullptr, caption, QStringLiteral("使い方: rovantis-help ヘルプファイル"));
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
