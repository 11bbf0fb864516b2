#include "tools/help/help_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace help {

namespace {

constexpr int kTopicRole = Qt::UserRole;

}  // namespace

QVariant PageView::loadResource(int, const QUrl&) { return QVariant(); }

HelpWindow::HelpWindow(HelpBook book, QWidget* parent)
    : QMainWindow(parent),
      book_(std::move(book)),
      page_(new PageView),
      contents_(new QTreeWidget),
      indexFilter_(new QLineEdit),
      indexList_(new QListWidget),
      searchEdit_(new QLineEdit),
      searchList_(new QListWidget) {
  connectPage();
  connectContents();
  QWidget* indexPane = makeIndexPane();
  QWidget* searchPane = makeSearchPane();
  QTabWidget* tabs = layOut(indexPane, searchPane);
  makeActions(tabs, searchPane);

  fillContents();
  fillIndex(QString());
  resize(900, 640);
  showTopic(book_.topics.front().id);
}

// Links in the page open topics; a hovered link names its topic below.
void HelpWindow::connectPage() {
  page_->setOpenLinks(false);
  page_->setOpenExternalLinks(false);
  connect(page_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
  connect(page_, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& link) {
    const QString id = topicOfLink(link);
    const Topic* topic = id.isEmpty() ? nullptr : book_.find(id);
    if (topic)
      statusBar()->showMessage(topic->title);
    else
      statusBar()->clearMessage();
  });
}

void HelpWindow::connectContents() {
  contents_->setHeaderHidden(true);
  connect(contents_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { showTopic(item->data(0, kTopicRole).toString()); });
  connect(contents_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { showTopic(item->data(0, kTopicRole).toString()); });
}

// The keyword filter above the index list.
QWidget* HelpWindow::makeIndexPane() {
  auto* indexPane = new QWidget;
  auto* indexLayout = new QVBoxLayout(indexPane);
  indexFilter_->setPlaceholderText(QStringLiteral("キーワードを入力"));
  indexLayout->addWidget(indexFilter_);
  indexLayout->addWidget(indexList_);
  connect(indexFilter_, &QLineEdit::textChanged, this, &HelpWindow::fillIndex);
  const auto openListed = [this](QListWidgetItem* item) { showTopic(item->data(kTopicRole).toString()); };
  connect(indexList_, &QListWidget::itemActivated, this, openListed);
  connect(indexList_, &QListWidget::itemClicked, this, openListed);
  return indexPane;
}

// The search box and button above the topics found; a topic opens at the
// first word searched for.
QWidget* HelpWindow::makeSearchPane() {
  auto* searchPane = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchPane);
  auto* searchRow = new QHBoxLayout;
  auto* searchButton = new QPushButton(QStringLiteral("検索(&S)"));
  searchEdit_->setPlaceholderText(QStringLiteral("語句を入力"));
  searchRow->addWidget(searchEdit_);
  searchRow->addWidget(searchButton);
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(searchList_);
  connect(searchEdit_, &QLineEdit::returnPressed, this, [this] { runSearch(searchEdit_->text()); });
  connect(searchButton, &QPushButton::clicked, this, [this] { runSearch(searchEdit_->text()); });
  const auto openFound = [this](QListWidgetItem* item) {
    if (!showTopic(item->data(kTopicRole).toString())) return;
    const QStringList words = searchEdit_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty()) page_->find(words.front());
  };
  connect(searchList_, &QListWidget::itemActivated, this, openFound);
  connect(searchList_, &QListWidget::itemClicked, this, openFound);
  return searchPane;
}

