// The Plug-ins menu over a program folder of the test's own, filled with the
// small plug-ins the test suite builds (tests/support/components).

#include "automation/PluginMenu.h"
#include "tests/automation/AutomationFixture.h"
#include "mainwindow/MenuTree.h"
#include "panes/frmOutput.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace pellor {
namespace {

using platform::AppPaths;

class PluginMenuTest : public test::AutomationTest
{
protected:
    void SetUp() override
    {
        // The program folder holds the plug-ins; the shipped data is the build's.
        program = test::TestEnvironment::instance()->makeDir(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/plugins"));
        QDir().mkpath(program + QStringLiteral("/components"));
        QFile::link(test::binDir() + QStringLiteral("/data"), program + QStringLiteral("/data"));
        AppPaths::setProgramFolder(program);
    }
    void TearDown() override
    {
        if (frame)
            AutomationTest::TearDown();
        AppPaths::setProgramFolder(QString());
    }

    void install(const QString &name, const QString &folder = QStringLiteral("plugins"))
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELLOR_TEST_COMPONENTS_DIR "/") + name + QStringLiteral(".so"),
                                program + QLatin1Char('/') + folder + QLatin1Char('/') + name + QStringLiteral(".so")));
    }
    void touch(const QString &name) { test::writeFile(program + QStringLiteral("/plugins/") + name, "x"); }

    // Loads the frame, which fills the menu from the plug-ins folder.
    void load() { AutomationTest::SetUp(); }

    // The items of the Plug-ins menu above its fixed separator, as the user
    // sees them: captions, "-" for a separator; hidden items left out.
    QStringList shownEntries() const
    {
        QStringList shown;
        for (QAction *a : frame->menu(QStringLiteral("mnuPlugins"))->actions()) {
            if (a->objectName() == QLatin1String("mnuPlugBreak"))
                break;
            if (a->isVisible())
                shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (disabled)"));
        }
        return shown;
    }
    QAction *entry(const QString &caption) const
    {
        for (QAction *a : frame->menu(QStringLiteral("mnuPlugins"))->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    QString output() const { return frame->assistantPane->outputText(); }

    QString program;
};

TEST_F(PluginMenuTest, FolderWithoutPlugInsLeavesTheDisabledPlaceholder)
{
    install(QStringLiteral("NotAComponent"));
    touch(QStringLiteral("Readme.txt"));
    touch(QStringLiteral("Shout.SO")); // capitals do not count
    load();
    EXPECT_EQ(shownEntries(), QStringList{QStringLiteral("No Plugins Found (disabled)")});
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
}

TEST_F(PluginMenuTest, EntriesFollowNamesAndSeparatorsAndNeverEndInOne)
{
    install(QStringLiteral("PlugA"));     // "Plug &A", PlugBreak true
    install(QStringLiteral("PlugB"));     // "Plug B", no PlugBreak
    install(QStringLiteral("PlugBlank")); // a blank name, PlugBreak true: a separator only
    load();
    EXPECT_EQ(shownEntries(), (QStringList{QStringLiteral("Plug &A"), QStringLiteral("-"), QStringLiteral("Plug B")}));
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(PluginMenuTest, ChoosingAnEntryRunsTheFreshPlugInWithAHostObject)
{
    install(QStringLiteral("PlugA"));
    install(QStringLiteral("PlugB"));
    load();
    ASSERT_NE(entry(QStringLiteral("Plug B")), nullptr);
    entry(QStringLiteral("Plug B"))->trigger();
    EXPECT_TRUE(output().contains(QStringLiteral("-> Plug B ran; instance self"))) << output().toStdString();
    entry(QStringLiteral("Plug &A"))->trigger(); // item 0 of the array
    EXPECT_TRUE(output().contains(QStringLiteral("-> Plug &A ran; instance self"))) << output().toStdString();
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(PluginMenuTest, AMarkerStandsForTheComponentOfItsName)
{
    install(QStringLiteral("PlugB"), QStringLiteral("components"));
    touch(QStringLiteral("PlugB.spl"));
    load();
    EXPECT_EQ(shownEntries(), QStringList{QStringLiteral("Plug B")});
    entry(QStringLiteral("Plug B"))->trigger();
    EXPECT_TRUE(output().contains(QStringLiteral("Plug B ran"))) << output().toStdString();
}

TEST_F(PluginMenuTest, FailuresAtAClickShowTheTwoBoxes)
{
    install(QStringLiteral("PlugFails"));
    install(QStringLiteral("PlugB"));
    load();
    entry(QStringLiteral("Plug Fails"))->trigger();
    auto boxes = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Unable to initialize the plug-in PlugFails.so"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Plugin Error"));
    EXPECT_EQ(boxes[0].style, platform::vbCritical);
    EXPECT_EQ(boxes[1].text, QStringLiteral("The plug-in failed on purpose"));
    EXPECT_EQ(boxes[1].style, platform::vbOKOnly);

    // A library deleted after start: the same two boxes, the reason second.
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/plugins/PlugB.so")));
    entry(QStringLiteral("Plug B"))->trigger();
    boxes = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Unable to initialize the plug-in PlugB.so"));
    EXPECT_TRUE(boxes[3].text.contains(QStringLiteral("not found"))) << boxes[3].text.toStdString();
}

// The shipped file-search plug-in, run from the menu as the user runs it:
// its window lists what it finds and opens the checked files as documents.
TEST_F(PluginMenuTest, FilequestOpensTheFilesItFindsAsDocuments)
{
    ASSERT_TRUE(QFile::copy(test::binDir() + QStringLiteral("/plugins/Filequest.so"),
                            program + QStringLiteral("/plugins/Filequest.so")));
    load();
    EXPECT_EQ(shownEntries(), QStringList{QStringLiteral("&Search && Open Files..")});
    const QString tree = test::TestEnvironment::instance()->makeDir(QStringLiteral("tree"));
    test::writeFile(tree + QStringLiteral("/notes.txt"), "notes");
    test::writeFile(tree + QStringLiteral("/sub/read.md"), "read me");
    test::writeFile(tree + QStringLiteral("/page.htm"), "<p>");

    test::whenModalShows<QDialog>([tree](QDialog *form) {
        form->findChild<QLineEdit *>(QStringLiteral("txtCriteria"))->setText(QStringLiteral("*.txt;*.md"));
        form->findChild<QLineEdit *>(QStringLiteral("txtFrom"))->setText(tree);
        auto *go = form->findChild<QAbstractButton *>(QStringLiteral("cmdGo"));
        QTest::mouseClick(go, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([go] { return go->text() == QLatin1String("&Find Files"); }, 5000));
        auto *list = form->findChild<QAbstractItemView *>(QStringLiteral("lstMain"));
        ASSERT_EQ(list->model()->rowCount(), 2);
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5)); // checks every row
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdOpen")), Qt::LeftButton);
    });
    entry(QStringLiteral("&Search && Open Files.."))->trigger();
    QStringList opened;
    for (frmDoc *doc : AllDocuments())
        opened << doc->Filename;
    opened.sort();
    EXPECT_EQ(opened, (QStringList{tree + QStringLiteral("/notes.txt"), tree + QStringLiteral("/sub/read.md")}));
}

