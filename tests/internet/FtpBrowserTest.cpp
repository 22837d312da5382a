// The FTP browser, the upload of FTP documents and the connection services,
// against a real FTP server on 127.0.0.1.

#include "internet/FtpAccount.h"
#include "internet/FtpConnection.h"
#include "internet/FtpPassword.h"
#include "internet/frmFTP.h"
#include "internet/frmUpload.h"
#include "panes/frmOutput.h"
#include "platform/editor/CodeEditor.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

using namespace pellor::internet;
using pellor::platform::vbNo;
using pellor::platform::vbYes;
using pellor::test::FtpServer;
using pellor::test::readBytes;

TEST(QuotedNames, NextQuotedItemAndQuoteName)
{
    struct Case
    {
        QString text;
        QString item;
        QString rest; // "<kept>" when rest stays as it was
    } cases[] = {
        {"x\"ab\"c", "ab", "c"},
        {"\"ab\"", "ab", ""},
        {"ab", "", "<kept>"},
        {"\"ab", "", "<kept>"},
        {"\"a b.txt\"\"c.txt\"", "a b.txt", "\"c.txt\""},
    };
    for (const Case &c : cases) {
        QString rest = "<kept>";
        EXPECT_EQ(NextQuotedItem(c.text, rest), c.item) << c.text.toStdString();
        EXPECT_EQ(rest, c.rest) << c.text.toStdString();
    }
    // Walking a selection hands rest back in as the text.
    QString walk = "\"a\" \"b c\"";
    EXPECT_EQ(NextQuotedItem(walk, walk), "a");
    EXPECT_EQ(NextQuotedItem(walk, walk), "b c");
    EXPECT_EQ(walk, "");
    EXPECT_EQ(QuoteName(""), "\"\"");
    EXPECT_EQ(QuoteName("a b"), "\"a b\"");
}

TEST(InternetErrors, TheServersReplyOrTheCode)
{
    pellor::platform::FtpOutcome refused;
    refused.code = 9;
    refused.reply = 530;
    refused.replyText = "530 Authentication failed.";
    EXPECT_EQ(InternetErrorDetail(refused, "Error While Uploading"), "530 Authentication failed.");
    pellor::platform::FtpOutcome lost;
    lost.code = 55;
    lost.reply = 150;
    lost.replyText = "150 File status okay.";
    lost.errorText = "Failed sending data to the peer";
    EXPECT_EQ(InternetErrorDetail(lost, "Error While Uploading"),
              "Error While Uploading error code: 55 Message: Failed sending data to the peer");
    // A server's reply shows its lines, but no control character of its own.
    refused.replyText = "550-No such file\n550 \x1b[2Jgone\r";
    EXPECT_EQ(InternetErrorDetail(refused, "Delete"), "550-No such file\n550 \\u001B[2Jgone\\u000D");
}

namespace {

class FtpBrowserTest : public pellor::test::FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        root = pellor::test::TestEnvironment::instance()->makeDir("served");
        ASSERT_TRUE(server.start(root));
        addAccount("web", FtpServer::Password);
    }
    void TearDown() override
    {
        CloseFtpConnection();
        FrameFixture::TearDown();
    }

    void addAccount(const QString &name, const QString &password)
    {
        FtpAccountRecord record;
        record.Name = name;
        record.Url = "127.0.0.1";
        record.UserName = FtpServer::User;
        record.Password = ProtectPassword(password);
        record.Port = server.port();
        ASSERT_TRUE(WriteFtpAccount(record));
    }

    // The browser as "Open From FTP" shows it.
    frmFTP *openBrowser()
    {
        if (!pellor::test::chooseMenuItem(*frame, "openftp"))
            return nullptr;
        for (frmFTP *browser : frame->findChildren<frmFTP *>())
            if (browser->isVisible() && !browser->isUnloaded())
                return browser;
        return nullptr;
    }
    frmFTP *connectedBrowser()
    {
        frmFTP *browser = openBrowser();
        if (!browser)
            return nullptr;
        QTest::mouseClick(browser->cmdConnect, Qt::LeftButton);
        return FtpConnected() ? browser : nullptr;
    }

    static QStringList rows(const QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
        return out;
    }
    static QTreeWidgetItem *row(const QTreeWidget *list, const QString &name)
    {
        const auto found = list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    static void click(QTreeWidget *tree, QTreeWidgetItem *item, Qt::KeyboardModifiers modifiers = {})
    {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualItemRect(item).center());
    }
    static QStringList children(const QTreeWidgetItem *node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0) + "=" + node->child(i)->data(0, Qt::UserRole).toString();
        return out;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto &asked : prompts->askedOf("messageBox"))
            out << asked.text;
        return out;
    }

    QString root;
    FtpServer server;
};

} // namespace

