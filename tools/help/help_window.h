// The help viewer's window: contents, index and search beside the page,
// with back and forward through the topics shown.
#pragma once

#include <QMainWindow>
#include <QTextBrowser>

#include <unordered_map>
#include <vector>

#include "tools/help/help_book.h"

class QAction;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace help {

// A page view that loads nothing on its own: no pictures, style sheets or
// files named in a page.
class PageView : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override;
};

// Where the window opens on a screen whose free area is `available`: its
// usual size where that fits, smaller where it does not, in the middle.
QRect WindowPlace(const QRect& available);

class HelpWindow : public QMainWindow {
 public:
  explicit HelpWindow(HelpBook book, QWidget* parent = nullptr);

  // Shows the topic and records it in the history; false for an unknown id.
  bool ShowTopic(const QString& id);
  void GoBack();
  void GoForward();
  void RunSearch(const QString& query);

  QString CurrentTopic() const { return history_.Current(); }
  PageView* Page() const { return page_; }
  QListWidget* SearchResults() const { return searchList_; }
  QListWidget* IndexList() const { return indexList_; }

 private:
  void ConnectPage();
  void ConnectContents();
  QWidget* MakeIndexPane();
  QWidget* MakeSearchPane();
  QTabWidget* LayOut(QWidget* indexPane, QWidget* searchPane);
  void MakeActions(QTabWidget* tabs, QWidget* searchPane);
  void Display(const QString& id);
  void FollowLink(const QUrl& link);
  void FillContents();
  void FillIndex(const QString& filter);
  void UpdateActions();

  HelpBook book_;
  std::vector<IndexEntry> index_;
  std::unordered_map<QString, QTreeWidgetItem*> contentsItems_;
  History history_;
  PageView* page_;
  QTreeWidget* contents_;
  QLineEdit* indexFilter_;
  QListWidget* indexList_;
  QLineEdit* searchEdit_;
  QListWidget* searchList_;
  QAction* backAction_;
  QAction* forwardAction_;
};

}  // namespace help
