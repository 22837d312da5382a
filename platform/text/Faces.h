#pragma once
// Type faces the windows name by family. Where the desktop lacks the family,
// the font matcher puts a look-alike of its kind in its place, and for a
// handwriting face that is a script face too thin and small to read: such a
// face is better shown in the desktop's general face at the same size.

#include <QFont>
#include <QString>

namespace pellor {

// `family` at `points` where it is installed; the general face at `points` otherwise.
QFont InstalledFaceOrGeneral(const QString &family, double points);

} // namespace pellor
