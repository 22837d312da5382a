#pragma once
// Lists with columns (the task, note and recent lists, the exit prompt's
// files): a column as wide as the default cuts a short text while the last
// column takes all the room left. Each column but the last is kept as wide as
// its header and its rows need while the list has room; where it has not, the
// narrow columns stay whole and the wide ones share what is left. The last
// column takes the rest.

class QTreeView;

namespace pellor {

// Fits the columns now and again whenever rows come, go or change, the font
// changes or the list is shown or resized.
void KeepColumnsFitted(QTreeView *list);

// Fits the columns once.
void FitColumns(QTreeView *list);

} // namespace pellor
