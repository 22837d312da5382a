// The FTP session against a real server, and the reading of LIST replies.

#include "platform/ftp/FtpListing.h"
#include "platform/ftp/FtpSession.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pellor::platform;
using pellor::test::FtpServer;

TEST(FtpListing, UnixAndWindowsLines)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Case
    {
        const char *line;
        const char *name;
        qint64 size;
        bool folder;
        QDate date;
    } cases[] = {
        {"drwxr-xr-x   2 user group     4096 Feb 10 09:30 docs", "docs", 4096, true, {2026, 2, 10}},
        {"-rw-r--r--   1 user group     1234 Dec 17  2024 a b.txt", "a b.txt", 1234, false, {2024, 12, 17}},
        // Only an owner column; a date ahead of now belongs to last year.
        {"-rw-r--r-- 1 owner 99 Dec 24 10:00 late.htm", "late.htm", 99, false, {2025, 12, 24}},
        {"lrwxrwxrwx 1 u g 7 Jan  5 01:02 link -> target", "link", 7, false, {2026, 1, 5}},
        // A folder that is also read-only is still a folder.
        {"dr-xr-xr-x 2 u g 0 Jan 05 01:02 locked", "locked", 0, true, {2026, 1, 5}},
        {"-rw-r--r-- 1 u g 5000000000 Jan  5 2020 big.iso", "big.iso", 5000000000LL, false, {2020, 1, 5}},
        {"12-17-26  07:00PM       <DIR>          web site", "web site", 0, true, {2026, 12, 17}},
        {"01-02-99  11:15AM                 2048 old.asp", "old.asp", 2048, false, {1999, 1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<FtpEntry> entries = ParseFtpListing(QByteArray(c.line) + "\r\n", now);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, QString::fromUtf8(c.name));
        EXPECT_EQ(entries[0].size, c.size);
        EXPECT_EQ(entries[0].folder, c.folder);
        EXPECT_EQ(entries[0].modified.toUTC().date(), c.date);
        EXPECT_EQ(entries[0].created, entries[0].modified);
    }
    // What is no entry is skipped.
    EXPECT_TRUE(ParseFtpListing("total 12\r\ndrwxr-xr-x 2 u g 0 Jan 5 01:02 .\r\n"
                                "drwxr-xr-x 2 u g 0 Jan 5 01:02 ..\r\ngarbage\r\n", now).empty());
}

TEST(FtpListing, FilterPatterns)
{
    struct Case
    {
        const char *pattern;
        const char *name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true}, {"", "x", true},          {"*.htm", "index.htm", true},
        {"*.htm", "index.html", false}, {"*.htm", "docs", false}, {"a?c*", "abcdef", true},
        {"a?c*", "ac", false},  {"*.HTM", "a.htm", false}, {"x*y*z", "x1y2z", true},
        // Names that hold the wildcards themselves.
        {"*.t*", "a.t*b", true}, {"*.t*", "a.t*", true},  {"a*b", "a*b", true},
        {"*x", "x*x", true},     {"*.t*", "a.b*", false}, {"a?", "a*", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FtpPatternMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

namespace {

class FtpSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start(pellor::test::TestEnvironment::instance()->makeDir("served")));
        site.host = "127.0.0.1";
        site.port = server.port();
        site.user = FtpServer::User;
        site.password = FtpServer::Password;
        site.agent = "web";
    }
    FtpServer server;
    FtpSite site;
};

} // namespace

TEST_F(FtpSessionTest, ListsMovesAndTransfersByteForByte)
{
    server.put("docs/a b.txt", "line one\nline two\n");
    server.put("docs/kilo.htm", QByteArray(1024, 'k'));
    server.put("docs/empty.txt", "");
    FtpSession session;
    ASSERT_TRUE(session.open(site).ok());
    EXPECT_EQ(session.currentDir(), "/");

    std::vector<FtpEntry> entries;
    ASSERT_TRUE(session.list(entries).ok());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "docs");
    EXPECT_TRUE(entries[0].folder);

    // The server decides the folder's name; a folder it refuses leaves the session where it was.
    ASSERT_TRUE(session.changeDir("//docs").ok());
    EXPECT_EQ(session.currentDir(), "/docs");
    const FtpOutcome refused = session.changeDir("nothere");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.reply, 550);
    EXPECT_EQ(session.currentDir(), "/docs");

    for (const QString name : {"a b.txt", "kilo.htm", "empty.txt"}) {
        QByteArray data("stale");
        const FtpOutcome got = session.download(name, data);
        EXPECT_TRUE(got.ok()) << name.toStdString();
        EXPECT_EQ(data, server.get("docs/" + name)) << name.toStdString();
    }
    const QByteArray mixed = QByteArray("crlf\r\nlf\nend") + QByteArray(3000, 'z');
    qint64 lastDone = 0;
    ASSERT_TRUE(session.upload("up.txt", mixed, [&](qint64 done, qint64) { lastDone = done; }).ok());
    EXPECT_EQ(server.get("docs/up.txt"), mixed);
    EXPECT_EQ(lastDone, mixed.size());
    ASSERT_TRUE(session.upload("up.txt", "").ok());
    EXPECT_EQ(server.get("docs/up.txt"), "");

    ASSERT_TRUE(session.command({"MKD sub", "RNFR up.txt", "RNTO sub/moved.txt"}).ok());
    EXPECT_TRUE(QFileInfo::exists(server.path("docs/sub/moved.txt")));
    EXPECT_FALSE(session.command({"RMD sub"}).ok()); // not empty
    ASSERT_TRUE(session.command({"DELE sub/moved.txt", "RMD sub"}).ok());
    EXPECT_FALSE(QFileInfo::exists(server.path("docs/sub")));
    // After a refused command libcurl drops the connection; the next request
    // reconnects and still works in the user's folder.
    ASSERT_TRUE(session.list(entries).ok());
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(session.currentDir(), "/docs");
}

TEST_F(FtpSessionTest, RefusalsAndUnsafeNames)
{
    FtpSession session;
    site.password = "wrong";
    const FtpOutcome denied = session.open(site);
    EXPECT_FALSE(denied.ok());
    EXPECT_EQ(denied.reply, 530);
    EXPECT_TRUE(denied.replyText.startsWith("530"));
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(session.currentDir(), "");

    site.password = FtpServer::Password;
    ASSERT_TRUE(session.open(site).ok());
    // A line break would start a second command on the control connection.
    for (const QString &name : QStringList{"a\r\nDELE keep.txt", QString("a") + QChar(0) + "b"}) {
        EXPECT_FALSE(session.command({"MKD " + name}).ok());
        EXPECT_FALSE(session.upload(name, "x").ok());
    }
    server.put("keep.txt", "kept");
    EXPECT_EQ(server.get("keep.txt"), "kept");

    // Closed, nothing reconnects behind the user's back.
    session.close();
    std::vector<FtpEntry> entries;
    EXPECT_FALSE(session.list(entries).ok());
}
