// The design view's insert dialogs and colour palette, used as a user does:
// boxes typed into, buttons clicked, keys pressed. The design control is a
// stand-in that records what the dialogs hand it.

#include "core/modReg.h"
#include "documents/HtmlDialogs.h"
#include "platform/prompt/Prompt.h"
#include "platform/webview/ScriptedDesignEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pellor::platform;
using pellor::documents::frmColor;
using pellor::documents::frmTable;

namespace {

const QString kRows = QStringLiteral("Please specify a positive integer for the number of table rows.");
const QString kCols = QStringLiteral("Please specify a positive integer for the number of table columns.");

// GoogleTest builds a new fixture for each test, so the recorded runs start empty. SetUp puts
// scripted prompts in place before any dialog can ask something.
class HtmlDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { prompts = &ScriptedPrompts::installNew(); }
    ScriptedPrompts *prompts = nullptr;
    ScriptedDesignEdit design;
};

} // namespace

TEST_F(HtmlDialogsTest, InsertTableRefusesSizesThatAreNoWholePositiveCount)
{
    struct Case
    {
        const char *rows;
        const char *cols;
        QString message; // empty: the table goes in
        int numRows = 0;
        int numCols = 0;
    };
    const Case cases[] = {
        {"", "2", kRows},
        {"abc", "2", kRows},
        {"-1", "2", kRows},
        {"0", "2", kRows},
        {"0.4", "2", kRows},  // no row at all once rounded
        {"0.5", "2", kRows},  // halves go to the even number: 0
        {"1e12", "2", kRows}, // more than a count holds
        {"3", "", kCols},
        {"3", "x", kCols},
        {"3", "0", kCols},
        {"0", "0", kRows}, // rows are checked first
        {"2.5", "3.5", {}, 2, 4},
        {" 3 ", "4", {}, 3, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("rows \"") + c.rows + "\", columns \"" + c.cols + "\"");
        // The prompts and the design control outlive a single case, so their records are emptied
        // or the counts below would add up.
        prompts->asked.clear();
        design.runs.clear();
        frmTable dialog(&design, nullptr);
        dialog.show();
        dialog.Rows->setText(QString::fromLatin1(c.rows));
        dialog.Cols->setText(QString::fromLatin1(c.cols));
        QTest::mouseClick(dialog.OkCmd, Qt::LeftButton);
        if (!c.message.isEmpty()) {
            ASSERT_EQ(prompts->asked.size(), 1);
            EXPECT_EQ(prompts->asked[0].text, c.message);
            EXPECT_EQ(prompts->asked[0].style, vbCritical);
            EXPECT_EQ(prompts->asked[0].title, "Pellor");
            // The dialog stays open so that the size can be corrected.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(design.runs.isEmpty());
            continue;
        }
        EXPECT_TRUE(prompts->asked.isEmpty());
        EXPECT_FALSE(dialog.isVisible());
        // Comparing the whole list also shows that the command ran once and no other ran with it.
        ASSERT_EQ(design.commands(), QList<int>({decmd::InsertTable}));
        EXPECT_EQ(design.runs[0].option, OptionDontPrompt);
        const auto param = design.runs[0].input.value<InsertTableParam>();
        EXPECT_EQ(param.NumRows, c.numRows);
        EXPECT_EQ(param.NumCols, c.numCols);
    }
}

