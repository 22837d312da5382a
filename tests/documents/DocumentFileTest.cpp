// A document's bytes without the frame: encodings, atomic writes, autosave
// copies written byte for byte, the side files the program may delete, and
// safe local names for FTP downloads.

#include "documents/DocumentFile.h"
#include "tests/documents/DocumentFixture.h"

#include <QFileInfo>

using namespace pellor::documents;
using pellor::platform::AppPaths;
using pellor::platform::TextEncoding;
using pellor::test::readBytes;
using pellor::test::writeBytes;

TEST(DocumentFile, EncodeForWriteTable)
{
    struct Case { const char *name; QByteArray utf8; TextEncoding in; QByteArray bytes; TextEncoding out; };
    const Case cases[] = {
        {"UTF-8 stays", "caf\xc3\xa9 \xe6\x97\xa5", TextEncoding::Utf8, "caf\xc3\xa9 \xe6\x97\xa5", TextEncoding::Utf8},
        {"1252 written back narrow", "caf\xc3\xa9 \xe2\x82\xac", TextEncoding::Windows1252, "caf\xe9 \x80", TextEncoding::Windows1252},
        {"1252 keeps NUL and C1", QByteArray("a\0b\xc2\x81", 5), TextEncoding::Windows1252, QByteArray("a\0b\x81", 4), TextEncoding::Windows1252},
        {"typed text 1252 cannot hold", "caf\xc3\xa9 \xe6\x97\xa5", TextEncoding::Windows1252, "caf\xc3\xa9 \xe6\x97\xa5", TextEncoding::Utf8},
    };
    for (const Case &c : cases) {
        TextEncoding encoding = c.in;
        EXPECT_EQ(EncodeForWrite(c.utf8, encoding), c.bytes) << c.name;
        EXPECT_EQ(encoding, c.out) << c.name;
    }
}

TEST(DocumentFile, AFailedWriteLeavesTheOldFile)
{
    // /proc takes no new files, for root as for anyone: the replacement
    // cannot even start, and the old content is still what it was.
    const QByteArray before = readBytes("/proc/version");
    QString error;
    EXPECT_FALSE(WriteWholeFile("/proc/version", "overwritten", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes("/proc/version"), before);

    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("atomic");
    EXPECT_FALSE(WriteWholeFile(dir + "/missing-folder/x.txt", "x"));
    EXPECT_TRUE(WriteWholeFile(dir + "/x.txt", "new"));
    EXPECT_EQ(readBytes(dir + "/x.txt"), "new");
}

TEST(DocumentFile, AutosaveCopyHoldsTheDocumentsOwnBytes)
{
    // Mixed line ends, Windows-1252 text and a NUL: the autosave copy is what
    // a save would write, byte for byte.
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("bytes");
    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"1252.txt", QByteArray("caf\xe9\r\nline\nmac\rend\0x", 22)},
        {"utf8.txt", "\xef\xbb\xbfna\xc3\xafve\r\n\xe2\x82\xac\n"},
        {"empty.txt", ""},
    };
    for (const Case &c : cases) {
        const QString path = dir + u'/' + c.name;
        ASSERT_TRUE(writeBytes(path, c.bytes));
        frmDoc doc;
        ASSERT_TRUE(doc.rt->OpenFile(path));
        doc.Filename = path;
        doc.setCaptionText(path);
        doc.Changed = true;
        doc.AutoSave();
        doc.waitForAutosave();
        const QString copy = dir + "/." + c.name + ".auto"; // hidden beside the file
        EXPECT_EQ(doc.GetAutosaveFile(), copy);
        EXPECT_EQ(readBytes(copy), c.bytes) << c.name;
        doc.DelAutosaveFile();
        EXPECT_FALSE(QFileInfo::exists(copy)) << c.name;
    }
}

TEST(DocumentFile, AutosaveWrittenOnlyWhenChanged)
{
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("unchanged");
    ASSERT_TRUE(writeBytes(dir + "/a.txt", "text"));
    frmDoc doc;
    doc.rt->OpenFile(dir + "/a.txt");
    doc.Filename = dir + "/a.txt";
    doc.setCaptionText(doc.Filename);
    doc.AutoSave();
    doc.waitForAutosave();
    EXPECT_FALSE(QFileInfo::exists(dir + "/.a.txt.auto"));
}

TEST(DocumentFile, AutosavePathTable)
{
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("paths");
    const QString autosave = AppPaths::autosaveFolder();
    // Side files beside a user's file are hidden; older runs' names are still known.
    EXPECT_EQ(AutosavePath(dir + "/page.html", dir + "/page.html", false), dir + "/.page.html.auto");
    EXPECT_EQ(DesignCopyPath(dir + "/page.html"), dir + "/.page.html.tmp");
    EXPECT_EQ(pellor::documents::LegacyAutosavePath(dir + "/page.html"), dir + "/page.html.auto");
    EXPECT_EQ(pellor::documents::LegacyDesignCopyPath(dir + "/page.html"), dir + "/page.html.tmp");
    const QString session = pellor::documents::AutosaveSession::folder();
    EXPECT_TRUE(session.startsWith(autosave + "/session-"));
    EXPECT_EQ(AutosavePath("", "> New Document (html) 3", true), session + "/ New Document (html) 3.auto");
    EXPECT_EQ(AutosavePath("", "> New Document (a/b) 4", true), session + "/ New Document (a_b) 4.auto");

    // A user's own file of that name is never taken over.
    ASSERT_TRUE(writeBytes(dir + "/.notes.txt.auto", "the user's"));
    const QString other = AutosavePath(dir + "/notes.txt", dir + "/notes.txt", false);
    EXPECT_NE(other, dir + "/.notes.txt.auto");
    EXPECT_TRUE(other.startsWith(autosave + "/files/"));
}

