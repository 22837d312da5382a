#pragma once
// Reading a picture file without waking every image format plug-in.
//
// Asked for a file without a format, the image reader makes an instance of
// every format plug-in to ask whether it knows the name's suffix, before it
// tries its own formats; the first picture read that way costs the start
// several plug-ins and their libraries. A file is read here in the format
// its suffix names first, which reaches a built-in format or that one
// plug-in alone, and the usual way only when that fails (a picture whose
// suffix does not say what it holds).

#include <QPixmap>
#include <QString>

namespace pellor {

QPixmap readPictureFile(const QString &path);

} // namespace pellor