TEST_F(PluginMenuTest, TagsmithInsertsItsSnippetsIntoTheActiveDocument)
{
    ASSERT_TRUE(QFile::copy(test::binDir() + QStringLiteral("/plugins/Tagsmith.so"),
                            program + QStringLiteral("/plugins/Tagsmith.so")));
    load();
    EXPECT_EQ(shownEntries(), QStringList{QStringLiteral("&Tagsmith")}); // its separator ends the list
    frmDoc *doc = openDocument(QStringLiteral("page.htm"), "<p>");
    ASSERT_NE(doc, nullptr);
    doc->rt->SetCaretPos(0, 3);

    bool shown = false;
    test::whenModalShows<QDialog>([&shown](QDialog *window) {
        shown = window->windowTitle() == QLatin1String("Tagsmith");
        auto *tabs = window->findChild<QTabBar *>(QStringLiteral("tbMain"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("txtL1")), QStringLiteral("a.htm"));
        QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("txtL2")), QStringLiteral("A"));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdLink")), Qt::LeftButton);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    ASSERT_TRUE(test::chooseMenuItem(*frame, QStringLiteral("Plugin"), 0));
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc->rt->property("Text").toString(), QStringLiteral("<p><a href=\"http://a.htm\" target=\"_Default\" >A</a>"));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
}

TEST(PluginProgId, OneRuleForLibrariesAndMarkers)
{
    const struct { const char *file, *progId; } cases[] = {
        {"Filequest.so", "Filequest.IConnect"}, {"Sample.spl", "Sample.IConnect"},
        {"Sample.SO", ""}, {"Sample.Spl", ""}, {".so", ""}, {"notes.txt", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(automation::PluginProgId(QString::fromLatin1(c.file)), QString::fromLatin1(c.progId)) << c.file;
}

} // namespace
} // namespace pellor