TEST_F(FtpBrowserTest, ConnectListsNavigatesAndFilters)
{
    server.put("index.htm", "<p>home</p>");
    server.put("style.css", "p{}");
    server.put("docs/inner.txt", "inside");
    QDir().mkpath(server.path("docs/deep"));

    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), "Open From FTP");
    EXPECT_EQ(browser->cboAccount->currentText(), "web");
    EXPECT_TRUE(browser->toolButton("create")->isEnabled());
    ASSERT_EQ(browser->tvMain->topLevelItemCount(), 1);
    QTreeWidgetItem *top = browser->tvMain->topLevelItem(0);
    EXPECT_EQ(top->text(0), "..");
    EXPECT_EQ(children(top), QStringList({"docs=//docs"}));
    EXPECT_EQ(rows(browser->lstMain), QStringList({"index.htm|11", "style.css|3"}));
    EXPECT_EQ(browser->lblDir->text(), "web : /");

    // Into a folder, twice: its sub-folders are listed once.
    for (int i = 0; i < 2; ++i) {
        click(browser->tvMain, row(browser->tvMain, "docs"));
        EXPECT_EQ(browser->lblDir->text(), "web : /docs");
        EXPECT_EQ(rows(browser->lstMain), QStringList({"inner.txt|6"}));
        EXPECT_EQ(children(row(browser->tvMain, "docs")), QStringList({"deep=//docs/deep"}));
    }
    // Back to the start folder by its root node.
    click(browser->tvMain, top);
    EXPECT_EQ(browser->lblDir->text(), "web : /");
    EXPECT_EQ(rows(browser->lstMain).size(), 2);

    // The filter applies to folders as well.
    browser->txtFilter->setText("*.htm");
    browser->toolButton("refresh")->trigger();
    EXPECT_EQ(rows(browser->lstMain), QStringList({"index.htm|11"}));
    EXPECT_EQ(children(browser->tvMain->topLevelItem(0)), QStringList());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FtpBrowserTest, OpensSeveralFilesAtOnceAsFtpDocuments)
{
    const QByteArray kilo = QByteArray(1023, 'k') + '\n';
    server.put("a b.txt", kilo);
    server.put("empty.txt", "");
    server.put("other.txt", "not chosen");
    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);
    click(browser->lstMain, row(browser->lstMain, "a b.txt"));
    click(browser->lstMain, row(browser->lstMain, "empty.txt"), Qt::ControlModifier);
    EXPECT_EQ(browser->txtFile->text(), "\"a b.txt\" \"empty.txt\"");
    QPointer<frmFTP> watched = browser;
    QTest::mouseClick(browser->cmdOpen, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); })); // "Close when complete"
    EXPECT_FALSE(FtpConnected());

    const QList<frmDoc *> docs = AllDocuments();
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[0]->Caption(), "FTP - web\\a b.txt");
    EXPECT_EQ(readBytes(docs[0]->Filename), kilo);
    EXPECT_EQ(docs[0]->rt->Text(), QString::fromLatin1(kilo));
    EXPECT_EQ(docs[1]->Caption(), "FTP - web\\empty.txt");
    EXPECT_EQ(docs[1]->rt->Text(), "");
    for (frmDoc *doc : docs) {
        EXPECT_TRUE(doc->Ftp);
        EXPECT_EQ(doc->FTPAccount, "web");
        EXPECT_EQ(doc->FTPDir, "/");
        EXPECT_FALSE(doc->Changed);
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FtpBrowserTest, SavingAnFtpDocumentUploadsItWithProgress)
{
    server.put("site/page.htm", "old");
    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);
    click(browser->tvMain, row(browser->tvMain, "site"));
    click(browser->lstMain, row(browser->lstMain, "page.htm"));
    QTest::mouseClick(browser->cmdOpen, Qt::LeftButton);
    frmDoc *doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Caption(), "FTP - web\\site\\page.htm");
    EXPECT_EQ(doc->FTPDir, "/site");

    // The upload goes to the document's own folder, whatever the server's folder is now.
    doc->rt->SetText(QString(5000, 'n') + "\r\nnew");
    doc->Changed = true;
    QStringList captions;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *upload = qobject_cast<frmUpload *>(w); upload && !upload->property("watched").toBool()) {
                upload->setProperty("watched", true);
                QObject::connect(upload, &QWidget::windowTitleChanged, [&](const QString &t) { captions << t; });
            }
    });
    watch.start(0);
    ASSERT_TRUE(SaveDocumentFile(doc->slot()));
    watch.stop();
    EXPECT_EQ(server.get("site/page.htm"), QByteArray(5000, 'n') + "\r\nnew");
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.first(), "Uploading - Wait..");
    EXPECT_EQ(captions.last(), "Uploading - 100%");
    EXPECT_FALSE(doc->Changed);
    EXPECT_EQ(readBytes(doc->Filename), server.get("site/page.htm"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FtpBrowserTest, SaveToFtpAsksBeforeOverwriting)
{
    server.put("page.htm", "remote");
    frmDoc *doc = openDoc("page.htm", "local text");
    ASSERT_NE(doc, nullptr);
    doc->rt->SetText("changed text");
    doc->Changed = true;

    for (const int answer : {vbNo, vbYes}) {
        prompts->answer(answer);
        pellor::test::whenModalShows<frmFTP>([](frmFTP *browser) {
            EXPECT_EQ(browser->windowTitle(), "Save Document");
            EXPECT_EQ(browser->cmdOpen->text(), "&Save");
            QTest::mouseClick(browser->cmdConnect, Qt::LeftButton);
            QTest::mouseClick(browser->lstMain->viewport(), Qt::LeftButton, {},
                              browser->lstMain->visualItemRect(browser->lstMain->topLevelItem(0)).center());
            EXPECT_EQ(browser->txtFile->text(), "\"page.htm\"");
            QTest::mouseClick(browser->cmdOpen, Qt::LeftButton);
        });
        ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "saveto"));
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        EXPECT_EQ(prompts->askedOf("messageBox").last().text, "This file already exists.\nDo you wish to overwrite?");
        if (answer == vbNo) {
            // No: nothing written, the document as it was.
            EXPECT_EQ(server.get("page.htm"), "remote");
            ASSERT_EQ(AllDocuments().size(), 1);
            EXPECT_EQ(AllDocuments().first(), doc);
            EXPECT_TRUE(doc->Changed);
        }
    }
    // Yes: uploaded, and the document goes on as an FTP document of that folder.
    EXPECT_EQ(server.get("page.htm"), "changed text");
    ASSERT_EQ(AllDocuments().size(), 1);
    frmDoc *now = AllDocuments().first();
    EXPECT_EQ(now->Caption(), "FTP - web\\page.htm");
    EXPECT_EQ(now->rt->Text(), "changed text");
    EXPECT_FALSE(now->Changed);
    EXPECT_EQ(prompts->askedOf("messageBox").size(), 2);
}

