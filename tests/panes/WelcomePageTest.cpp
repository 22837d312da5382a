// The welcome page: shown at start or by File > New Project, it makes project
// folders from templates and links to the frame's commands.
#include "core/LabelControl.h"
#include "core/modReg.h"
#include "panes/frmWelcome.h"
#include "panes/frmWork.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

using namespace pellor::test;
using pellor::platform::AppPaths;

namespace {

// Hidden items are asked for so that a template's .hidden would show up here if it were copied.
// Sorting by name gives a fixed order, and a folder that doesn't exist gives an empty list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class WelcomePage : public FrameFixture
{
protected:
    // Writes two templates, so the page's list has Blank in row 0 and Site in row 1; the tests
    // pick them by those row numbers.
    void afterLoad() override
    {
        // One template with every kind of item a template folder can hold.
        const QString t = AppPaths::templatesFolder() + "/Site";
        // The upper-case name checks that the info text is found whatever its case, and the CRLF
        // line ends come back as plain \n from the page's text box.
        writeBytes(t + "/INFO.TXT", "About this site\r\nsecond line\r\n");
        writeBytes(t + "/icon.ico", QByteArray());
        writeBytes(t + "/index.html", "<p>hi</p>");
        // The hidden file and the images subfolder must not reach a project; only index.html, and
        // web.inf for the address, are expected there.
        writeBytes(t + "/.hidden", "h");
        writeBytes(t + "/images/logo.png", "png");
        writeBytes(AppPaths::templatesFolder() + "/Blank/readme.txt", "read me");
    }

    // Opens the page through File > New Project and acts on it; true when it showed.
    bool withPage(std::function<void(frmWelcome *)> act, bool explicitly = true)
    {
        bool shown = false;
        // The callback has to be in place before the page opens, because the opening call below
        // returns only once the page has closed.
        whenModalShows<frmWelcome>([&](frmWelcome *page) {
            shown = true;
            // Key presses go to the application's focus widget, so the page must be the active
            // window before act runs.
            QTest::qWaitFor([page] { return QApplication::activeWindow() == page; });
            act(page);
        });
        // The menu stands for the user asking, which shows the page even when the Welcome setting
        // is 0. The direct call with false stands for program start, where that setting decides.
        if (explicitly)
            chooseMenuItem(*frame, "mnuNewProject");
        else
            frmWelcome::ShowNewProj(false);
        // Being shown is not enough: the page must also be gone once the call has returned.
        return shown && !frmWelcome::current();
    }
};

} // namespace

