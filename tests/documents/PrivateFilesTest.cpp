// What another user of the machine can reach of the program's own files:
// unsaved text and downloaded FTP files are the user's alone.

#include "tests/documents/DocumentFixture.h"
#include "tests/support/OtherUser.h"

#include <QFileInfo>

using namespace DocumentSlots;
using pellor::platform::AppPaths;
using pellor::test::DocumentTest;
using pellor::test::OtherUser;
using pellor::test::typeInto;
using pellor::test::writeBytes;

namespace {

constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                       | QFile::WriteOther | QFile::ExeOther;

// The folders from `path` up to the temp folder, `path` included.
QStringList foldersUpToTemp(const QString &path)
{
    QStringList folders;
    for (QString at = QFileInfo(path).path(); AppPaths::isPrivatePath(at); at = QFileInfo(at).path())
        folders << at;
    return folders;
}

} // namespace

TEST_F(DocumentTest, UnsavedTextAndDownloadsAreUnreadableByOtherUsers)
{
    OtherUser other;
    PELLOR_REQUIRE_OTHER_USER(other);
    OtherUser::openTheWayTo(AppPaths::dataRoot());

    frmDoc *untitled = CreateNewDocument("Txt");
    typeInto(untitled, "a password typed into a new document");
    untitled->AutoSave();
    untitled->waitForAutosave();
    ASSERT_TRUE(OpenFtpDownload("<p>from the server</p>", "index.htm", "/site", "web"));
    const QString download = ActiveDocument()->Filename;

    // Beside the user's own file the copy is as readable as the user's folder makes it.
    const QString mine = pellor::test::TestEnvironment::instance()->makeDir("shared") + "/page.txt";
    ASSERT_TRUE(writeBytes(mine, "text"));
    OtherUser::openTheWayTo(QFileInfo(mine).path());
    ASSERT_TRUE(OpenDocumentFile(mine, false, false, "", "", ""));
    typeInto(ActiveDocument(), "more ");
    ActiveDocument()->AutoSave();
    ActiveDocument()->waitForAutosave();
    const QString besideMine = ActiveDocument()->GetAutosaveFile();
    ASSERT_EQ(QFileInfo(besideMine).path(), QFileInfo(mine).path());
    EXPECT_TRUE(other.canRead(besideMine));

    for (const QString &file : {untitled->GetAutosaveFile(), download}) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_EQ(QFile::permissions(file) & (kOthers | QFile::ReadOwner), QFile::ReadOwner) << file.toStdString();
        EXPECT_FALSE(other.canRead(file)) << file.toStdString();
        for (const QString &folder : foldersUpToTemp(file)) {
            EXPECT_EQ(QFile::permissions(folder) & kOthers, QFile::Permissions()) << folder.toStdString();
            EXPECT_FALSE(other.canRead(folder)) << folder.toStdString();
        }
    }
}
