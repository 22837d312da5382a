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
//
// Pictures a start is going to show may be read ahead on a thread of their
// own; a picture read ahead is handed out once, and only while its file has
// not changed since. Where the start is going to read pictures the usual way
// after all, the plug-ins may be loaded ahead on a thread.

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace pellor {

QPixmap readPictureFile(const QString &path);

// Starts reading these files on a thread; returns at once. The next
// readPictureFile (or prefetch) waits for it to end.
void prefetchPictureFiles(const QStringList &paths);

// Starts loading the image reader's format plug-ins on a thread; returns at
// once. For a start that is about to read pictures the usual way, as the
// style reads its standard pictures: the reader then finds them loaded.
void loadImageFormatsAhead();

} // namespace pellor
