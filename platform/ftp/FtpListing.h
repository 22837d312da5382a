#pragma once
// What an FTP server's LIST reply says about each entry: UNIX-style lines
// ("drwxr-xr-x 2 user group 4096 Dec 17 19:00 name") and Windows-style ones
// ("12-17-26  07:00PM  <DIR>  name"). Lines of neither form ("total 12"),
// and the "." and ".." entries, are skipped. A symbolic link is listed by
// its own name and counts as a file. Also the reply lines of the control
// connection, and the folder a "257" reply names.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace pellor::platform {

struct FtpEntry
{
    QString name;
    qint64 size = 0;
    QDateTime created;   // LIST gives one time: both are the last change
    QDateTime modified;  // in local time
    bool folder = false;
};

// `now` decides the year of UNIX dates given without one (a date more than a
// day ahead of it belongs to the year before).
std::vector<FtpEntry> ParseFtpListing(const QByteArray &listing, const QDateTime &now = QDateTime::currentDateTimeUtc());

// The server's reply lines, grouped into whole replies: a "230-" line opens
// a reply that the next line of the same code with a blank ("230 ") ends.
struct FtpReplyLines
{
    QStringList replies; // the whole replies, lines joined by "\n"
    QString open;        // a reply still open
    bool multi = false;  // whether one is open
    void add(const QString &line);
};

// The folder of a "257" reply: between the first quote and its partner,
// doubled quotes standing for one. Empty when the reply names none.
QString FtpFolderOfReply(const QString &reply);

// A search pattern as the FTP browser's filter uses it: "*" any run of
// characters, "?" one; "*.*" matches every name, dotted or not; letter case
// counts. An empty pattern matches everything.
bool FtpPatternMatches(const QString &pattern, const QString &name);

} // namespace pellor::platform
