#include "platform/forms/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMultiHash>
#include <QPointer>
#include <QWidget>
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
class CaptionAccessible final : public ContainerAccessible {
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
      case QAccessible::Value:
        if (!hasValue_) return {};
        if (const auto* label = dynamic_cast<const LabelWidget*>(widget())) return SpokenText(label->AccessibleValue());
        return SpokenText(ShownCaption(widget()));
      default:
        return QAccessibleWidget::text(kind);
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
    add({CaptionOf().value(widget())}, QAccessible::Labelled);
    add(ValueOf().values(widget()), QAccessible::Label);
    return found;
  }

 private:
  bool hasValue_;
};

// Our widgets have no meta-object of their own: Qt asks with the class name
// "QWidget", so the object itself tells which one it is.
QAccessibleInterface* CaptionInterface(const QString&, QObject* object) {
  if (auto* label = dynamic_cast<LabelWidget*>(object)) return new CaptionAccessible(label, QAccessible::StaticText, true);
  if (auto* frame = dynamic_cast<FrameWidget*>(object)) return new CaptionAccessible(frame, QAccessible::Grouping, false);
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
