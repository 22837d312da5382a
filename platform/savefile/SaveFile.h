#pragma once
// The one writer of whole files: every file the programs replace as a whole
// (documents, autosave copies, settings hives, pane sizes, language files,
// exports) goes through it.
//
// Offers: writing a file's new bytes to a temporary file beside it, checking
// every write and the flush to the disk, and only then renaming it over the
// old file. Any failure (a full disk, a short write, a folder that cannot be
// written) leaves the old file exactly as it was and returns false with the
// reason.
// Does not offer: appending, or writing part of a file in place.

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;

namespace pellor::platform {

// Who may read the file written: as the file it replaces (a new file as the
// user's file-creation mask says), or its owner alone (0600, set before the
// file takes its name, so it is never readable by others for a moment).
enum class FileAccess { AsBefore, OwnerOnly };

// Replaces the whole file atomically; false with the reason when it could not.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                    FileAccess access = FileAccess::AsBefore);

// The same for a file too large to hold as one array: `nextBlock` gives the
// file's bytes a block at a time, and an empty block after the last. When it
// cannot get the next block it sets its argument to the reason: nothing is
// replaced and that reason is the error.
bool WriteWholeFileInBlocks(const QString &path, const std::function<QByteArray(QString *failure)> &nextBlock,
                            QString *error = nullptr, FileAccess access = FileAccess::AsBefore);

// The checked write path under WriteWholeFile: writes every byte to a device
// opened for writing and flushes it, false with the reason at the first
// failure (whether the device was opened buffered or not).
bool WriteAllChecked(QFileDevice &file, const QByteArray &bytes, QString *error = nullptr);

} // namespace pellor::platform