TEST_F(WelcomePage, ShowAtStartOffGivesANewDocumentUnlessAskedFor)
{
    SaveInterfaceSetting("Options", "Welcome", 0);
    SaveInterfaceSetting("Options", "ProjectFolder", "/kept");
    // With the setting at 0 this makes a new document in place of the page, and the saved project
    // folder stays untouched.
    frmWelcome::ShowNewProj(false);
    ASSERT_EQ(AllDocuments().size(), 1);
    EXPECT_EQ(ActiveDocument()->Caption(), "> New Document (Txt) 1");
    EXPECT_EQ(GetInterfaceSetting("Options", "ProjectFolder", "").toString(), "/kept");

    bool unchecked = false;
    QString folder;
    ASSERT_TRUE(withPage([&](frmWelcome *page) {
        // Read while the page is still open; the checks follow after it closes.
        unchecked = !page->chkLoadTipsAtStartup->isChecked();
        folder = page->txtFolder->text();
        // The user ticks the box, then leaves with Esc.
        QTest::mouseClick(page->chkLoadTipsAtStartup, Qt::LeftButton, {}, QPoint(5, page->chkLoadTipsAtStartup->height() / 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }));
    EXPECT_TRUE(unchecked);
    EXPECT_EQ(folder, "/kept");
    // The ticked box is saved even though the page was left with Esc. No second document is made
    // either, since leaving the page creates nothing.
    EXPECT_EQ(GetInterfaceSetting("Options", "Welcome", "").toInt(), 1);
    EXPECT_EQ(AllDocuments().size(), 1);
}

TEST_F(WelcomePage, ATemplateBecomesAProjectWithItsPlainFilesAndAddress)
{
    // Nothing here makes this folder beforehand, so creating the project has to make both work and
    // My Site.
    const QString parent = dir + "/work";
    QStringList templates, info;
    ASSERT_TRUE(withPage([&](frmWelcome *page) {
        for (int i = 0; i < page->lstNew->count(); ++i)
            templates << page->lstNew->item(i)->text();
        // Row 1 is Site. Choosing it fills the info box from INFO.TXT.
        page->lstNew->setCurrentRow(1);
        info << page->txtInfo->toPlainText();
        EXPECT_EQ(page->txtName->text(), "NewProject");
        EXPECT_EQ(page->txtFolder->text(), QDir::homePath() + "/Projects");
        page->txtFolder->setText(parent + "/"); // one trailing separator is dropped
        page->txtUrl->setText("http://localhost/site ");
        // The name box has the keyboard, its text selected: typing replaces it, Enter creates.
        EXPECT_EQ(QApplication::focusWidget(), page->txtName);
        typeKeys("My Site");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(templates, (QStringList{"Blank Project", "Site Project"}));
    EXPECT_EQ(info, QStringList{"About this site\nsecond line\n"});

    const QString project = parent + "/My Site";
    EXPECT_EQ(entries(project), (QStringList{"index.html", "web.inf"}));
    // The address is written as typed, with its trailing blank; only an address made up of nothing
    // but blanks is left out, as the next test shows.
    EXPECT_EQ(readBytes(project + "/web.inf"), "http://localhost/site ");
    EXPECT_EQ(GetInterfaceSetting("Workdir", "Path", "").toString(), project);
    // The saved folder is the parent without the separator typed after it, so the next page opens
    // on a tidy path.
    EXPECT_EQ(GetInterfaceSetting("Options", "ProjectFolder", "").toString(), parent);
    EXPECT_EQ(frame->workDesk->projectPath(), project);
    // The current path is reported with symbolic links resolved, so the expected side is made
    // canonical too.
    EXPECT_EQ(QDir::currentPath(), QDir(project).canonicalPath());
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
}

TEST_F(WelcomePage, CreateNowChecksTheNameAndFolderFirst)
{
    writeBytes(dir + "/taken/Old/keep.txt", "k");
    // An empty message marks the case that should succeed; otherwise it is the exact text of the
    // one box expected.
    struct Case { const char *what; QString folder; QString name; QString url; QString message; QStringList made; };
    const Case cases[] = {
        {"blank name", dir, "  ", "", "Invalid Project Name Or Project Folder\r\n\r\nKindly specify a valid Project Name or "
                                   "Project Folder to create the project", {}},
        {"existing folder", dir + "/taken", "Old", "http://x",
         dir + "/taken/Old already exists..\r\n\r\nKindly specify a different Project Name or Project Folder to create "
               "the project", {"keep.txt"}},
        {"address of blanks, name with two levels", dir + "/two", "a/b", "   ", "", {}},
    };
    for (const Case &c : cases) {
        // Earlier prompts are dropped so that the count below covers this case alone.
        prompts->asked.clear();
        bool stayed = false;
        withPage([&](frmWelcome *page) {
            page->lstNew->setCurrentRow(0);
            page->txtFolder->setText(c.folder);
            page->txtName->setText(c.name);
            page->txtUrl->setText(c.url);
            page->runLink(frmWelcome::CreateNow);
            // A refused name leaves the page open. It must then be cancelled, or the modal call in
            // withPage would never return.
            stayed = page->isVisible();
            if (stayed)
                page->runLink(frmWelcome::Cancel);
        });
        const auto asked = prompts->askedOf("messageBox");
        if (c.message.isEmpty()) {
            EXPECT_FALSE(stayed) << c.what;
            EXPECT_TRUE(asked.isEmpty()) << c.what;
            // Row 0 copies Blank's readme.txt. The name a/b makes two nested folders, and the
            // address of three blanks writes no web.inf.
            EXPECT_EQ(entries(dir + "/two/a/b"), QStringList{"readme.txt"}) << c.what;
        } else {
            EXPECT_TRUE(stayed) << c.what;
            ASSERT_EQ(asked.size(), 1) << c.what;
            EXPECT_EQ(asked[0].text, c.message) << c.what;
            EXPECT_EQ(asked[0].title, "Invalid Folder") << c.what;
        }
    }
    // The refusal left the existing folder as it was, with nothing added and nothing removed.
    EXPECT_EQ(entries(dir + "/taken/Old"), QStringList{"keep.txt"});
}

TEST_F(WelcomePage, FilesThatCannotBeCopiedAreListedToTheUser)
{
    SmallDisk disk("projects", 256);
    PELLOR_REQUIRE_SMALL_DISK(disk);
    // At 400 * 1024 = 409600 bytes this file is meant to be too big for the small disk, while the
    // few bytes of index.html fit.
    writeBytes(AppPaths::templatesFolder() + "/Site/big.bin", QByteArray(400 * 1024, 'x'));
    withPage([&](frmWelcome *page) {
        page->lstNew->setCurrentRow(1);
        page->txtFolder->setText(disk.path());
        page->txtName->setText("P");
        page->runLink(frmWelcome::CreateNow);
    });
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_TRUE(prompts->askedOf("messageBox")[0].text.contains("big.bin"));
    // The failed copy leaves no partial big.bin behind and doesn't keep index.html from arriving.
    EXPECT_EQ(entries(disk.path() + "/P"), QStringList{"index.html"});
}

TEST_F(WelcomePage, TipsComeFromTheTipsFile)
{
    // The optional separates a missing file (nullopt) from one that exists but is empty.
    struct Case { const char *what; std::optional<QByteArray> file; QStringList possible; };
    const Case cases[] = {
        {"three tips", QByteArray("one\r\n two \r\nthree\r\n"), {"one", " two ", "three"}},
        {"no tips file", std::nullopt, {"Pellor Tips: Unable to display tips. Tips not found"}},
        {"empty tips file", QByteArray(), {""}},
    };
    for (const Case &c : cases) {
        const QString path = AppPaths::appDataFolder() + "tips.dat";
        // Without this the file from the case before would still be there when the missing file is
        // tried.
        QFile::remove(path);
        if (c.file)
            writeBytes(path, *c.file);
        QString shown;
        withPage([&](frmWelcome *page) {
            shown = page->lblTipText->text();
            page->runLink(frmWelcome::Cancel);
        });
        // Which of the tips comes up is left open, so membership is tested. Blanks around a tip
        // are kept: " two " counts, "two" doesn't.
        EXPECT_TRUE(c.possible.contains(shown)) << c.what << ": " << shown.toStdString();
    }
    // A missing tips file is told on the label only, never in a message box.
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
}

TEST_F(WelcomePage, ATaskLinkClosesThePageThenRunsItsCommand)
{
    // The open dialog is answered with no files, so the command runs but opens nothing.
    prompts->answerFiles({});
    bool closedFirst = false;
    int linkPictures = 0;
    ASSERT_TRUE(withPage([&](frmWelcome *page) {
        // Each task link has its small picture on the label beside it.
        for (const QLabel *label : page->findChildren<QLabel *>())
            if (!label->pixmap().isNull() && label->pixmap().size() == QSize(16, 16))
                ++linkPictures;
        QTest::mouseClick(page->lblCommand[frmWelcome::OpenDocument]->lblMain, Qt::LeftButton);
        // Checked right after the click, while the page's modal call is still on the stack: the
        // dialog must not have been asked for yet. After withPage returns, it has been asked for
        // exactly once.
        closedFirst = prompts->askedOf("openFileNames").isEmpty();
    }));
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(prompts->askedOf("openFileNames").size(), 1);
    EXPECT_EQ(linkPictures, 5);
}

// Works on the templates and tips in the source tree, so it needs no frame and no fixture.
TEST(ShippedTemplates, EachHasItsInfoPictureAndFiles)
{
    const auto list = pellor::panes::ListProjectTemplates(sourceDir() + "/data/templates");
    ASSERT_EQ(list.size(), 3);
    for (const auto &t : list) {
        // The pixmap is null when the icon file is missing or can't be decoded, so one check
        // covers both.
        EXPECT_FALSE(QIcon(t.iconFile).pixmap(32, 32).isNull()) << t.caption.toStdString();
        EXPECT_TRUE(QFileInfo::exists(t.folder + "/info.txt")) << t.caption.toStdString();
        // The count includes info.txt itself.
        EXPECT_GE(entries(t.folder).size(), 3) << t.caption.toStdString();
    }
    EXPECT_FALSE(pellor::panes::ReadTips(sourceDir() + "/data/appdata/tips.dat").isEmpty());
}
