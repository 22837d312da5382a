// The assistant pane's tabs for the controls named in the assistant lists,
// over a program folder with the test suite's own control library, and the
// shipped list with the real controls.

#include "automation/AssistantHost.h"
#include "panes/AssistantLoader.h"
#include "panes/frmOutput.h"
#include "platform/paths/AppPaths.h"
#include "tests/automation/AutomationFixture.h"

#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QTabBar>
#include <QTest>

namespace pellor {
namespace {

using platform::AppPaths;

// Builds a program folder for each test, points AppPaths at it, and checks how the entries of the
// assistant lists become controls and tabs on the output pane. The pane takes the lists in while
// it is constructed, so a test writes its lists and settings first and creates the frmOutput
// afterwards. The program folder is shared by the whole process, which is why both fixtures set it
// in SetUp and reset it in TearDown. The line parser is also tested alone, and the shipped list is
// tried with real clicks in a loaded frame.
class AssistantLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = test::TestEnvironment::instance()->makeDir(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/components"));
        // The part before the dot in an entry such as PlugB.Label names this library, so the
        // entries can load only if the copy succeeds.
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELLOR_TEST_COMPONENTS_DIR "/PlugB.so"),
                                program + QStringLiteral("/components/PlugB.so")));
        AppPaths::setProgramFolder(program);
        QDir().mkpath(AppPaths::assistantsFolder());
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    void list(const QString &name, const QByteArray &text)
    {
        test::writeFile(AppPaths::assistantsFolder() + u'/' + name, text);
    }

    // The assistant tabs: caption, tag and whether the tab shows picture 5.
    static QStringList assistantTabs(const frmOutput &pane)
    {
        // Each tab becomes one text such as "Hosted One k0 default". The loop starts at 4 because
        // the pane's own tabs take 0 to 3. Picture 5 is index 4 of imgMain, and equal cache keys
        // mean that the tab shares that very icon.
        QStringList tabs;
        for (int i = 4; i < pane.tbMain->count(); ++i)
            tabs << pane.tbMain->tabText(i) + u' ' + pane.tbMain->tabData(i).toString()
                        + (pane.tbMain->tabIcon(i).cacheKey() == pane.imgMain.value(4).cacheKey() ? " default" : " own");
        return tabs;
    }

    QString program;
};

// A number is used up by each entry that has a name and an identifier, even if no tab remains:
// Hosted One 0, Ghost 1, Plain Label 2, its repeat 3, Cut 4, With Picture 5. The two lines lacking
// a name or an identifier count for nothing.
TEST_F(AssistantLoaderTest, OneTabPerEntryNumberedAcrossTheLists)
{
    // The picture lies beside the lists, because the entry names it without a folder.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(AppPaths::assistantsFolder() + QStringLiteral("/pic.png")));
    QByteArray first = "; a comment\r\n"
                       "   ; an indented comment\r\n"
                       "[Section]\r\n"
                       "Hosted One=PlugB.HostedLabel\r\n"
                       "Ghost=Nowhere.Thing\r\n"                    // uses up number 1
                       "Plain Label = PlugB.Label , missing.png\r\n" // a missing picture: picture 5
                       "Plain Label=PlugB.Label\r\n"                 // the name is taken: its tab goes
                       "=PlugB.Label\r\n"
                       "No Identifier=\r\n"
                       "Cut=PlugB.Label";
    // Appended as a single character, because a NUL inside the literal would end the text there.
    // The ",pic.png" behind it belongs to the line of Cut and must be dropped, so Cut shows the
    // default picture.
    first += '\0'; // a NUL ends the line
    first += ",pic.png\r\n"
             "With Picture=PlugB.Label,pic.png,ignored\n";
    list(QStringLiteral("a.ini"), first);
    // The numbering goes on from the list before, so this entry gets 6 and not 0. The next file
    // has the same form but is not an .ini file, so it adds no tab.
    list(QStringLiteral("b.ini"), "Later=PlugB.Label");
    list(QStringLiteral("c.txt"), "Not A List=PlugB.Label");

    frmOutput pane(nullptr, automation::OfferAssistantHost);
    EXPECT_EQ(assistantTabs(pane), (QStringList{"Hosted One k0 default", "Plain Label k2 default", "Cut k4 default",
                                                "With Picture k5 own", "Later k6 default"}));
    EXPECT_EQ(pane.mLastAssistant, 6);
    // Five pictures up to the default one, and pic.png. The missing picture adds none.
    EXPECT_EQ(pane.imgMain.size(), 6);

    // Controls are named without blanks; only the one with PlugMain took a host.
    const struct { int number; const char *control; bool host; const char *text; } controls[] = {
        {0, "HostedOne", true, "has a host"}, {1, nullptr, false, ""},        {2, "PlainLabel", false, "test control"},
        {3, nullptr, false, ""},              {5, "WithPicture", false, "test control"},
    };
    for (const auto &c : controls) {
        QWidget *control = pane.assistant(c.number);
        // Numbers 1 and 3 belong to Ghost and the repeated name, so they must give null. This has
        // to be an assertion, since the checks below use the pointer.
        ASSERT_EQ(control != nullptr, c.control != nullptr) << c.number;
        EXPECT_EQ(pane.assistantHost(c.number) != nullptr, c.host) << c.number;
        if (!control)
            continue;
        EXPECT_EQ(control->objectName(), QString::fromLatin1(c.control));
        EXPECT_EQ(qobject_cast<QLabel *>(control)->text(), QString::fromLatin1(c.text));
    }

    // Choosing a tab shows its control alone, where the lists go.
    pane.resize(400, 260);
    pane.show();
    // Tab positions and assistant numbers differ: With Picture is number 5, but it stands fourth
    // after the pane's own four tabs, at index 7.
    QTest::mouseClick(pane.tbMain, Qt::LeftButton, {}, pane.tbMain->tabRect(7).center());
    EXPECT_TRUE(pane.assistant(5)->isVisible());
    EXPECT_FALSE(pane.assistant(0)->isVisible());
    EXPECT_FALSE(pane.txtOp->isVisible());
    EXPECT_EQ(pane.assistant(5)->geometry(), pane.lstRec()->geometry());
}

