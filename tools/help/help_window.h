// The help viewer's window: contents, index and search beside the page,
// with back and forward through the topics shown.
#pragma once

#include <QMainWindow>
#include <QTextBrowser>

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

class HelpWindow : public QMainWindow {
 public:
  explicit HelpWindow(HelpBook book, QWidget* parent = nullptr);

  // Shows the topic and records it in the history; false for an unknown id.
  bool showTopic(const QString& id);
  void goBack();
  void goForward();
  void runSearch(const QString& query);

  QString currentTopic() const { return history_.current(); }
  PageView* page() const { return page_; }
  QListWidget* searchResults() const { return searchList_; }

 private:
  void connectPage();
  void connectContents();
  QWidget* makeIndexPane();
  QWidget* makeSearchPane();
  QTabWidget* layOut(QWidget* indexPane, QWidget* searchPane);
  void makeActions(QTabWidget* tabs, QWidget* searchPane);
  void display(const QString& id);
  void followLink(const QUrl& link);
  void fillContents();
  void fillIndex(const QString& filter);
  void updateActions();

  HelpBook book_;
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