TEST(DocumentFile, OnlyFilesThisProgramWroteAreDeleted)
{
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("own");
    ASSERT_TRUE(writeBytes(dir + "/users.html.tmp", "the user's"));
    EXPECT_TRUE(OwnFiles::removeOwn(dir + "/users.html.tmp"));
    EXPECT_EQ(readBytes(dir + "/users.html.tmp"), "the user's");

    OwnFiles::record(dir + "/mine.html.tmp");
    ASSERT_TRUE(writeBytes(dir + "/mine.html.tmp", "ours"));
    OwnFiles::reload(); // the list survives the process: read back from disk
    EXPECT_TRUE(OwnFiles::isOwn(dir + "/mine.html.tmp"));
    EXPECT_TRUE(OwnFiles::removeOwn(dir + "/mine.html.tmp"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/mine.html.tmp"));
    EXPECT_FALSE(OwnFiles::isOwn(dir + "/mine.html.tmp"));

    // A document never offers back or deletes a foreign ".auto" file, of
    // either name.
    ASSERT_TRUE(writeBytes(dir + "/doc.txt", "text"));
    ASSERT_TRUE(writeBytes(dir + "/doc.txt.auto", "the user's"));
    ASSERT_TRUE(writeBytes(dir + "/.doc.txt.auto", "the user's hidden one"));
    frmDoc doc;
    doc.rt->OpenFile(dir + "/doc.txt");
    doc.Filename = dir + "/doc.txt";
    doc.setCaptionText(doc.Filename);
    auto &prompts = pellor::platform::ScriptedPrompts::installNew();
    doc.CheckAutoSave();
    EXPECT_TRUE(prompts.askedOf("messageBox").isEmpty());
    doc.Changed = true;
    doc.AutoSave();
    doc.waitForAutosave();
    doc.DelAutosaveFile();
    EXPECT_EQ(readBytes(dir + "/doc.txt.auto"), "the user's");
    EXPECT_EQ(readBytes(dir + "/.doc.txt.auto"), "the user's hidden one");
}

TEST(DocumentFile, FtpNamesBecomeSafeLocalPaths)
{
    const QString temp = AppPaths::tempFolder() + "/ftp/";
    for (const char *bad : {"", ".", "..", "../x", "a/b", "a\\b", "..\\..\\etc", "a\x01" "b", "tab\there"})
        EXPECT_FALSE(FtpLocalPath("web", "/", QString::fromUtf8(bad)).has_value()) << bad;

    const auto one = FtpLocalPath("web", "/site", "index.htm");
    const auto two = FtpLocalPath("shop", "/site", "index.htm");
    const auto root = FtpLocalPath("web", "/", "index.htm");
    const auto sneaky = FtpLocalPath("..", "/../..", "index.htm");
    ASSERT_TRUE(one && two && root && sneaky);
    EXPECT_NE(*one, *two);
    EXPECT_NE(*one, *root);
    for (const QString &path : {*one, *two, *root, *sneaky}) {
        EXPECT_TRUE(path.startsWith(temp)) << path.toStdString();
        EXPECT_TRUE(path.endsWith("/index.htm"));
        EXPECT_EQ(QDir::cleanPath(path), path) << path.toStdString(); // no ".." component survives
    }
}

TEST(DocumentFile, AutosaveWriterLandsTheNewestText)
{
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("writer");
    AutosaveWriter writer;
    const AutosaveWriter::Target target{dir + "/a", dir + "/a", false};
    const QString copy = AutosavePath(target.filename, target.caption, false);
    for (int i = 0; i < 50; ++i)
        writer.submit(target, QByteArray(100000, char('a' + i % 26)) + QByteArray::number(i), TextEncoding::Utf8);
    writer.waitForDone();
    EXPECT_TRUE(readBytes(copy).endsWith("49"));
    EXPECT_EQ(writer.lastWritten(), copy);
    EXPECT_EQ(OwnFiles::recoverableCopyOf(dir + "/a"), copy);

    // Cancelled and deleted: no late write brings the copy back.
    writer.submit(target, QByteArray(5000000, 'x'), TextEncoding::Utf8);
    writer.cancelAndWait();
    QFile::remove(copy);
    QTest::qWait(50);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST(DocumentFile, TheOwnListKeepsOddNamesAndReadsOlderLists)
{
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("list");
    // A name with a tab and a per cent sign survives the round trip.
    const QString odd = dir + "/a\tb%20c.txt";
    OwnFiles::record(odd + ".auto", odd);
    OwnFiles::reload();
    const auto entries = OwnFiles::entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].copy, odd + ".auto");
    EXPECT_EQ(entries[0].document, odd);
    EXPECT_EQ(entries[0].session, pellor::documents::AutosaveSession::id());

    // A list written before documents and sessions were kept: a copy beside
    // its file, held by no running program.
    ASSERT_TRUE(writeBytes(OwnFiles::listFile(), (dir + "/old.html.auto\n").toUtf8()));
    OwnFiles::reload();
    const auto old = OwnFiles::entries();
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old[0].document, dir + "/old.html");
    EXPECT_TRUE(old[0].session.isEmpty());
    ASSERT_TRUE(writeBytes(dir + "/old.html.auto", "x"));
    EXPECT_EQ(OwnFiles::recoverableCopyOf(dir + "/old.html"), dir + "/old.html.auto");
}
