#pragma once
// Opening a file that is read as a whole (a document, a binary file): only a
// regular file, or a link to one, is read. A folder, a named pipe, a device
// or a socket is refused at once with a reason that says what it is, and is
// never read: a pipe's reader waits for a writer, and a device may never end.
// The check is made on the opened handle as well, so a pipe put in the
// file's place between the check and the read is refused the same way.

#include <QString>

class QFile;

namespace pellor::platform {

// Empty when `path` is a regular file (or a link to one) or nothing at all;
// otherwise what stands there: "a folder", "a named pipe", "a device",
// "a socket" or "not a regular file". Never opens the path.
QString SpecialFileKind(const QString &path);

// The reason shown for such a path: "It is a named pipe, not a file."
QString NotARegularFileReason(const QString &kind);

// Opens `file` (its name set) for reading when it is a regular file; false
// with the reason otherwise, without waiting on a pipe or device.
bool OpenRegularFileForReading(QFile &file, QString *error = nullptr);

} // namespace pellor::platform
