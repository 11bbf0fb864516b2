#include "platform/forms/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMultiHash>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <typeinfo>

#include "platform/forms/widgets.h"

namespace forms::detail {
namespace {

// The caption label of each value, and the values of each caption label
// (a row caption of the satellite window names a value in four frames).
QHash<const QWidget*, QPointer<QWidget>>& CaptionOf() {
  static QHash<const QWidget*, QPointer<QWidget>> links;
  return links;
}
QMultiHash<const QWidget*, QPointer<QWidget>>& ValueOf() {
  static QMultiHash<const QWidget*, QPointer<QWidget>> links;
  return links;
}

QString ShownCaption(const QWidget* w) {
  if (const auto* label = dynamic_cast<const LabelWidget*>(w)) return WithoutAccessMarks(label->Caption());
  if (const auto* frame = dynamic_cast<const FrameWidget*>(w)) return WithoutAccessMarks(frame->Caption());
  return {};
}

// Lines and label borders only draw: they are no part of what is read out.
bool IsDecoration(const QWidget* w) {
  if (dynamic_cast<const LineWidget*>(w) != nullptr) return true;
  if (dynamic_cast<const LabelWidget*>(w) != nullptr || dynamic_cast<const FrameWidget*>(w) != nullptr) return false;
  return w->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// A container's children as a screen reader meets them: decoration left out.
QList<QWidget*> ReadChildren(const QWidget* container) {
  QList<QWidget*> children;
  for (QObject* o : container->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w != nullptr && !w->isWindow() && !IsDecoration(w)) children.append(w);
  }
  return children;
}

// The children of a window's client area or a frame, without decoration.
class ContainerAccessible : public QAccessibleWidget {
 public:
  ContainerAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  int childCount() const override { return static_cast<int>(ReadChildren(widget()).size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = ReadChildren(widget());
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(ReadChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
  }
};

// A label (static text) or a frame (grouping): named by the caption label
// linked to it, else by its shown caption, unless the design gave it a name
// of its own.
class CaptionAccessible final : public ContainerAccessible, public QAccessibleTextInterface {
 public:
  CaptionAccessible(QWidget* widget, QAccessible::Role role, bool hasValue)
      : ContainerAccessible(widget, role), hasValue_(hasValue) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name: {
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        const QPointer<QWidget> caption = CaptionOf().value(widget());
        return SpokenText(ShownCaption(caption ? caption.data() : widget()));
      }
      case QAccessible::Value: return Heard();
      default: return QAccessibleWidget::text(kind);
    }
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
    const auto add = [&](const QList<QPointer<QWidget>>& others, QAccessible::Relation relation) {
      if (!(match & relation)) return;
      for (const QPointer<QWidget>& other : others) {
        if (!other) continue;
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(other.data())) found.append({a, relation});
      }
    };
    // Qt's pairs name what the other one is to this one: a value's caption
    // is its Label, a caption's value is Labelled by it.
    add({CaptionOf().value(widget())}, QAccessible::Label);
    add(ValueOf().values(widget()), QAccessible::Labelled);
    return found;
  }

  // A label's text also as text: screen readers on AT-SPI read a label's
  // content there, its name being the caption.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && hasValue_) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString heard = Heard();
    if (endOffset < 0 || endOffset > heard.size()) endOffset = static_cast<int>(heard.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return heard.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Heard().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  QString Heard() const {
    if (!hasValue_) return {};
    if (const auto* label = dynamic_cast<const LabelWidget*>(widget())) return SpokenText(label->AccessibleValue());
    return SpokenText(ShownCaption(widget()));
  }

  bool hasValue_;
};

// Our widgets have no meta-object of their own: Qt asks with the class name
// "QWidget", so the object itself tells which one it is.
QAccessibleInterface* CaptionInterface(const QString&, QObject* object) {
  if (auto* label = dynamic_cast<LabelWidget*>(object))
    return new CaptionAccessible(label, QAccessible::StaticText, true);
  if (auto* frame = dynamic_cast<FrameWidget*>(object))
    return new CaptionAccessible(frame, QAccessible::Grouping, false);
  // Qt's own interface, reading the box's document. The program's own
  // relations ask for interfaces too; only a reader that is there makes
  // the box keep its document in step.
  if (auto* box = dynamic_cast<TextBoxWidget*>(object)) {
    if (QAccessible::isActive()) box->KeepDocumentForReaders();
    return nullptr;
  }
  // A window's client area: a plain widget right below the window.
  auto* w = qobject_cast<QWidget*>(object);
  if (w != nullptr && typeid(*w) == typeid(QWidget) && w->parentWidget() != nullptr && w->parentWidget()->isWindow())
    return new ContainerAccessible(w, QAccessible::Client);
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool kInstalled = [] {
    QAccessible::installFactory(CaptionInterface);
    return true;
  }();
  (void)kInstalled;
}

void LinkCaption(QWidget* value, QWidget* caption) {
  CaptionOf()[value] = caption;
  ValueOf().insert(caption, value);
  QObject::connect(value, &QObject::destroyed, [value] { CaptionOf().remove(value); });
  QObject::connect(caption, &QObject::destroyed, [caption] { ValueOf().remove(caption); });
  // Widgets with Qt's own interfaces (text boxes) take the name itself.
  if (dynamic_cast<LabelWidget*>(value) == nullptr && value->accessibleName().isEmpty())
    value->setAccessibleName(SpokenText(ShownCaption(caption)));
}

void AnnounceCaptionChange(QWidget* widget, const QString& shown) {
  if (!QAccessible::isActive()) return;  // no bridge listens: nothing to build
  QAccessibleEvent named(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  if (dynamic_cast<LabelWidget*>(widget) != nullptr) {
    QAccessibleValueChangeEvent valued(widget, SpokenText(shown));
    QAccessible::updateAccessibility(&valued);
    // The values it names are called by this caption.
    for (const QPointer<QWidget>& value : ValueOf().values(widget)) {
      if (!value) continue;
      QAccessibleEvent renamed(value.data(), QAccessible::NameChanged);
      QAccessible::updateAccessibility(&renamed);
    }
  }
}

QString WithoutAccessMarks(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

QString SpokenText(const QString& shown) {
  // The design's degree sign is the half-width semi-voiced mark after a
  // number; elsewhere that mark belongs to the kana before it.
  QString text = shown;
  for (qsizetype i = 1; i < text.size(); ++i) {
    if (text[i] == QChar(0xFF9F) && text[i - 1].isDigit()) text[i] = QChar(0x00B0);
  }
  // Half-width kana and full-width Latin as a reader's dictionary has them.
  return text.normalized(QString::NormalizationForm_KC);
}

}  // namespace forms::detail
