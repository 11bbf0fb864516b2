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
        return widget()->accessibleName().isEmpty() ? ShownCaption() : widget()->accessibleName();
      case QAccessible::Value:
        if (!hasValue_) return {};
        if (const auto* label = dynamic_cast<const LabelWidget*>(widget())) return label->AccessibleValue();
        return ShownCaption();
      default:
        return QAccessibleWidget::text(kind);
    }
  }

 private:
  QString ShownCaption() const {
    if (const auto* label = dynamic_cast<const LabelWidget*>(widget())) return WithoutAccessMarks(label->Caption());
    if (const auto* frame = dynamic_cast<const FrameWidget*>(widget())) return WithoutAccessMarks(frame->Caption());
    return {};
  }

  bool hasValue_;
};

// Our widgets have no meta-object of their own: Qt asks with the class name
// "QWidget", so the object itself tells which one it is.
QAccessibleInterface* CaptionInterface(const QString&, QObject* object) {
  if (auto* label = dynamic_cast<LabelWidget*>(object)) return new CaptionAccessible(label, QAccessible::StaticText, true);
  if (auto* frame = dynamic_cast<FrameWidget*>(object)) return new CaptionAccessible(frame, QAccessible::Grouping, false);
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

void AnnounceCaptionChange(QWidget* widget, const QString& shown) {
  if (!QAccessible::isActive()) return;  // no bridge listens: nothing to build
  QAccessibleEvent named(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  if (dynamic_cast<LabelWidget*>(widget) != nullptr) {
    QAccessibleValueChangeEvent valued(widget, shown);
    QAccessible::updateAccessibility(&valued);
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

}  // namespace forms::detail