// Contents, index and search as tabs beside the page.
QTabWidget* HelpWindow::layOut(QWidget* indexPane, QWidget* searchPane) {
  auto* tabs = new QTabWidget;
  tabs->addTab(contents_, QStringLiteral("目次(&C)"));
  tabs->addTab(indexPane, QStringLiteral("索引(&I)"));
  tabs->addTab(searchPane, QStringLiteral("検索(&F)"));

  auto* splitter = new QSplitter;
  splitter->addWidget(tabs);
  splitter->addWidget(page_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({290, 610});
  setCentralWidget(splitter);
  return tabs;
}

// The menus and the tool bar: back, forward, contents, find and quit.
void HelpWindow::makeActions(QTabWidget* tabs, QWidget* searchPane) {
  backAction_ = new QAction(QStringLiteral("戻る(&B)"), this);
  backAction_->setShortcut(QKeySequence::Back);
  connect(backAction_, &QAction::triggered, this, &HelpWindow::goBack);
  forwardAction_ = new QAction(QStringLiteral("進む(&N)"), this);
  forwardAction_->setShortcut(QKeySequence::Forward);
  connect(forwardAction_, &QAction::triggered, this, &HelpWindow::goForward);
  auto* homeAction = new QAction(QStringLiteral("目次(&C)"), this);
  homeAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
  connect(homeAction, &QAction::triggered, this, [this] { showTopic(book_.topics.front().id); });
  auto* findAction = new QAction(QStringLiteral("検索(&F)"), this);
  findAction->setShortcut(QKeySequence::Find);
  connect(findAction, &QAction::triggered, this, [this, tabs, searchPane] {
    tabs->setCurrentWidget(searchPane);
    searchEdit_->setFocus();
    searchEdit_->selectAll();
  });
  auto* quitAction = new QAction(QStringLiteral("終了(&X)"), this);
  quitAction->setShortcut(QKeySequence::Quit);
  connect(quitAction, &QAction::triggered, this, &QWidget::close);

  QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  fileMenu->addAction(quitAction);
  QMenu* goMenu = menuBar()->addMenu(QStringLiteral("移動(&G)"));
  goMenu->addAction(backAction_);
  goMenu->addAction(forwardAction_);
  goMenu->addAction(homeAction);
  goMenu->addSeparator();
  goMenu->addAction(findAction);
  QToolBar* toolbar = addToolBar(QStringLiteral("移動"));
  toolbar->setMovable(false);
  toolbar->addAction(backAction_);
  toolbar->addAction(forwardAction_);
  toolbar->addAction(homeAction);
}

bool HelpWindow::showTopic(const QString& id) {
  if (!book_.find(id)) {
    statusBar()->showMessage(QStringLiteral("トピック「%1」はありません").arg(id));
    return false;
  }
  history_.visit(id);
  display(id);
  return true;
}

void HelpWindow::goBack() {
  if (!history_.canGoBack()) return;
  display(history_.back());
}

void HelpWindow::goForward() {
  if (!history_.canGoForward()) return;
  display(history_.forward());
}

void HelpWindow::runSearch(const QString& query) {
  searchList_->clear();
  const auto found = search(book_, query);
  for (const Topic* topic : found) {
    auto* item = new QListWidgetItem(topic->title, searchList_);
    item->setData(kTopicRole, topic->id);
  }
  statusBar()->showMessage(found.empty() ? QStringLiteral("見つかりませんでした")
                                         : QStringLiteral("%1 件のトピックが見つかりました").arg(found.size()));
}

void HelpWindow::display(const QString& id) {
  const Topic* topic = book_.find(id);
  if (!topic) return;
  page_->setHtml(renderTopic(book_, *topic));
  setWindowTitle(QStringLiteral("%1 - %2").arg(book_.title, topic->title));
  const auto items = contents_->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
  for (QTreeWidgetItem* item : items)
    if (item->data(0, kTopicRole).toString() == id) {
      contents_->setCurrentItem(item);
      break;
    }
  updateActions();
}

void HelpWindow::followLink(const QUrl& link) {
  const QString id = topicOfLink(link);
  if (id.isEmpty()) {
    // Only links between topics are followed; nothing outside the file is opened.
    statusBar()->showMessage(QStringLiteral("このリンクは開けません: %1").arg(link.toDisplayString()));
    return;
  }
  showTopic(id);
}

void HelpWindow::fillContents() {
  contents_->clear();
  // Items first, then each under its parent, so that siblings keep the
  // file's order wherever their parent is written.
  std::map<QString, QTreeWidgetItem*> items;
  for (const Topic& topic : book_.topics) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, topic.title);
    item->setData(0, kTopicRole, topic.id);
    items[topic.id] = item;
  }
  for (const Topic& topic : book_.topics) {
    QTreeWidgetItem* item = items[topic.id];
    const auto parent = items.find(topic.parent);
    if (parent != items.end())
      parent->second->addChild(item);
    else
      contents_->addTopLevelItem(item);
  }
  contents_->expandAll();
}

void HelpWindow::fillIndex(const QString& filter) {
  indexList_->clear();
  for (const IndexEntry& entry : indexEntries(book_)) {
    if (!filter.isEmpty() && !entry.keyword.contains(filter, Qt::CaseInsensitive)) continue;
    auto* item = new QListWidgetItem(entry.keyword, indexList_);
    item->setData(kTopicRole, entry.topic->id);
  }
}

void HelpWindow::updateActions() {
  backAction_->setEnabled(history_.canGoBack());
  forwardAction_->setEnabled(history_.canGoForward());
}

}  // namespace help
