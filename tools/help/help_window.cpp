/*
 * Builds the window that shows a parsed help book: contents, index and search in tabs beside one
 * page view. Choosing an entry in a tab or clicking a link leads to ShowTopic, which checks the
 * id, records it in the history and passes it to Display; back and forward call Display directly.
 * Display renders the topic, selects its contents item and refreshes the two history actions. List
 * and tree items carry only topic ids, looked up again in the book the window owns.
 */
#include "tools/help/help_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace help {

namespace {

// The item data slot that holds a topic's id in the contents, index and search views; the handlers
// read it back from there, so filling and reading must use the same role.
constexpr int kTopicRole = Qt::UserRole;

// An item made whole before it joins its list: a change to an item in a list
// makes the list look for it among all its items.
QListWidgetItem* ListItem(const QString& text, const QString& topicId) {
  // Made without a parent, so it belongs to no list until the caller's addItem takes ownership.
  auto* item = new QListWidgetItem(text);
  item->setData(kTopicRole, topicId);
  return item;
}

}  // namespace

// The text browser asks here for whatever a page names, and an empty variant gives it nothing to
// show. Navigation through setSource would come here too and find no page, which is why Display
// hands over its text with setHtml.
QVariant PageView::loadResource(int, const QUrl&) { return QVariant(); }

// Each side is capped on its own. With 1024 x 600 available, the width is min(900, 921) = 900 and
// the height min(640, 540) = 540. Multiplying before dividing keeps the integer arithmetic from
// losing more than the last fraction.
QRect WindowPlace(const QRect& available) {
  constexpr int kWidth = 900;
  constexpr int kHeight = 640;
  // A tenth of the screen is left for the frame and title the window
  // manager adds around the client area.
  const QSize size(std::min(kWidth, available.width() * 9 / 10), std::min(kHeight, available.height() * 9 / 10));
  QRect placed(QPoint(), size);
  placed.moveCenter(available.center());
  return placed;
}

// The order matters. MakeActions must come before ShowTopic, whose path ends in UpdateActions and
// uses both history actions; FillContents must too, so that the first topic finds its tree item.
// FillIndex reads index_, whose entries point into book_.topics, so that vector must not change
// while they are in use. The book needs at least one topic, as front() is taken unchecked.
HelpWindow::HelpWindow(HelpBook book, QWidget* parent)
    : QMainWindow(parent),
      book_(std::move(book)),
      page_(new PageView),
      contents_(new QTreeWidget),
      indexFilter_(new QLineEdit),
      indexList_(new QListWidget),
      searchEdit_(new QLineEdit),
      searchList_(new QListWidget) {
  ConnectPage();
  ConnectContents();
  QWidget* indexPane = MakeIndexPane();
  QWidget* searchPane = MakeSearchPane();
  QTabWidget* tabs = LayOut(indexPane, searchPane);
  MakeActions(tabs, searchPane);

  FillContents();
  index_ = IndexEntries(book_);
  FillIndex(QString());
  ShowTopic(book_.topics.front().id);
}

// Links in the page open topics; a hovered link names its topic below.
void HelpWindow::ConnectPage() {
  // Stops the browser from navigating by itself; anchorClicked is still emitted, and FollowLink
  // decides what happens.
  page_->setOpenLinks(false);
  page_->setOpenExternalLinks(false);
  connect(page_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  connect(page_, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& link) {
    // The signal also comes with an empty URL when the pointer leaves a link; that yields no id,
    // so the message is cleared.
    const QString id = TopicOfLink(link);
    const Topic* topic = id.isEmpty() ? nullptr : book_.Find(id);
    if (topic)
      statusBar()->showMessage(topic->title);
    else
      statusBar()->clearMessage();
  });
}

void HelpWindow::ConnectContents() {
  contents_->setHeaderHidden(true);
  // One line per topic: the view then finds a row without measuring all above it.
  contents_->setUniformRowHeights(true);
  // Activation covers the keyboard, itemClicked a single click. Neither signal is emitted by
  // setCurrentItem, so Display can move the selection without calling ShowTopic again; a handler
  // on the current item changing would loop back and disturb the history.
  connect(contents_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { ShowTopic(item->data(0, kTopicRole).toString()); });
  connect(contents_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ShowTopic(item->data(0, kTopicRole).toString()); });
}

// The keyword filter above the index list.
QWidget* HelpWindow::MakeIndexPane() {
  auto* indexPane = new QWidget;
  auto* indexLayout = new QVBoxLayout(indexPane);
  indexFilter_->setPlaceholderText(QCoreApplication::translate("Help", "キーワードを入力"));
  indexLayout->addWidget(indexFilter_);
  indexLayout->addWidget(indexList_);
  indexList_->setUniformItemSizes(true);
  // The new text arrives as the filter, so the list is rebuilt at each edit.
  connect(indexFilter_, &QLineEdit::textChanged, this, &HelpWindow::FillIndex);
  const auto openListed = [this](QListWidgetItem* item) { ShowTopic(item->data(kTopicRole).toString()); };
  connect(indexList_, &QListWidget::itemActivated, this, openListed);
  connect(indexList_, &QListWidget::itemClicked, this, openListed);
  return indexPane;
}

