#pragma once
// The picture key of a file, by its extension: the frame's public FileIcon,
// used by the FTP browser for the rows of its file list.

#include <QString>

namespace pellor {

// Filename: a file name or path. IfWindow does not change the result.
QString FileIcon(const QString &Filename, bool IfWindow = false);

// The theme icon name that shows a picture key. Every key FileIcon gives has
// one; "h" (C headers) shares the picture of "c/c++".
QString fileIconThemeName(const QString &key);

} // namespace pellor
