#pragma once
// What assistive technology (a screen reader, through Qt's accessibility
// bridge) learns of the run time's own widgets. Labels and frames are drawn
// by widgets Qt knows nothing about; these give them the role of static text
// and grouping, with the shown caption as name (and, for labels, as value),
// and tell the bridge each time a caption changes. Lines and label borders,
// which only draw, are left out of the tree.

#include <QString>

class QWidget;

namespace forms::detail {

// Installs the interfaces for the run time's widgets; once is enough, more
// calls do nothing.
void InstallAccessibleInterfaces();

// `caption` (a label) names `value` (a label or a text box) for a screen
// reader: the value's name is the caption's shown caption, and the two are
// related as Label and Labelled. For the widgets' lifetime.
void LinkCaption(QWidget* value, QWidget* caption);

// Tells the bridge that the caption of `widget` (a label or a frame) is now
// `shown`: its name and its value changed.
void AnnounceCaptionChange(QWidget* widget, const QString& shown);

// The caption as shown: "&" marks dropped, "&&" shown as "&".
QString WithoutAccessMarks(const QString& caption);

// A shown text as it is read out: the degree sign where the design writes
// "ﾟ" after a number, half-width kana and full-width Latin as usual letters.
QString SpokenText(const QString& shown);

}  // namespace forms::detail
