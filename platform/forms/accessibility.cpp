#include "platform/forms/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "platform/forms/widgets.h"

namespace forms::detail {
namespace {

// A label (static text) or a frame (grouping): named by its shown caption
// unless the design gave it a name of its own.
class CaptionAccessible final : public QAccessibleWidget {
 public:
  CaptionAccessible(QWidget* widget, QAccessible::Role role, bool hasValue)
      : QAccessibleWidget(widget, role), hasValue_(hasValue) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return widget()->accessibleName().isEmpty() ? shownCaption() : widget()->accessibleName();
      case QAccessible::Value:
        return hasValue_ ? shownCaption() : QString();
      default:
        return QAccessibleWidget::text(kind);
    }
  }

 private:
  QString shownCaption() const {
    if (const auto* label = dynamic_cast<const LabelWidget*>(widget())) return withoutAccessMarks(label->caption());
    if (const auto* frame = dynamic_cast<const FrameWidget*>(widget())) return withoutAccessMarks(frame->caption());
    return {};
  }

  bool hasValue_;
};

// Our widgets have no meta-object of their own: Qt asks with the class name
// "QWidget", so the object itself tells which one it is.
QAccessibleInterface* captionInterface(const QString&, QObject* object) {
  if (auto* label = dynamic_cast<LabelWidget*>(object)) return new CaptionAccessible(label, QAccessible::StaticText, true);
  if (auto* frame = dynamic_cast<FrameWidget*>(object)) return new CaptionAccessible(frame, QAccessible::Grouping, false);
  return nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(captionInterface);
    return true;
  }();
  (void)installed;
}

void announceCaptionChange(QWidget* widget, const QString& shown) {
  if (!QAccessible::isActive()) return;  // no bridge listens: nothing to build
  QAccessibleEvent named(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  if (dynamic_cast<LabelWidget*>(widget) != nullptr) {
    QAccessibleValueChangeEvent valued(widget, shown);
    QAccessible::updateAccessibility(&valued);
  }
}

QString withoutAccessMarks(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace forms::detail
