#pragma once
// What a user sees as a fault in a shown window: a caption of a label,
// button, check box, option, tool button or frame that its control cuts or
// that a control stacked above it paints over, and a control that lies
// outside its window or outside the control it sits in.

#include <QStringList>

class QWidget;

namespace brivna::test {

// Each fault in the window as it is shown now, as "<object name> "<caption>":
// <what is wrong>"; empty when every caption is whole. Hidden controls, and
// those on pages not shown, are not looked at. The texts are measured in each
// control's own font, inside the room its style leaves for them; a caption
// is covered where a control stacked above it fills its place (a background,
// a base to type on, a button's face) over any of the caption's lines.
QStringList CaptionFaults(const QWidget* window);

}  // namespace brivna::test