// The last number is 0 here too, which is also the number of a first entry, so it is the tab count
// that shows nothing was loaded.
TEST_F(AssistantLoaderTest, NoListLeavesTheFourTabs)
{
    list(QStringLiteral("empty.ini"), "");
    frmOutput pane(nullptr, automation::OfferAssistantHost);
    EXPECT_EQ(pane.tabCount(), 4);
    EXPECT_EQ(pane.mLastAssistant, 0);

    // The four tabs show the style's pictures, read when first drawn.
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_ComputerIcon, QStyle::SP_DialogApplyButton,
                                               QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogDetailedView};
    for (int i = 0; i < 4; ++i) {
        // Asking for a pixmap makes the icon draw itself, which is when its picture is read. The
        // comparison is of pixels, as the two icons are separate objects.
        const QImage shown = pane.tbMain->tabIcon(i).pixmap(16).toImage();
        EXPECT_FALSE(shown.isNull()) << i;
        EXPECT_EQ(shown, QIcon(pane.style()->standardPixmap(pictures[i])).pixmap(16).toImage()) << i;
    }
}

// The start tab counts from 1: after the pane's four tabs First is 5 and Second is 6. The same tab
// is index 5 on the tab bar and assistant number 1. isHidden is asked because the pane is never
// shown, so isVisible would be false for any control.
TEST_F(AssistantLoaderTest, AnAssistantTabCanBeTheStartTab)
{
    list(QStringLiteral("a.ini"), "First=PlugB.Label\r\nSecond=PlugB.Label\r\n");
    frmOutput::saveStartTabSetting(6);
    frmOutput pane(nullptr, automation::OfferAssistantHost);
    EXPECT_EQ(pane.selectedTab(), 6);
    EXPECT_EQ(pane.tbMain->tabText(5), QStringLiteral("Second"));
    EXPECT_FALSE(pane.assistant(1)->isHidden());
}

TEST(AssistantList, EntriesOfALine)
{
    // Blanks around a part go but those inside a name stay, and text after a second comma is
    // ignored. A line without an identifier gives no entry, even if it names a picture.
    const struct { const char *line; QList<panes::AssistantEntry> entries; } cases[] = {
        {"Name=Lib.Class", {{"Name", "Lib.Class", ""}}},
        {"  Two Words  =  Lib.Class ,  icon.png , more", {{"Two Words", "Lib.Class", "icon.png"}}},
        {"Name=Lib.Class,", {{"Name", "Lib.Class", ""}}},
        {"Name=,icon.png", {}},
        {"Name", {}},
        {";Name=Lib.Class", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(panes::ParseAssistantList(QString::fromLatin1(c.line)), c.entries) << c.line;
}

// The shipped list with the real controls, in the loaded frame.
class ShippedAssistantsTest : public test::AutomationTest
{
protected:
    void SetUp() override
    {
        program = test::TestEnvironment::instance()->makeDir(QStringLiteral("program"));
        QFile::link(test::binDir() + QStringLiteral("/data"), program + QStringLiteral("/data"));
        QFile::link(test::binDir() + QStringLiteral("/components"), program + QStringLiteral("/components"));
        AppPaths::setProgramFolder(program);
        AppPaths::seedDataRoot();
        // The frame is loaded here and builds its assistant pane, so the links, the program folder
        // and the seeded data must be in place before this call.
        AutomationTest::SetUp();
    }
    void TearDown() override
    {
        AutomationTest::TearDown();
        AppPaths::setProgramFolder(QString());
    }
    QString program;
};

TEST_F(ShippedAssistantsTest, TheGameAndTheDiaryHaveTheirTabs)
{
    frmOutput *pane = frame->assistantPane;
    ASSERT_EQ(pane->tabCount(), 6);
    EXPECT_EQ(pane->tbMain->tabText(4), QStringLiteral("Tic Tac Toe"));
    EXPECT_EQ(pane->tbMain->tabText(5), QStringLiteral("Diary"));

    // A move on the game's board, and the computer's answer.
    QTest::mouseClick(pane->tbMain, Qt::LeftButton, {}, pane->tbMain->tabRect(4).center());
    QWidget *game = pane->findChild<QWidget *>(QStringLiteral("TicTacToe"));
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isVisible());
    // The board is read below without waiting, so the computer's answer has to be made by the time
    // the click returns.
    QTest::mouseClick(game->findChild<QLabel *>(QStringLiteral("Square4")), Qt::LeftButton);
    QString board;
    for (int i = 0; i < 9; ++i)
        board += game->findChild<QLabel *>(QStringLiteral("Square%1").arg(i))->text();
    EXPECT_EQ(board.count(u'X'), 1);
    EXPECT_EQ(board.count(u'O'), 1);

    QTest::mouseClick(pane->tbMain, Qt::LeftButton, {}, pane->tbMain->tabRect(5).center());
    QWidget *diary = pane->findChild<QWidget *>(QStringLiteral("Diary"));
    ASSERT_NE(diary, nullptr);
    EXPECT_TRUE(diary->isVisible());
    EXPECT_FALSE(game->isVisible());
    EXPECT_NE(diary->findChild<QCalendarWidget *>(), nullptr);
}

} // namespace
} // namespace pellor