TEST_F(FtpBrowserTest, NewFolderRenameAndDelete)
{
    server.put("old.txt", "o");
    server.put("gone.txt", "g");
    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);

    browser->toolButton("create")->trigger(); // Cancel: nothing
    prompts->answerText(QString("made"));
    browser->mnuNewdir->trigger();
    EXPECT_TRUE(QFileInfo(server.path("made")).isDir());
    EXPECT_EQ(children(browser->tvMain->topLevelItem(0)), QStringList({"made=//made"}));

    click(browser->lstMain, row(browser->lstMain, "old.txt"));
    prompts->answerText(QString("new.txt"));
    browser->toolButton("rename")->trigger();
    EXPECT_EQ(prompts->askedOf("inputText").last().initial, "old.txt");
    EXPECT_EQ(server.get("new.txt"), "o");
    EXPECT_EQ(rows(browser->lstMain), QStringList({"gone.txt|1", "new.txt|1"}));

    // Delete asks first, then removes what the server removed; a file gone
    // meanwhile is reported.
    click(browser->lstMain, row(browser->lstMain, "gone.txt"));
    click(browser->lstMain, row(browser->lstMain, "new.txt"), Qt::ControlModifier);
    browser->toolButton("delete")->trigger(); // no answer: No
    EXPECT_EQ(rows(browser->lstMain).size(), 2);
    QFile::remove(server.path("gone.txt"));
    prompts->answer(vbYes);
    browser->toolButton("delete")->trigger();
    EXPECT_FALSE(QFileInfo::exists(server.path("new.txt")));
    EXPECT_EQ(rows(browser->lstMain), QStringList());
    EXPECT_EQ(messages().last(),
              "An error has occurred while trying to upload the file. Kindly see the output window for details");
    EXPECT_TRUE(frame->assistantPane->outputText().contains("550"));

    // The folder, chosen in the tree.
    click(browser->tvMain, row(browser->tvMain, "made"));
    prompts->answer(vbYes);
    browser->mnuDelete->trigger();
    EXPECT_FALSE(QFileInfo::exists(server.path("made")));
    EXPECT_EQ(children(browser->tvMain->topLevelItem(0)), QStringList());
}

