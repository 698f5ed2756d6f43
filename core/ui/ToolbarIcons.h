#pragma once
// The pictures of the browsers' toolbars and of the dialogs' help buttons,
// drawn in code on a 32 x 32 grid.

#include <QIcon>

namespace brivna {

enum class ToolbarPicture { New, Edit, Delete, Entries, DetailedReport, SummaryReport, OverTime, Help };

QIcon ToolbarIcon(ToolbarPicture picture);

}  // namespace brivna