// The search box and button above the topics found; a topic opens at the
// first word searched for.
QWidget* HelpWindow::MakeSearchPane() {
  auto* searchPane = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchPane);
  auto* searchRow = new QHBoxLayout;
  auto* searchButton = new QPushButton(QCoreApplication::translate("Help", "検索(&S)"));
  searchEdit_->setPlaceholderText(QCoreApplication::translate("Help", "語句を入力"));
  searchRow->addWidget(searchEdit_);
  searchRow->addWidget(searchButton);
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(searchList_);
  searchList_->setUniformItemSizes(true);
  connect(searchEdit_, &QLineEdit::returnPressed, this, [this] { RunSearch(searchEdit_->text()); });
  connect(searchButton, &QPushButton::clicked, this, [this] { RunSearch(searchEdit_->text()); });
  const auto openFound = [this](QListWidgetItem* item) {
    // Without a newly shown topic, the find below would move about in the page that was already
    // there.
    if (!ShowTopic(item->data(kTopicRole).toString())) return;
    const QStringList words = searchEdit_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // setHtml has put the cursor at the start, so this finds the first occurrence. A topic may
    // have matched by a keyword its page does not show; then nothing is found and the page stays
    // at its top.
    if (!words.isEmpty()) page_->find(words.front());
  };
  connect(searchList_, &QListWidget::itemActivated, this, openFound);
  connect(searchList_, &QListWidget::itemClicked, this, openFound);
  return searchPane;
}

// Contents, index and search as tabs beside the page.
QTabWidget* HelpWindow::LayOut(QWidget* indexPane, QWidget* searchPane) {
  auto* tabs = new QTabWidget;
  tabs->addTab(contents_, QCoreApplication::translate("Help", "目次(&C)"));
  tabs->addTab(indexPane, QCoreApplication::translate("Help", "索引(&I)"));
  tabs->addTab(searchPane, QCoreApplication::translate("Help", "検索(&N)"));

  auto* splitter = new QSplitter;
  splitter->addWidget(tabs);
  splitter->addWidget(page_);
  // Index 1 is the page: it takes the extra width when the window grows, while the tabs keep
  // theirs.
  splitter->setStretchFactor(1, 1);
  const QRect placed = WindowPlace(screen()->availableGeometry());
  setGeometry(placed);
  // At the full width of 900 this gives 290 to the tabs and 610 to the page; narrower windows keep
  // the proportion.
  splitter->setSizes({placed.width() * 29 / 90, placed.width() * 61 / 90});
  setCentralWidget(splitter);
  return tabs;
}

// The menus and the tool bar: back, forward, contents, find and quit.
void HelpWindow::MakeActions(QTabWidget* tabs, QWidget* searchPane) {
  backAction_ = new QAction(QCoreApplication::translate("Help", "戻る(&B)"), this);
  backAction_->setShortcut(QKeySequence::Back);
  connect(backAction_, &QAction::triggered, this, &HelpWindow::GoBack);
  forwardAction_ = new QAction(QCoreApplication::translate("Help", "進む(&N)"), this);
  forwardAction_->setShortcut(QKeySequence::Forward);
  connect(forwardAction_, &QAction::triggered, this, &HelpWindow::GoForward);
  auto* homeAction = new QAction(QCoreApplication::translate("Help", "目次(&C)"), this);
  homeAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
  connect(homeAction, &QAction::triggered, this, [this] { ShowTopic(book_.topics.front().id); });
  auto* findAction = new QAction(QCoreApplication::translate("Help", "検索(&F)"), this);
  findAction->setShortcut(QKeySequence::Find);
  connect(findAction, &QAction::triggered, this, [this, tabs, searchPane] {
    tabs->setCurrentWidget(searchPane);
    searchEdit_->setFocus();
    // Selects the old query so that typing replaces it.
    searchEdit_->selectAll();
  });
  auto* quitAction = new QAction(QCoreApplication::translate("Help", "終了(&X)"), this);
  quitAction->setShortcut(QKeySequence::Quit);
  connect(quitAction, &QAction::triggered, this, &QWidget::close);

  QMenu* fileMenu = menuBar()->addMenu(QCoreApplication::translate("Help", "ﾌｧｲﾙ(&F)"));
  fileMenu->addAction(quitAction);
  QMenu* goMenu = menuBar()->addMenu(QCoreApplication::translate("Help", "移動(&G)"));
  // The same action objects go into the menu and the tool bar, so one setEnabled in UpdateActions
  // changes both.
  goMenu->addAction(backAction_);
  goMenu->addAction(forwardAction_);
  goMenu->addAction(homeAction);
  goMenu->addSeparator();
  goMenu->addAction(findAction);
  QToolBar* toolbar = addToolBar(QCoreApplication::translate("Help", "移動"));
  toolbar->setMovable(false);
  toolbar->addAction(backAction_);
  toolbar->addAction(forwardAction_);
  toolbar->addAction(homeAction);
}

