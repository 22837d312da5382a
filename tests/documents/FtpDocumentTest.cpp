// FTP documents (through the services the FTP work will provide) and the
// filter combo of the work desk.

#include "tests/documents/DocumentFixture.h"

#include <QComboBox>
#include <QFileInfo>

using namespace DocumentSlots;
using pellor::test::DocumentTest;
using pellor::test::readBytes;
using pellor::test::typeInto;

TEST_F(DocumentTest, DownloadedFilesOpenAsFtpDocumentsInTheirOwnFolders)
{
    ASSERT_TRUE(OpenFtpDownload("<p>web</p>", "index.htm", "/", "web"));
    frmDoc *web = ActiveDocument();
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->Ftp);
    EXPECT_EQ(web->Caption(), "FTP - web\\index.htm");
    EXPECT_EQ(web->FTPDir, "/");
    EXPECT_EQ(web->FTPAccount, "web");
    EXPECT_EQ(web->FTPFileName, "index.htm");
    EXPECT_EQ(tabText(web), "index.htm");
    EXPECT_EQ(readBytes(web->Filename), "<p>web</p>"); // exactly as downloaded
    EXPECT_TRUE(web->Filename.startsWith(pellor::platform::AppPaths::tempFolder() + "/ftp/"));

    // The same name from another account is another local file and window.
    ASSERT_TRUE(OpenFtpDownload("<p>shop</p>", "index.htm", "/site", "shop"));
    frmDoc *shop = ActiveDocument();
    ASSERT_NE(shop, web);
    EXPECT_EQ(shop->Caption(), "FTP - shop\\site\\index.htm");
    EXPECT_EQ(readBytes(web->Filename), "<p>web</p>"); // exactly as downloaded

    // A path from the server is only ever used by its last part, inside the
    // account's folder; a name that is no plain name is refused.
    ASSERT_TRUE(OpenFtpDownload("evil", "../../.bashrc", "/", "web"));
    EXPECT_TRUE(ActiveDocument()->Filename.startsWith(QFileInfo(web->Filename).absolutePath() + "/"));
    EXPECT_TRUE(ActiveDocument()->Filename.endsWith("/.bashrc"));
    EXPECT_FALSE(QFileInfo::exists(pellor::test::TestEnvironment::instance()->home() + "/.bashrc"));
    for (const char *bad : {"..", "a\x01" "b", "dir/"})
        EXPECT_FALSE(OpenFtpDownload("evil", QString::fromUtf8(bad), "/", "web")) << bad;
    // An empty remote file is a document too, and stays empty.
    ASSERT_TRUE(OpenFtpDownload("", "empty.htm", "/", "web"));
    EXPECT_EQ(ActiveDocument()->rt->Text(), "");
    EXPECT_EQ(readBytes(ActiveDocument()->Filename), "");
    const auto boxes = prompts->askedOf("messageBox");
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_TRUE(boxes[0].text.startsWith("Unable to download the file to the temporary folder. "));
    EXPECT_EQ(AllDocuments().size(), 4);
}

TEST_F(DocumentTest, AnFtpSaveThatCannotUploadStaysChanged)
{
    ASSERT_TRUE(OpenFtpDownload("text", "a.txt", "/", "web"));
    frmDoc *doc = ActiveDocument();
    typeInto(doc, "more ");
    documentServices().ftpUpload = nullptr;
    EXPECT_FALSE(SaveDocumentFile(doc->slot())); // no upload service
    EXPECT_EQ(prompts->askedOf("messageBox").last().text, "An error occurred while trying to upload the file");
    EXPECT_TRUE(doc->Changed);

    QStringList uploads;
    documentServices().ftpUpload = [&uploads](const QString &account, const QString &dir, const QString &file,
                                              const QByteArray &bytes, QString *) {
        uploads.append(account + "|" + dir + "|" + file + "|" + QString::fromUtf8(bytes));
        return true;
    };
    EXPECT_TRUE(SaveDocumentFile(doc->slot()));
    documentServices().ftpUpload = nullptr;
    EXPECT_EQ(uploads, QStringList({"web|/|a.txt|more text"}));
    EXPECT_EQ(readBytes(doc->Filename), "more text");
    EXPECT_FALSE(doc->Changed);
    EXPECT_EQ(tabText(doc), "a.txt");
}

TEST(FillFilterCombo, OneEntryPerDescriptionAndASparePattern)
{
    QComboBox combo;
    combo.addItem("stale");
    FillFilterCombo(&combo, "All Files|*.*;*|Text|*.txt|");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "All Files");
    EXPECT_EQ(combo.itemText(2), "");
    EXPECT_EQ(FilterPatterns, QStringList({"*.*;*", "*.txt", "", ""}));
    FillFilterCombo(&combo, "");
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(FilterPatterns, QStringList({""}));
}