TEST_F(FtpBrowserTest, ARefusedLoginConnectsNothing)
{
    addAccount("bad", "not-the-password");
    frmFTP *browser = openBrowser();
    ASSERT_NE(browser, nullptr);
    browser->cboAccount->setCurrentText("bad");
    QTest::mouseClick(browser->cmdConnect, Qt::LeftButton);
    EXPECT_FALSE(FtpConnected());
    EXPECT_EQ(messages(), QStringList({"Unable to connect. Make sure that you are connected to the Internet, and you "
                                       "provided a valid FTP destination, username and password. Use the 'Accounts' "
                                       "button to manage FTP accounts"}));
    EXPECT_FALSE(browser->toolButton("delete")->isEnabled());
    EXPECT_FALSE(frame->assistantPane->outputText().contains("not-the-password"));
}

TEST_F(FtpBrowserTest, AServerThatStopsDuringAnUploadLeavesTheDocumentChanged)
{
    QByteArray big;
    for (int i = 0; i < 200000; ++i)
        big += QByteArray::number(i).rightJustified(99, '.') + '\n';
    ASSERT_TRUE(OpenFtpDownload(big, "big.txt", "/", "web"));
    frmDoc *doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->rt->SetSelText("x");
    QCoreApplication::processEvents();
    ASSERT_TRUE(doc->Changed);

    // A server that takes the file slowly (the 20 MB would take 20 s), so the
    // upload is surely still running when the server goes.
    server.stop();
    ASSERT_TRUE(server.start(root, server.port(), 1024 * 1024));

    // The server goes as soon as the upload has started sending.
    QTimer watch;
    bool stoppedMidway = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *upload = qobject_cast<frmUpload *>(w); upload && upload->PB->value() > 0 && !stoppedMidway) {
                server.stop();
                stoppedMidway = true;
            }
    });
    watch.start(0);
    EXPECT_FALSE(SaveDocumentFile(doc->slot()));
    watch.stop();
    EXPECT_TRUE(stoppedMidway);
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(messages().last(),
              "An error has occurred while trying to upload the file. Kindly see the output window for details");
    EXPECT_TRUE(frame->assistantPane->outputText().contains("Error While Uploading"));
    EXPECT_FALSE(FtpConnected());

    // The next save connects again.
    ASSERT_TRUE(server.start(root, server.port()));
    EXPECT_TRUE(SaveDocumentFile(doc->slot()));
    EXPECT_FALSE(doc->Changed);
    EXPECT_EQ(server.get("big.txt"), "x" + big);
}