// The id is checked before Visit, so an unknown one leaves both history and page as they were.
// Visit precedes Display because UpdateActions, called there, reads the new position.
bool HelpWindow::ShowTopic(const QString& id) {
  if (!book_.Find(id)) {
    statusBar()->showMessage(QCoreApplication::translate("Help", "トピック「%1」はありません").arg(id));
    return false;
  }
  history_.Visit(id);
  Display(id);
  return true;
}

// Goes to Display rather than ShowTopic: a Visit here would drop the forward part that GoForward
// needs.
void HelpWindow::GoBack() {
  if (!history_.CanGoBack()) return;
  Display(history_.Back());
}

void HelpWindow::GoForward() {
  if (!history_.CanGoForward()) return;
  Display(history_.Forward());
}

void HelpWindow::RunSearch(const QString& query) {
  searchList_->clear();
  const auto found = Search(book_, query);
  for (const Topic* topic : found) {
    searchList_->addItem(ListItem(topic->title, topic->id));
  }
  statusBar()->showMessage(
      found.empty() ? QCoreApplication::translate("Help", "見つかりませんでした")
                    : QCoreApplication::translate("Help", "%1 件のトピックが見つかりました").arg(found.size()));
}

// Leaves the history alone, so that new visits and moves within the history can share it.
void HelpWindow::Display(const QString& id) {
  const Topic* topic = book_.Find(id);
  if (!topic) return;
  page_->setHtml(RenderTopic(book_, *topic));
  setWindowTitle(QStringLiteral("%1 - %2").arg(book_.title, topic->title));
  const auto item = contentsItems_.find(id);
  if (item != contentsItems_.end()) contents_->setCurrentItem(item->second);
  UpdateActions();
}

void HelpWindow::FollowLink(const QUrl& link) {
  const QString id = TopicOfLink(link);
  if (id.isEmpty()) {
    // Only links between topics are followed; nothing outside the file is opened.
    statusBar()->showMessage(
        QCoreApplication::translate("Help", "このリンクは開けません: %1").arg(link.toDisplayString()));
    return;
  }
  ShowTopic(id);
}

// The tree is built off the view and handed to it at once, its depth bounded
// by ContentsParents; only the top two levels open, so the view lays out no
// more than the contents page and its chapters until the user opens more.
void HelpWindow::FillContents() {
  // Clearing the tree deletes its items, so the pointers kept in contentsItems_ must go with them.
  contents_->clear();
  contentsItems_.clear();
  const std::vector<std::ptrdiff_t> parents = ContentsParents(book_);
  std::vector<QTreeWidgetItem*> items;
  items.reserve(book_.topics.size());
  // Every item exists before any is attached, so a parent may stand later in the file than its
  // child. Items, parents and topics share the same positions.
  for (const Topic& topic : book_.topics) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, topic.title);
    item->setData(0, kTopicRole, topic.id);
    items.push_back(item);
    contentsItems_.emplace(topic.id, item);
  }
  QList<QTreeWidgetItem*> top;
  // With parents {-1, 0, 0, 1}, item 0 goes to the top, 1 and 2 go under it, and 3 goes under 1.
  // addChild passes ownership to the parent item.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (parents[i] < 0)
      top << items[i];
    else
      items[parents[i]]->addChild(items[i]);
  contents_->addTopLevelItems(top);
  // Expansion is a state of the view, so it has no effect until the items have been added to the
  // tree.
  for (QTreeWidgetItem* item : top) {
    item->setExpanded(true);
    for (int child = 0; child < item->childCount(); ++child)
      if (item->child(child)->childCount() > 0) item->child(child)->setExpanded(true);
  }
}

void HelpWindow::FillIndex(const QString& filter) {
  indexList_->clear();
  for (const IndexEntry& entry : index_) {
    // Matches anywhere in the label, so a topic title shown after a keyword counts as well; an
    // empty filter keeps every entry.
    if (!filter.isEmpty() && !entry.label.contains(filter, Qt::CaseInsensitive)) continue;
    indexList_->addItem(ListItem(entry.label, entry.topic->id));
  }
}

void HelpWindow::UpdateActions() {
  backAction_->setEnabled(history_.CanGoBack());
  forwardAction_->setEnabled(history_.CanGoForward());
}

}  // namespace help
