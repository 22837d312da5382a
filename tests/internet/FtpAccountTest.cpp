// The account file's record, the two account lists and the account editor.

#include "internet/FtpAccount.h"
#include "internet/FtpPassword.h"
#include "internet/frmAccount.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pellor::internet;
using pellor::platform::AppPaths;
using pellor::platform::ScriptedPrompts;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

int modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST(FtpAccountRecord, IsTheExactBinaryRecord)
{
    FtpAccountRecord record;
    record.Name = "web";
    record.Url = "ftp.example.org";
    record.UserName = "me";
    record.Password = "cHc=";
    record.Anonymous = 1;
    record.Port = 65021; // above 32767: the same two bytes, read unsigned
    const QByteArray bytes = EncodeFtpAccount(record);
    EXPECT_EQ(bytes, QByteArray("\x03\x00web\x0f\x00" "ftp.example.org\x02\x00me\x04\x00" "cHc=\x01\x00\xfd\xfd", 36));

    const FtpAccountRecord back = DecodeFtpAccount(bytes + "trailing bytes");
    EXPECT_EQ(back.Name, "web");
    EXPECT_EQ(back.Url, "ftp.example.org");
    EXPECT_EQ(back.UserName, "me");
    EXPECT_EQ(back.Password, "cHc=");
    EXPECT_EQ(back.Anonymous, 1);
    EXPECT_EQ(back.Port, 65021);

    // A short file: the fields past its end are empty or 0.
    const FtpAccountRecord cut = DecodeFtpAccount(bytes.left(27));
    EXPECT_EQ(cut.UserName, "me");
    EXPECT_EQ(cut.Password, "");
    EXPECT_EQ(cut.Port, 0);
    EXPECT_EQ(DecodeFtpAccount(QByteArray()).Name, "");
}