// Closing the browser while the server is still sending a listing, by each
// of the three ways a user closes it, both while Connect lists the start
// folder and while a folder clicked in the tree is listed. The window may
// go only once the command that the user started has returned.
TEST_F(FtpBrowserTest, ClosingWhileAListingArrivesLetsTheListingEndFirst)
{
    for (int i = 0; i < 300; ++i)
        server.put(QString("docs/file%1.txt").arg(i, 3, 10, QChar('0')), "x");
    // Both servers send 3,000 bytes a second: the folder of 300 files takes
    // seconds, the start folder of "web" (one sub-folder) a moment.
    server.stop();
    ASSERT_TRUE(server.start(root, server.port(), 0, 3000));
    FtpServer slow;
    ASSERT_TRUE(slow.start(server.path("docs"), 0, 0, 3000));
    FtpAccountRecord record;
    record.Name = "slow";
    record.Url = "127.0.0.1";
    record.UserName = FtpServer::User;
    record.Password = ProtectPassword(FtpServer::Password);
    record.Port = slow.port();
    ASSERT_TRUE(WriteFtpAccount(record));

    enum Way { CloseButton, CloseBox, Escape };
    for (const bool duringConnect : {true, false})
        for (const Way way : {CloseButton, CloseBox, Escape}) {
            SCOPED_TRACE(std::string(duringConnect ? "Connect" : "folder click") + ", way "
                         + std::to_string(int(way)));
            frmFTP *browser = openBrowser();
            ASSERT_NE(browser, nullptr);
            browser->cboAccount->setCurrentText(duringConnect ? "slow" : "web");
            if (!duringConnect) {
                QTest::mouseClick(browser->cmdConnect, Qt::LeftButton);
                ASSERT_TRUE(FtpConnected());
            }
            QPointer<frmFTP> watched = browser;
            bool clickReturned = false, closedMeanwhile = false, freedMeanwhile = false;
            QObject::connect(browser, &QObject::destroyed, [&] { freedMeanwhile = !clickReturned; });
            QTimer::singleShot(300, browser, [&, browser, way] {
                closedMeanwhile = !clickReturned;
                switch (way) {
                case CloseButton:
                    QTest::mouseClick(browser->cmdCancel, Qt::LeftButton);
                    break;
                case CloseBox: {
                    QCloseEvent close; // what the window manager's close box sends
                    QCoreApplication::sendEvent(browser->windowHandle(), &close);
                    break;
                }
                case Escape:
                    QTest::keyClick(browser->focusWidget() ? browser->focusWidget() : browser, Qt::Key_Escape);
                    break;
                }
            });
            if (duringConnect)
                QTest::mouseClick(browser->cmdConnect, Qt::LeftButton);
            else
                click(browser->tvMain, row(browser->tvMain, "docs"));
            clickReturned = true;
            EXPECT_TRUE(closedMeanwhile);
            EXPECT_FALSE(freedMeanwhile);
            ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));
            EXPECT_FALSE(FtpConnected());
        }
    EXPECT_TRUE(messages().isEmpty());

    // The next browser connects and lists as ever.
    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(children(browser->tvMain->topLevelItem(0)), QStringList({"docs=//docs"}));
}

// A hostile server: its PWD reply names a folder holding a CR and a command,
// and its files and folders have control characters in their names. None of
// that reaches a command, the status line or a label; the names are shown
// with the characters written out, and using one is refused with a message.
TEST_F(FtpBrowserTest, ControlCharactersFromTheServerNeverReachACommandOrALabel)
{
    server.put("victim.txt", "keep me");
    // (A CR inside a listed name never arrives: text transfers read a lone
    // CR as a line end. Other control characters do.)
    server.put("evil\x07name.txt", "e");
    server.put("esc\x1b[2Jx.txt", "c");
    QDir().mkpath(server.path("sub\x01" "DELE victim.txt"));
    server.stop();
    server.pwdFolder = "/a\rDELE victim.txt";
    ASSERT_TRUE(server.start(root, server.port()));

    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);
    const auto noControls = [](const QString &text) {
        return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    };
    EXPECT_TRUE(noControls(browser->lblDir->text())) << browser->lblDir->text().toStdString();
    EXPECT_EQ(rows(browser->lstMain),
              QStringList({"esc\\u001B[2Jx.txt|1", "evil\\u0007name.txt|1", "victim.txt|7"}));
    ASSERT_EQ(browser->tvMain->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(browser->tvMain->topLevelItem(0)->child(0)->text(0), "sub\\u0001DELE victim.txt");

    // Opening, renaming and deleting such a file is refused, and says why.
    browser->chkClose->setChecked(false);
    click(browser->lstMain, row(browser->lstMain, "evil\\u0007name.txt"));
    EXPECT_EQ(browser->txtFile->text(), "\"evil\\u0007name.txt\"");
    QTest::mouseClick(browser->cmdOpen, Qt::LeftButton);
    EXPECT_TRUE(AllDocuments().isEmpty());
    click(browser->lstMain, row(browser->lstMain, "esc\\u001B[2Jx.txt"));
    browser->toolButton("rename")->trigger();
    browser->toolButton("delete")->trigger();
    const QString refused = "holds a control character, which cannot be sent to the server.";
    ASSERT_EQ(messages().size(), 3);
    EXPECT_EQ(messages()[0], "The name \"evil\\u0007name.txt\" " + refused);
    EXPECT_EQ(messages()[1], "The name \"esc\\u001B[2Jx.txt\" " + refused);
    EXPECT_EQ(messages()[2], messages()[1]);
    EXPECT_TRUE(prompts->askedOf("inputText").isEmpty());

    // The folder: entering it sends nothing of its name either.
    click(browser->tvMain, browser->tvMain->topLevelItem(0)->child(0));
    EXPECT_TRUE(noControls(browser->lblDir->text()));
    EXPECT_EQ(server.get("victim.txt"), "keep me");
    EXPECT_EQ(server.get("evil\x07name.txt"), "e");
    EXPECT_EQ(server.get("esc\x1b[2Jx.txt"), "c");
}