TEST_F(HtmlDialogsTest, InsertTableStartsFromTheDefaultsAndKeepsThemForEmptyBoxes)
{
    frmTable dialog(&design, nullptr);
    dialog.show();
    // A parameter block as constructed serves as the yardstick, so the test holds no copy of the
    // default values.
    const InsertTableParam defaults;
    EXPECT_EQ(dialog.Rows->text(), QString::number(defaults.NumRows));
    EXPECT_EQ(dialog.TableAttrs->text(), defaults.TableAttrs);

    // Esc is not Cancel here.
    QTest::keyClick(dialog.Rows, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    dialog.Rows->setText(QStringLiteral("3"));
    dialog.Cols->setText(QStringLiteral("4"));
    // Emptied on purpose: an empty box must hand over the default attributes, not an empty string.
    dialog.TableAttrs->clear();
    dialog.CellAttrs->setText(QStringLiteral("valign=top"));
    dialog.TableCaption->setText(QStringLiteral("Prices & <costs>"));
    QTest::mouseClick(dialog.OkCmd, Qt::LeftButton);
    ASSERT_EQ(design.runs.size(), 1);
    const auto param = design.runs[0].input.value<InsertTableParam>();
    EXPECT_EQ(param.TableAttrs, defaults.TableAttrs);
    EXPECT_EQ(param.CellAttrs, "valign=top");
    // The markup is built from what the dialog handed over, which ties the boxes to the final
    // table. The caption must be escaped, and 3 rows of 4 columns give 12 cells, each with the
    // attributes typed.
    const QString html = tableHtml(param);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<table ") + defaults.TableAttrs + QStringLiteral("><caption>Prices &amp; &lt;costs&gt;</caption>")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);
    EXPECT_EQ(html.count(QStringLiteral("<td valign=top>")), 12);

    // Cancel inserts nothing.
    frmTable again(&design, nullptr);
    again.show();
    QTest::mouseClick(again.CancelCmd, Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    // The one run is still that of the first dialog.
    EXPECT_EQ(design.runs.size(), 1);
}

TEST_F(HtmlDialogsTest, PaletteReturnsTheChosenColourAndKeepsItsCustomColours)
{
    // Colours are numbers with red in the lowest byte, so 0x8080FF is red FF, green 80, blue 80.
    // The list holds six rows of seven first, then the six boxes of the eighth column: row 6,
    // column 3 is 5 * 7 + 2 = 37, and the eighth column starts at 42.
    const QList<int> fixed = frmColor::fixedColors();
    ASSERT_EQ(fixed.size(), 48);
    EXPECT_EQ(fixed[0], 0xFFFFFF);
    EXPECT_EQ(fixed[8], 0x8080FF);  // row 2, column 2: red FF, green 80, blue 80
    EXPECT_EQ(fixed[37], 0x404080); // row 6, column 3: 804040
    EXPECT_EQ(fixed[42], 0xFFC0FF); // column 8 after the first seven
    EXPECT_EQ(fixed[43], fixed[44]); // FF00FF twice

    struct Case
    {
        const char *how;
        std::function<void(frmColor &)> act;
        QString colour;
        QString isDefault;
    };
    // A clicked box returns its own number and leaves the default mark empty. Default, Cancel and
    // Esc all return the colour the caller set as default, here 255, together with the mark, so a
    // caller cannot tell a cancel from a choice of the default.
    const Case cases[] = {
        {"a fixed box", [](frmColor &d) { QTest::mouseClick(d.Picture1[8], Qt::LeftButton); }, QString::number(0x8080FF), ""},
        {"a custom box", [](frmColor &d) { QTest::mouseClick(d.Picture2[1], Qt::LeftButton); }, QString::number(0xFFFFFF), ""},
        {"Default", [](frmColor &d) { QTest::mouseClick(d.Label3, Qt::LeftButton); }, "255", "Default"},
        {"Cancel", [](frmColor &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }, "255", "Default"},
        {"Esc", [](frmColor &d) { QTest::keyClick(&d, Qt::Key_Escape); }, "255", "Default"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // Stored as empty before each case. The palette reads that as white and must write white
        // back on closing, which the last check of the loop looks for.
        SaveInterfaceSetting(QStringLiteral("Settings"), QStringLiteral("cust3"), QString());
        frmColor palette;
        // Given before the palette is used, since three of the five ways out return it.
        palette.chdefaultcolor = QStringLiteral("255");
        palette.show();
        c.act(palette);
        EXPECT_FALSE(palette.isVisible());
        EXPECT_EQ(palette.chcolor, c.colour);
        EXPECT_EQ(palette.chdefault, c.isDefault);
        // Written back whatever ended the window, changed or not.
        EXPECT_EQ(GetInterfaceSetting(QStringLiteral("Settings"), QStringLiteral("cust3"), QString()).toString(),
                  QString::number(0xFFFFFF));
    }
}

TEST_F(HtmlDialogsTest, MoreDefinesTheFirstWhiteCustomColour)
{
    // "More" looks for the first white box, so all eight are made white to have the search start
    // at box 0.
    for (int i = 0; i < 8; ++i)
        SaveInterfaceSetting(QStringLiteral("Settings"), QStringLiteral("cust%1").arg(i), QString::number(0xFFFFFF));
    {
        frmColor palette;
        palette.show();
        prompts->answerColor(QColor(0x10, 0x20, 0x30));
        QTest::mouseClick(palette.cmdMore, Qt::LeftButton);
        // Red 10, green 20 and blue 30 come back as 0x302010, with the bytes in reverse order. Box
        // 0 is then no longer white, which sends the next "More" to box 1.
        EXPECT_EQ(palette.customColor(0), 0x302010);
        prompts->answerColor(QColor(1, 2, 3));
        QTest::mouseClick(palette.cmdMore, Qt::LeftButton);
        EXPECT_EQ(palette.customColor(1), 0x030201);
        // A right click changes that box; a cancelled dialog leaves it.
        prompts->answerColor(std::nullopt);
        QTest::mouseClick(palette.Picture2[1], Qt::RightButton);
        EXPECT_EQ(palette.customColor(1), 0x030201);
        EXPECT_TRUE(palette.isVisible());
        // Cancel gives up the choice of a colour but not the custom colours defined on the way.
        QTest::mouseClick(palette.cmdCancel, Qt::LeftButton);
    }
    // The next palette starts from what this one kept, and "More" goes to box 2.
    frmColor next;
    next.show();
    EXPECT_EQ(next.customColor(1), 0x030201);
    // Drops the questions of the first palette, so that the count below is about this click alone.
    prompts->asked.clear();
    prompts->answerColor(QColor(9, 9, 9));
    QTest::mouseClick(next.cmdMore, Qt::LeftButton);
    ASSERT_EQ(prompts->asked.size(), 1);
    // The colour question carries its starting colour as text: the white that box 2 still holds.
    EXPECT_EQ(prompts->asked[0].text, "#ffffff");
    EXPECT_EQ(next.customColor(2), 0x090909);
}
