#pragma once
// What assistive technology (a screen reader, through Qt's accessibility
// bridge) learns of the run time's own widgets. Labels and frames are drawn
// by widgets Qt knows nothing about; these give them the role of static text
// and grouping, with the shown caption as name (and, for labels, as value),
// and tell the bridge each time a caption changes.

#include <QString>

class QWidget;

namespace forms::detail {

// Installs the interfaces for the run time's widgets; once is enough, more
// calls do nothing.
void InstallAccessibleInterfaces();

// Tells the bridge that the caption of `widget` (a label or a frame) is now
// `shown`: its name and its value changed.
void AnnounceCaptionChange(QWidget* widget, const QString& shown);

// The caption as shown: "&" marks dropped, "&&" shown as "&".
QString WithoutAccessMarks(const QString& caption);

}  // namespace forms::detail