// The server goes while a folder is shown: the next listing leaves the list
// empty, and the status line and the buttons that need a server follow it
// until Connect succeeds again.
TEST_F(FtpBrowserTest, AServerThatHasGoneLeavesNoFolderShown)
{
    server.put("docs/a.txt", "a");
    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);
    click(browser->tvMain, row(browser->tvMain, "docs"));
    ASSERT_EQ(browser->lblDir->text(), "web : /docs");
    ASSERT_EQ(rows(browser->lstMain), QStringList({"a.txt|1"}));

    server.stop();
    browser->toolButton("refresh")->trigger();
    EXPECT_EQ(rows(browser->lstMain), QStringList());
    EXPECT_EQ(browser->lblDir->text(), "web : not connected");
    EXPECT_FALSE(FtpConnected());
    for (const char *key : {"create", "rename", "delete"})
        EXPECT_FALSE(browser->toolButton(key)->isEnabled()) << key;
    browser->mnuNewdir->trigger(); // follows its button: asks nothing
    EXPECT_TRUE(prompts->askedOf("inputText").isEmpty());

    ASSERT_TRUE(server.start(root, server.port()));
    QTest::mouseClick(browser->cmdConnect, Qt::LeftButton);
    EXPECT_EQ(browser->lblDir->text(), "web : /");
    EXPECT_TRUE(browser->toolButton("delete")->isEnabled());
}

// Names as servers may have them: quotes and blanks, a right-to-left
// override, a "*" of their own. Several chosen at once each open under the
// whole name; the override is shown, not obeyed; a "*" of the filter is a
// wildcard wherever the name has one.
TEST_F(FtpBrowserTest, OddNamesOpenWholeShowVisiblyAndFilterAsWildcards)
{
    const QString rlo = QString("evil") + QChar(0x202E) + "txt.exe";
    server.put("say \"hi\" now.t*b", "quoted");
    server.put("x\" \"y.txt", "split");
    server.put(rlo, "reversed");
    server.put("plain.html", "p");
    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(rows(browser->lstMain), QStringList({"evil\\u202Etxt.exe|8", "plain.html|1", "say \"hi\" now.t*b|6",
                                                   "x\" \"y.txt|5"}));

    browser->txtFilter->setText("*.t*");
    browser->toolButton("refresh")->trigger();
    EXPECT_EQ(rows(browser->lstMain), QStringList({"say \"hi\" now.t*b|6", "x\" \"y.txt|5"}));

    click(browser->lstMain, browser->lstMain->topLevelItem(0));
    click(browser->lstMain, browser->lstMain->topLevelItem(1), Qt::ControlModifier);
    EXPECT_EQ(browser->txtFile->text(), "\"say \"hi\" now.t*b\" \"x\" \"y.txt\"");
    QPointer<frmFTP> watched = browser;
    QTest::mouseClick(browser->cmdOpen, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));
    const QList<frmDoc *> docs = AllDocuments();
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[0]->FTPFileName, "say \"hi\" now.t*b");
    EXPECT_EQ(docs[0]->rt->Text(), "quoted");
    EXPECT_EQ(docs[1]->FTPFileName, "x\" \"y.txt");
    EXPECT_EQ(docs[1]->rt->Text(), "split");
    EXPECT_TRUE(messages().isEmpty());
}