TEST(FtpAccountRecord, NamesAndPorts)
{
    for (const char *bad : {"", "a/b", "a\\b", "..", "x..y", "tab\there"})
        EXPECT_FALSE(IsValidAccountName(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(IsValidAccountName(QString(QChar(0))));
    for (const char *good : {"web", "My Site", "caf\xc3\xa9", "a.b"})
        EXPECT_TRUE(IsValidAccountName(QString::fromUtf8(good))) << good;

    const struct { const char *text; std::optional<quint16> port; } ports[] = {
        {"21", 21}, {" 21 ", 21}, {"65535", 65535}, {"40000", 40000}, {"20.6", 21},
        {"abc", std::nullopt}, {"70000", std::nullopt}, {"0", std::nullopt}, {"-5", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &c : ports)
        EXPECT_EQ(PortFromText(c.text), c.port) << c.text;
}

TEST(FtpAccountFiles, ArePrivateAndListedByTheirExtension)
{
    FtpAccountRecord record;
    record.Name = "a";
    ASSERT_TRUE(WriteFtpAccount(record));
    EXPECT_EQ(modeOf(AppPaths::ftpFolder()), 0700);
    EXPECT_EQ(modeOf(FtpAccountFile("a")), 0600);
    record.Name = "../escape";
    EXPECT_FALSE(WriteFtpAccount(record));

    writeFile(AppPaths::ftpFolder() + "/B.FTP", "");
    writeFile(AppPaths::ftpFolder() + "/notes.txt", "");
    writeFile(AppPaths::ftpFolder() + "/xftp", "");
    writeFile(AppPaths::ftpFolder() + "/ftp", "");
    QDir().mkpath(AppPaths::ftpFolder() + "/dir.ftp");
    EXPECT_EQ(sorted(FtpAccountNames(true)), QStringList({"B", "a"}));
    EXPECT_EQ(FtpAccountNames(false), QStringList({"a"}));
    QComboBox combo;
    combo.addItem("stale");
    LoadFtpAccounts(&combo);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentIndex(), -1);
}

class AccountEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { prompts = &ScriptedPrompts::installNew(); }
    void TearDown() override { pellor::platform::PromptService::install(nullptr); }
    ScriptedPrompts *prompts = nullptr;
};

TEST_F(AccountEditorTest, NewAnonymousAccountIsSavedWithItsDefaultsAndProtectedPassword)
{
    frmAccount editor;
    EXPECT_EQ(editor.windowTitle(), "Setup Accounts");
    EXPECT_EQ(editor.lstAccounts->topLevelItemCount(), 0);
    EXPECT_EQ(editor.txtPort->text(), "0");
    editor.cmdNew->click();
    EXPECT_EQ(editor.txtConnect->text(), "NewAccount");
    EXPECT_EQ(editor.txtPassword->text(), "qzmail@");
    EXPECT_EQ(editor.txtPassword->echoMode(), QLineEdit::Password);
    editor.txtConnect->setText("site");
    editor.txtURL->setText("127.0.0.1");
    editor.txtUserName->clear();
    editor.txtPassword->clear();
    editor.cmdSave->click();
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_EQ(editor.txtUserName->text(), "Anonymous"); // filled in where the user sees it
    EXPECT_EQ(editor.txtPassword->text(), "qzmail@");
    ASSERT_EQ(editor.lstAccounts->topLevelItemCount(), 1);
    EXPECT_EQ(editor.lstAccounts->topLevelItem(0)->text(1), "site");

    const FtpAccountRecord stored = ReadFtpAccount("site");
    EXPECT_EQ(stored.UserName, "Anonymous");
    EXPECT_EQ(stored.Port, 21);
    EXPECT_EQ(stored.Anonymous, 1);
    EXPECT_FALSE(bytesOf(FtpAccountFile("site")).contains("qzmail"));
    EXPECT_EQ(UnprotectPassword(stored.Password), "qzmail@");

    // A rename saves a second account and keeps the first.
    editor.txtConnect->setText("site2");
    editor.cmdSave->click();
    EXPECT_EQ(sorted(FtpAccountNames(true)), QStringList({"site", "site2"}));
}

TEST_F(AccountEditorTest, MissingFieldsBadNamesAndPortsAreRefusedAndWriteNothing)
{
    frmAccount editor;
    const struct { const char *name; const char *password; const char *port; const char *title; } cases[] = {
        {"x", "", "21", "Missing Fields"},
        {"  ", "pw", "21", "Missing Fields"},
        {"a/b", "pw", "21", "Account Name"},
        {"..", "pw", "21", "Account Name"},
        {"x", "pw", "70000", "Port"},
        {"x", "pw", "abc", "Port"},
    };
    for (const auto &c : cases) {
        editor.txtConnect->setText(c.name);
        editor.txtURL->setText("host");
        editor.txtUserName->setText("user");
        editor.txtPassword->setText(c.password);
        editor.txtPort->setText(c.port);
        editor.chkAnonym->setChecked(false);
        editor.cmdOK->click();
        ASSERT_FALSE(prompts->asked.isEmpty()) << c.name;
        EXPECT_EQ(prompts->asked.last().title, c.title) << c.name << " " << c.port;
        EXPECT_TRUE(editor.isVisible() == false && editor.result() == 0);
    }
    EXPECT_EQ(prompts->askedOf("messageBox").first().text,
              "Kindly provide all required fields before clicking the Save button");
    EXPECT_TRUE(FtpAccountNames(true).isEmpty());
}

TEST_F(AccountEditorTest, ShowsChosenAccountsReadsPlainFormsAndDeletes)
{
    FtpAccountRecord old;
    old.Name = "old";
    old.Url = "host";
    old.UserName = "me";
    old.Password = EncodeBase64("plain"); // written before passwords were protected
    old.Port = 2121;
    ASSERT_TRUE(WriteFtpAccount(old));
    FtpAccountRecord broken = old;
    broken.Name = "broken";
    broken.Password = "***";
    ASSERT_TRUE(WriteFtpAccount(broken));

    frmAccount editor;
    ASSERT_EQ(editor.lstAccounts->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem *row = editor.lstAccounts->topLevelItem(i);
        editor.lstAccounts->setCurrentItem(row);
        editor.ShowSelected();
        EXPECT_EQ(editor.txtPort->text(), "2121");
        EXPECT_EQ(editor.txtPassword->text(), row->text(1) == "old" ? "plain" : "");
    }
    QTreeWidgetItem *oldRow = editor.lstAccounts->findItems("old", Qt::MatchExactly, 1).value(0);
    ASSERT_NE(oldRow, nullptr);
    editor.lstAccounts->setCurrentItem(oldRow);
    editor.ShowSelected();
    editor.cmdSave->click(); // saving again writes the protected form
    EXPECT_NE(ReadFtpAccount("old").Password, EncodeBase64("plain"));
    EXPECT_EQ(UnprotectPassword(ReadFtpAccount("old").Password), "plain");

    editor.lstAccounts->clearSelection();
    editor.cmdDelete->click(); // nothing chosen: nothing deleted
    EXPECT_EQ(FtpAccountNames(true).size(), 2);
    oldRow = editor.lstAccounts->findItems("old", Qt::MatchExactly, 1).value(0);
    editor.lstAccounts->setCurrentItem(oldRow);
    editor.cmdDelete->click();
    EXPECT_EQ(FtpAccountNames(true), QStringList({"broken"}));
    EXPECT_EQ(editor.lstAccounts->topLevelItemCount(), 1);
}
