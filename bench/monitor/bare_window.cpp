// The reference for the monitor's memory and start-up figures: a bare Qt 6
// main window of the same size with a menu bar and one label in the Japanese
// font, and nothing else.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("bench bare window"));
  window.setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 13));
  window.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  auto* label = new QLabel(QStringLiteral("受信ﾃﾞｰﾀ 緯度 経度 時間"));
  window.setCentralWidget(label);
  window.resize(505, 273 + window.menuBar()->sizeHint().height());
  window.show();
  return QApplication::exec();
}