// A folder of many files: the list fills in slices, so the window answers
// while it fills; a listing or a file past the limit held in memory is cut
// there (the listing) or not opened (the file), and the user is told.
TEST_F(FtpBrowserTest, ABigFolderFillsInSlicesAndTheLimitsAreSaid)
{
    QDir().mkpath(server.path("many"));
    for (int i = 0; i < 4500; ++i)
        ASSERT_TRUE(server.put(QString("many/f%1.%2").arg(i, 4, 10, QChar('0')).arg(i % 2 ? "txt" : "htm"), "x"));
    server.put("big.txt", QByteArray(3000, 'b'));
    frmFTP *browser = connectedBrowser();
    ASSERT_NE(browser, nullptr);
    browser->chkClose->setChecked(false);

    QList<int> seen; // row counts the event loop saw while the list filled
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { seen << browser->lstMain->topLevelItemCount(); });
    watch.start(0);
    click(browser->tvMain, row(browser->tvMain, "many"));
    watch.stop();
    EXPECT_EQ(browser->lstMain->topLevelItemCount(), 4500);
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [](int n) { return n > 0 && n < 4500; }));
    EXPECT_TRUE(messages().isEmpty());

    pellor::platform::FtpSession::limits().listing = 64 * 1024;
    browser->toolButton("refresh")->trigger();
    const int shown = browser->lstMain->topLevelItemCount();
    EXPECT_GT(shown, 500);
    EXPECT_LT(shown, 4500);
    EXPECT_EQ(browser->lstMain->topLevelItem(0)->text(0), "f0000.htm");
    EXPECT_EQ(messages(), QStringList({QString("The listing of this folder is larger than 64 KB: only its first %1 "
                                               "entries are shown.")
                                           .arg(shown)}));

    pellor::platform::FtpSession::limits().download = 2 * 1024;
    click(browser->tvMain, browser->tvMain->topLevelItem(0));
    click(browser->lstMain, row(browser->lstMain, "big.txt"));
    QTest::mouseClick(browser->cmdOpen, Qt::LeftButton);
    EXPECT_TRUE(AllDocuments().isEmpty());
    EXPECT_EQ(messages().last(), "The file \"big.txt\" is larger than 2 KB and is not opened.");
    pellor::platform::FtpSession::limits() = {};
}

// Saving an FTP document lets the frame run while the server takes the file:
// the upload window may be closed meanwhile (its close box, Escape) and the
// save still ends well; the document itself may be closed too, and the save
// then leaves it alone.
TEST_F(FtpBrowserTest, ClosingTheUploadWindowOrTheDocumentWhileItUploads)
{
    QByteArray text;
    for (int i = 0; i < 120000; ++i)
        text += QByteArray::number(i).rightJustified(99, '.') + '\n';
    ASSERT_TRUE(OpenFtpDownload(text, "big.txt", "/", "web"));
    QPointer<frmDoc> doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    server.stop();
    // 12 MB taken at 3 MB a second: the upload surely runs for a while,
    // whatever the socket buffers hold.
    ASSERT_TRUE(server.start(root, server.port(), 3 * 1024 * 1024));

    // Acts once, as soon as the upload window shows progress.
    const auto midway = [](std::function<void(frmUpload *)> act) {
        auto *watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [watch, act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *upload = qobject_cast<frmUpload *>(w); upload && upload->isVisible() && upload->PB->value() > 0) {
                    watch->deleteLater();
                    watch->stop();
                    act(upload);
                    return;
                }
        });
        watch->start(0);
    };
    for (const bool byEscape : {false, true}) {
        doc->rt->SetText(QString::fromLatin1(text) + (byEscape ? "escape" : "box"));
        doc->Changed = true;
        bool closed = false;
        midway([&](frmUpload *upload) {
            if (byEscape) {
                QTest::keyClick(upload, Qt::Key_Escape);
            } else {
                QCloseEvent close;
                QCoreApplication::sendEvent(upload->windowHandle(), &close);
            }
            closed = !upload->isVisible();
        });
        EXPECT_TRUE(SaveDocumentFile(doc->slot()));
        EXPECT_TRUE(closed);
        EXPECT_FALSE(doc->Changed);
        EXPECT_EQ(server.get("big.txt"), text + (byEscape ? "escape" : "box"));
    }

    doc->rt->SetText(QString::fromLatin1(text) + "typed, then closed unsaved");
    doc->Changed = true;
    const int slot = doc->slot();
    midway([&](frmUpload *) {
        prompts->answer(vbNo); // "Would you like to save your changes?"
        ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuCloseDocument"));
    });
    SaveDocumentFile(slot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.isNull(); }));
    EXPECT_TRUE(AllDocuments().isEmpty());
    EXPECT_EQ(server.get("big.txt"), text + "typed, then closed unsaved");
}
