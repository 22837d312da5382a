// Fuzz target: what an FTP server sends - LIST replies and the reply lines of
// the control connection - as the FTP browser reads them. The same bytes are
// read as a listing and as replies; the first line is also a filter pattern.
// Beyond not crashing: no listed name is empty, "." or ".." or holds a line
// break; every name matches itself and "*" as a pattern; a folder read from
// a "257" reply reads back the same when quoted again; a name as a label
// shows holds no control or direction mark.

#include "platform/ftp/FtpListing.h"
#include "platform/text/VisibleText.h"

#include <cstdint>
#include <cstdlib>

using namespace pellor::platform;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QDateTime now(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC);

    const qsizetype lineEnd = bytes.indexOf('\n');
    const QString pattern = QString::fromUtf8(lineEnd < 0 ? bytes : bytes.left(lineEnd));
    for (const FtpEntry &entry : ParseFtpListing(bytes, now)) {
        check(!entry.name.isEmpty() && entry.name != QLatin1String(".") && entry.name != QLatin1String(".."));
        check(!entry.name.contains(u'\n'));
        check(FtpPatternMatches(entry.name, entry.name));
        check(FtpPatternMatches(QStringLiteral("*"), entry.name));
        FtpPatternMatches(pattern, entry.name);
        const QString shown = pellor::VisibleText(entry.name);
        for (const QChar c : shown)
            check(!pellor::IsInvisibleMark(c));
    }

    FtpReplyLines replies;
    for (const QByteArray &line : bytes.split('\n'))
        replies.add(QString::fromUtf8(line));
    for (const QString &reply : std::as_const(replies.replies)) {
        const QString folder = FtpFolderOfReply(reply);
        if (folder.isEmpty())
            continue;
        QString quoted = folder;
        quoted.replace(u'"', QLatin1String("\"\""));
        check(FtpFolderOfReply(QStringLiteral("257 \"") + quoted + QStringLiteral("\" is the current directory"))
              == folder);
    }
    return 0;
}
