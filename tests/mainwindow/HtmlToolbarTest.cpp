// The HTML toolbar, its combos, the Format, Insert, Table and Design menus
// and the design view's context menu on a real frame. In the code view the
// buttons are clicked on a real HTML document; the design view's state is
// driven by a stand-in control whose statuses each case sets, with the
// control's events reaching the frame as the document relays them.

#include "mainwindow/HtmlTools.h"
#include "platform/webview/ScriptedDesignEdit.h"
#include "tests/documents/DocumentFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include "documents/HtmlDialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace pellor::platform;
namespace dc = pellor::platform::decmd;
using pellor::test::DocumentTest;

namespace {

class HtmlToolbarTest : public DocumentTest
{
protected:
    // An HTML document with the keyboard in its code editor.
    frmDoc *htmlDocument(const QByteArray &text = "<p>page</p>\n", const QString &name = QStringLiteral("page.html"))
    {
        frmDoc *doc = openDoc(name, text);
        if (!doc)
            return nullptr;
        doc->rt->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == doc->rt; }));
        EXPECT_EQ(doc->rt->language(), "html");
        // The editor holding the keyboard turns the HTML buttons on.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QAction *bold = frame->htmlButton(QStringLiteral("Bold"));
            return bold && bold->isEnabled();
        }));
        return doc;
    }

    // The document as its design view shows it, the stand-in as its control.
    frmDoc *designDocument(ScriptedDesignEdit &design, const QString &name = QStringLiteral("design.html"))
    {
        frmDoc *doc = htmlDocument("<p>x</p>\n", name);
        if (!doc)
            return nullptr;
        controls[doc] = &design;
        frame->designControlOf = [this](frmDoc *d) { return controls.value(d); };
        doc->ViewMode = 1;
        UpdateViewMenus(true, 1);
        return doc;
    }

    QToolButton *button(const QString &key)
    {
        QAction *action = frame->htmlButton(key);
        return action ? qobject_cast<QToolButton *>(frame->tbMain->widgetForAction(action)) : nullptr;
    }

    // The user clicks a button of the HTML toolbar.
    void click(const QString &key)
    {
        QToolButton *tool = button(key);
        ASSERT_NE(tool, nullptr) << key.toStdString();
        ASSERT_TRUE(tool->isVisible() && tool->isEnabled()) << key.toStdString() << " cannot be clicked " << tool->isVisible() << tool->isEnabled() << frame->tbMain->isVisible();
        QTest::mouseClick(tool, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The user picks entry `index` from a combo's list: opens it, goes to the
    // entry with the arrow keys and takes it with Enter.
    void pick(QComboBox *combo, int index)
    {
        combo->setFocus(Qt::MouseFocusReason); // as a click on its arrow does
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex().row(), index);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
        ASSERT_EQ(combo->currentIndex(), index);
    }

    // The user opens a menu of the menu bar (its items take their states).
    void openMenu(const char *name)
    {
        QMenu *menu = frame->menu(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr) << name;
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        menu->hide();
    }
    void chooseMenu(const char *name) { openMenu(name); }

    QHash<frmDoc *, DesignEdit *> controls;
};

const QString kRows = QStringLiteral("Please specify a positive integer for the number of table rows.");

} // namespace

TEST_F(HtmlToolbarTest, CodeViewButtonsWrapTheSelectionInTags)
{
    frmDoc *doc = htmlDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(frame->tbMain->isVisible()); // the band shows for an HTML document

    struct Case
    {
        const char *key;
        const char *selection;
        const char *result;
    };
    const Case cases[] = {
        {"Bold", "abc", "<b>abc</b>"},
        {"Italic", "abc", "<i>abc</i>"},
        {"Underline", "abc", "<u>abc</u>"},
        {"Numbered", "x", "<ol><li>\r\nx\r\n</li></ol>"},
        {"Bulleted", "x", "<ul>\r\n<li>x</li>\r\n</ul>"},
        {"Indent", "x", "<blockquote>\r\n<p>x</p>\r\n</blockquote>"},
        {"Left", "x", "<p align=\"left\">x</p>"},
        {"Center", "x", "<p align=\"center\">x</p>"},
        {"Right", "x", "<p align=\"right\">x</p>"},
        // Both tags go, wherever they stand in the selection.
        {"Outdent", "<blockquote>\r\n<p>x</p>\r\n</blockquote>", "\r\n<p>x</p>\r\n"},
        {"Outdent", "no quotes", "no quotes"},
        // The colour is red 128: plain words get a font tag, anything else
        // the bare attribute before the selection.
        {"Color", "abc", "<font color=\"#800000\">abc</font>"},
        {"Color", "   ", "color=\"#800000\"   "},
        {"Color", "<b>", "color=\"#800000\"<b>"},
        {"Color", "", "color=\"#800000\""},
        {"BgColor", "abc", "<font bgcolor=\"#800000\">abc</font>"},
        {"BgColor", "a<i>b</i>", "bgcolor=\"#800000\"a<i>b</i>"},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        SCOPED_TRACE(std::string(c.key) + " on \"" + c.selection + "\"");
        doc->rt->SetText(QStringLiteral("[") + QString::fromLatin1(c.selection) + u']');
        const int lastLine = doc->rt->LineCount() - 1;
        const QString last = doc->rt->Text().section(QStringLiteral("\r\n"), -1);
        doc->rt->SetSel({0, 1, lastLine, int(last.size()) - 1}); // inside the brackets
        doc->DChanged = false;
        doc->SetCaption(false);
        prompts->asked.clear();
        if (key.contains(QLatin1String("Color")))
            prompts->answerColor(QColor(128, 0, 0));

        click(key);
        EXPECT_EQ(doc->rt->Text(), QStringLiteral("[") + QString::fromLatin1(c.result) + u']');
        EXPECT_TRUE(doc->DChanged); // marked even where the text stayed the same
        EXPECT_TRUE(tabText(doc).endsWith(QLatin1String(" *")));
        EXPECT_FALSE(frame->htmlButton(key)->isChecked()); // left released
        if (key.contains(QLatin1String("Color"))) {
            ASSERT_EQ(prompts->asked.size(), 1);
            EXPECT_EQ(prompts->asked[0].title, "Select Color");
            EXPECT_EQ(prompts->asked[0].text, "#000000"); // black preselected
        }
    }

    // A cancelled colour changes nothing and marks nothing.
    doc->rt->SetText(QStringLiteral("abc"));
    doc->rt->SetSel({0, 0, 0, 3});
    doc->DChanged = false;
    doc->SetCaption(false);
    prompts->answerColor(std::nullopt);
    click(QStringLiteral("Color"));
    EXPECT_EQ(doc->rt->Text(), "abc");
    EXPECT_FALSE(doc->DChanged);
}

TEST_F(HtmlToolbarTest, ColourValuesAreWrittenRedFirst)
{
    using pellor::mainwindow::ColorToHtml;
    EXPECT_EQ(ColorToHtml(128), "#800000");
    EXPECT_EQ(ColorToHtml(255), "#FF0000");
    EXPECT_EQ(ColorToHtml(0), "#000000");
    EXPECT_EQ(ColorToHtml(0xFF8000), "#0080FF"); // red 0, green 128, blue 255
    EXPECT_EQ(ColorToHtml(0xFFFFFF), "#FFFFFF");

    // GetColor: a value that is no number asks nothing; the answer comes back as 0x00BBGGRR.
    EXPECT_EQ(frame->GetColor(QStringLiteral("red")), -1);
    EXPECT_TRUE(prompts->asked.isEmpty());
    prompts->answerColor(QColor(1, 2, 3));
    EXPECT_EQ(frame->GetColor(0xFF), 0x030201);
    ASSERT_EQ(prompts->asked.size(), 1);
    EXPECT_EQ(prompts->asked[0].text, "#ff0000");
    EXPECT_EQ(frame->GetColor(5), -1); // cancelled
}

// The band is empty and hidden until an HTML document first shows it; a
// plain text document leaves it so. The HTML code view then shows every
// button on, with the combos filled and off (they serve the design view).
TEST_F(HtmlToolbarTest, TheFirstHtmlDocumentMakesTheToolbarWithEveryButtonOn)
{
    EXPECT_TRUE(frame->tbMain->actions().isEmpty());
    EXPECT_EQ(frame->cmbStyle, nullptr);
    EXPECT_FALSE(frame->tbMain->isVisible());

    frmDoc *text = openDoc("notes.cpp", "int a;\n");
    ASSERT_NE(text, nullptr);
    text->rt->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->htmlButton("Bold"), nullptr);
    EXPECT_FALSE(frame->tbMain->isVisible());

    ASSERT_NE(htmlDocument(), nullptr);
    EXPECT_TRUE(frame->tbMain->isVisible());
    for (const auto &b : pellor::mainwindow::htmlButtons()) {
        QAction *button = frame->htmlButton(QString::fromLatin1(b.key));
        ASSERT_NE(button, nullptr) << b.key;
        EXPECT_TRUE(button->isEnabled()) << b.key;
    }
    ASSERT_NE(frame->cmbStyle, nullptr);
    EXPECT_FALSE(frame->cmbStyle->isEnabled());
    EXPECT_EQ(frame->cmbStyle->itemText(0), QString(frame->menuItem("FormatSub", 0)->text()).remove(u'&'));
    EXPECT_GT(frame->FontCombo->count(), 0); // the installed fonts
    EXPECT_EQ(pellor::documents::FontNames.size(), frame->FontCombo->count() + 1);
    EXPECT_EQ(frame->FontSizeCombo->count(), 7);
    EXPECT_FALSE(frame->FontCombo->isEnabled());

    // Back to the text document by its tab: the band hides, its buttons off.
    QTest::mouseClick(frame->tbFiles, Qt::LeftButton, {}, frame->tbFiles->tabRect(0).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == text; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->tbMain->isVisible());
    EXPECT_FALSE(frame->htmlButton("Bold")->isEnabled());
}

TEST_F(HtmlToolbarTest, CommandStatusesSetTheButtonsCombosAndEditItems)
{
    ScriptedDesignEdit design;
    ASSERT_NE(designDocument(design), nullptr);

    struct Case
    {
        int status;
        bool enabled;
        bool pressed;
    };
    const Case cases[] = {{0, false, false}, {1, false, false}, {3, true, false}, {7, true, true}, {11, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        design.setStatus({dc::Bold, dc::JustifyCenter, dc::SetBackColor, dc::Cut, dc::Undo}, c.status);
        frame->dhEdit_DisplayChanged();
        for (const char *key : {"Bold", "Center", "BgColor"}) {
            EXPECT_EQ(frame->htmlButton(key)->isEnabled(), c.enabled) << key;
            EXPECT_EQ(frame->htmlButton(key)->isChecked(), c.pressed) << key;
        }
        EXPECT_EQ(frame->menuItem("Cut")->isEnabled(), c.enabled);
        EXPECT_EQ(frame->standardToolbarButton("cut")->isEnabled(), c.enabled);
        EXPECT_EQ(frame->standardToolbarButton("undo")->isEnabled(), c.enabled);
    }

    // Font name: mixed gives an empty but usable combo; size 0 an empty text.
    design.statuses[dc::GetFontName] = 11;
    design.statuses[dc::GetFontSize] = 3;
    design.answers[dc::GetFontSize] = 0;
    frame->dhEdit_DisplayChanged();
    EXPECT_TRUE(frame->FontCombo->isEnabled());
    EXPECT_EQ(frame->FontCombo->currentText(), "");
    EXPECT_TRUE(frame->FontSizeCombo->isEnabled());
    EXPECT_EQ(frame->FontSizeCombo->currentText(), "");
    design.statuses[dc::GetFontName] = 3;
    design.answers[dc::GetFontName] = QStringLiteral("Serif");
    design.answers[dc::GetFontSize] = 5;
    frame->dhEdit_DisplayChanged();
    EXPECT_EQ(frame->FontCombo->currentText(), "Serif");
    EXPECT_EQ(frame->FontSizeCombo->currentText(), "5");
    design.statuses[dc::GetFontName] = 1;
    design.statuses[dc::GetFontSize] = 1;
    frame->dhEdit_DisplayChanged();
    EXPECT_FALSE(frame->FontCombo->isEnabled());
    EXPECT_FALSE(frame->FontSizeCombo->isEnabled());
}

TEST_F(HtmlToolbarTest, DisplayChangedMarksOnlyADirtyDocumentAndFollowsTheActiveOne)
{
    ScriptedDesignEdit design;
    frmDoc *doc = designDocument(design);
    ASSERT_NE(doc, nullptr);
    doc->Changed = false;
    doc->DChanged = false;
    doc->SetCaption(false);

    // In code view the toolbar is left alone; only a dirty control marks.
    doc->ViewMode = 0;
    frame->EnableAllHtmlButtons();
    design.statuses[dc::Bold] = 1;
    frame->dhEdit_DisplayChanged();
    EXPECT_FALSE(doc->Changed);
    EXPECT_TRUE(frame->htmlButton("Bold")->isEnabled());
    design.dirty = true;
    frame->dhEdit_DisplayChanged();
    EXPECT_TRUE(doc->Changed);
    EXPECT_TRUE(doc->DChanged);
    EXPECT_TRUE(tabText(doc).endsWith(QLatin1String(" *")));

    // An event raised by the first document's control while another is in
    // front follows the one in front, which has no design view: nothing moves.
    doc->ViewMode = 1;
    frmDoc *other = openDoc("other.html", "<p>o</p>\n");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(ActiveDocument(), other);
    other->Changed = false;
    design.statuses[dc::Bold] = 7;
    frame->dhEdit_DisplayChanged();
    EXPECT_FALSE(other->Changed);
    EXPECT_FALSE(frame->htmlButton("Bold")->isChecked());
}

TEST_F(HtmlToolbarTest, ContextMenuHoldsTheAbsoluteAndTableEntriesItsPlaceAllows)
{
    ScriptedDesignEdit design;
    ASSERT_NE(designDocument(design), nullptr);
    const QStringList fixed = {"Cut", "Copy", "Paste", "", "Select All", "", "Font...", "", "Insert Hyperlink",
                               "Remove Hyperlink"};
    const QStringList table = {"", "Insert Row", "Insert Column", "", "Delete Row", "Delete Column"};

    struct Case
    {
        const char *name;
        int absolute;   // status of Make Absolute
        int positioned; // status of Send To Back
        int inTable;    // status of Insert Row
        QStringList texts;
        QList<QPair<int, int>> runs; // entry -> command it runs
    };
    const Case cases[] = {
        {"plain text", 1, 1, 1, fixed, {{0, dc::Cut}, {4, dc::SelectAll}, {9, dc::Unlink}, {11, 0}}},
        {"positionable", 3, 1, 1, fixed + QStringList{"", "Set Absolute Position"}, {{11, dc::MakeAbsolute}}},
        {"positioned", 7, 3, 1, fixed + QStringList{"", "Remove Absolute"}, {{11, dc::MakeAbsolute}, {10, 0}}},
        {"in a table", 1, 1, 3, fixed + table,
         {{11, dc::InsertRow}, {12, dc::InsertCol}, {14, dc::DeleteRows}, {15, dc::DeleteCols}, {13, 0}}},
        {"a table in a positionable element", 3, 1, 3, fixed + QStringList{"", "Set Absolute Position"} + table,
         {{11, dc::MakeAbsolute}, {13, dc::InsertRow}, {17, dc::DeleteCols}, {16, dc::DeleteRows}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        design.statuses.clear();
        design.statuses[dc::MakeAbsolute] = c.absolute;
        design.statuses[dc::SendToBack] = c.positioned;
        design.statuses[dc::InsertRow] = c.inTable;
        design.setStatus({dc::Copy, dc::SelectAll}, 3);
        frame->dhEdit_ShowContextMenu(10, 10);
        EXPECT_EQ(design.menuTexts, c.texts);
        ASSERT_EQ(design.menuStates.size(), c.texts.size());
        EXPECT_EQ(design.menuStates.mid(0, 5), QList<int>({2, 0, 2, 0, 0})); // Cut and Paste greyed
        for (const auto &[entry, command] : c.runs) {
            design.runs.clear();
            frame->dhEdit_ContextMenuAction(entry);
            EXPECT_EQ(design.commands(), command ? QList<int>{command} : QList<int>{}) << "entry " << entry;
        }
    }
    // The font and link entries let the control ask; removing a link does not.
    for (const auto &[entry, option] : {std::pair{6, int(OptionPrompt)}, {8, OptionPrompt}, {9, OptionDontPrompt},
                                        {0, OptionDefault}}) {
        design.runs.clear();
        frame->dhEdit_ContextMenuAction(entry);
        ASSERT_EQ(design.runs.size(), 1);
        EXPECT_EQ(design.runs[0].option, option) << "entry " << entry;
    }
}

TEST_F(HtmlToolbarTest, BlockFormatsFillTheStyleComboAndTheFormatMenu)
{
    ScriptedDesignEdit design;
    frmDoc *doc = designDocument(design);
    ASSERT_NE(doc, nullptr);
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QStringLiteral("Format %1").arg(i);
    design.answers[dc::GetBlockFmtNames] = twenty;
    frame->dhEdit_DocumentComplete();
    EXPECT_TRUE(doc->DHTMLEditInitialized);
    ASSERT_EQ(frame->cmbStyle->count(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(frame->cmbStyle->itemText(i), twenty[i]);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(frame->menuItem("FormatSub", i)->text(), twenty[i]);
        EXPECT_TRUE(frame->menuItem("FormatSub", i)->isVisible());
    }

    // The caret in the third format: its item checked, the combo on it, the
    // status bar naming it.
    design.setStatus({dc::GetBlockFmt, dc::SetBlockFmt}, 3);
    design.answers[dc::GetBlockFmt] = twenty[2];
    frame->dhEdit_DisplayChanged();
    EXPECT_EQ(frame->statusPanel(1)->text(), twenty[2]);
    EXPECT_EQ(frame->cmbStyle->currentIndex(), 2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(frame->menuItem("FormatSub", i)->isChecked(), i == 2) << i;
    EXPECT_FALSE(design.commands().contains(dc::SetBlockFmt)); // following the caret rewrites nothing

    // The 17th format has no item: nothing checked, the combo stays.
    design.answers[dc::GetBlockFmt] = twenty[16];
    frame->dhEdit_DisplayChanged();
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(frame->menuItem("FormatSub", i)->isChecked()) << i;
    EXPECT_EQ(frame->cmbStyle->currentIndex(), 2);

    // Choosing from the combo applies that name; the 18th entry applies nothing.
    pick(frame->cmbStyle, 17);
    EXPECT_FALSE(design.commands().contains(dc::SetBlockFmt));
    pick(frame->cmbStyle, 1);
    ASSERT_TRUE(design.commands().contains(dc::SetBlockFmt));
    EXPECT_EQ(design.runs.last().input.toString(), twenty[1]);
    EXPECT_EQ(design.runs.last().option, OptionDontPrompt);

    // A disabled block format turns the items and the combo off.
    design.statuses[dc::GetBlockFmt] = 1;
    chooseMenu("Format");
    EXPECT_FALSE(frame->cmbStyle->isEnabled());
    EXPECT_FALSE(frame->menuItem("FormatSub", 0)->isEnabled());

    // A page with ten formats leaves the items after them as they were.
    design.answers[dc::GetBlockFmtNames] = twenty.mid(0, 10);
    frame->dhEdit_DocumentComplete();
    EXPECT_EQ(frame->cmbStyle->count(), 10);
    EXPECT_EQ(frame->menuItem("FormatSub", 12)->text(), twenty[12]);
}

TEST_F(HtmlToolbarTest, DesignViewButtonsAndCombosRunTheirCommands)
{
    ScriptedDesignEdit design;
    ASSERT_NE(designDocument(design), nullptr);
    for (const auto &b : pellor::mainwindow::htmlButtons())
        design.statuses[b.command] = 3;
    design.setStatus({dc::GetFontName, dc::GetFontSize, dc::SetFontName}, 3);
    frame->dhEdit_DisplayChanged();

    for (const auto &b : pellor::mainwindow::htmlButtons()) {
        const QString key = QString::fromLatin1(b.key);
        if (key.contains(QLatin1String("Color")))
            continue;
        SCOPED_TRACE(b.key);
        design.runs.clear();
        click(key);
        ASSERT_EQ(design.runs.size(), 1);
        EXPECT_EQ(design.runs[0].command, b.command);
        EXPECT_EQ(design.runs[0].option, OptionDontPrompt);
    }

    // Colour: the dialog starts from the selection's colour, the choice goes in.
    design.runs.clear();
    design.answers[dc::GetForeColor] = 0x0000FF; // red
    prompts->answerColor(QColor(0, 128, 255));
    click("Color");
    ASSERT_EQ(prompts->askedOf("color").size(), 1);
    EXPECT_EQ(prompts->askedOf("color")[0].text, "#ff0000");
    ASSERT_EQ(design.commands(), QList<int>({dc::GetForeColor, dc::SetForeColor}));
    EXPECT_EQ(design.runs[1].option, OptionPrompt);
    EXPECT_EQ(design.runs[1].input.toInt(), 0xFF8000);
    design.runs.clear();
    prompts->answerColor(std::nullopt);
    click("BgColor");
    EXPECT_EQ(design.commands(), QList<int>({dc::GetBackColor})); // cancelled: nothing set

    // The size combo's seventh entry is size 7, asked for without a status query.
    design.runs.clear();
    design.statuses.remove(dc::SetFontSize);
    pick(frame->FontSizeCombo, 6);
    ASSERT_EQ(design.commands(), QList<int>({dc::SetFontSize}));
    EXPECT_EQ(design.runs[0].input.toInt(), 7);
    // The font combo applies the family the list holds at that place.
    design.runs.clear();
    pick(frame->FontCombo, 0);
    ASSERT_EQ(design.commands(), QList<int>({dc::SetFontName}));
    EXPECT_EQ(design.runs[0].input.toString(), pellor::documents::FontNames.value(0));
}

TEST_F(HtmlToolbarTest, InsertTableAndDesignMenusFollowTheCommandStatus)
{
    ScriptedDesignEdit design;
    ASSERT_NE(designDocument(design), nullptr);
    EXPECT_TRUE(frame->menu("Table")->menuAction()->isVisible());

    // Outside a table the row and cell items are off; inside they are on.
    design.setStatus({dc::InsertTable}, 3);
    design.setStatus({dc::InsertRow, dc::InsertCol, dc::InsertCell, dc::DeleteRows, dc::DeleteCols,
                      dc::DeleteCells, dc::MergeCells, dc::SplitCell}, 1);
    openMenu("Table");
    EXPECT_TRUE(frame->menuItem("TableSub", 0)->isEnabled());
    for (int i : {2, 3, 4, 6, 7, 8, 10, 11})
        EXPECT_FALSE(frame->menuItem("TableSub", i)->isEnabled()) << i;
    design.setStatus({dc::InsertRow, dc::DeleteCells}, 3);
    openMenu("Table");
    EXPECT_TRUE(frame->menuItem("TableSub", 2)->isEnabled());
    EXPECT_TRUE(frame->menuItem("TableSub", 8)->isEnabled());
    design.runs.clear();
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "TableSub", 8));
    ASSERT_EQ(design.commands(), QList<int>({dc::DeleteCells}));
    EXPECT_EQ(design.runs[0].option, OptionDefault);

    // Design menu: inside a positioned, locked element.
    design.setStatus({dc::MakeAbsolute, dc::LockElement}, 7);
    design.setStatus({dc::BringToFront, dc::SendToBack}, 3);
    design.setStatus({dc::BringForward}, 1);
    openMenu("D2D");
    EXPECT_EQ(frame->menuItem("D2DSub", 0)->text(), "Remove Absolute");
    EXPECT_TRUE(frame->menuItem("D2DSub", 0)->isEnabled());
    EXPECT_TRUE(frame->menuItem("D2DSub", 8)->isChecked());
    EXPECT_FALSE(frame->menuItem("D2DSub", 3)->isEnabled());
    design.runs.clear();
    design.statuses[dc::MakeAbsolute] = 3; // the command takes the element out of its place
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "D2DSub", 0));
    EXPECT_EQ(design.commands(), QList<int>({dc::MakeAbsolute}));
    EXPECT_EQ(frame->menuItem("D2DSub", 0)->text(), "Set Absolute");
    design.statuses[dc::MakeAbsolute] = 1;
    design.statuses[dc::LockElement] = 3;
    openMenu("D2D");
    EXPECT_FALSE(frame->menuItem("D2DSub", 0)->isEnabled());
    EXPECT_FALSE(frame->menuItem("D2DSub", 8)->isChecked());

    // Insert: Custom HTML is off over an element chosen as a whole.
    design.setStatus({dc::Image, dc::Hyperlink}, 3);
    design.selectionType = QStringLiteral("Control");
    openMenu("Insert");
    EXPECT_FALSE(frame->menuItem("InsertHTML")->isEnabled());
    EXPECT_TRUE(frame->menuItem("InsertSub", 1)->isEnabled());
    design.selectionType = QStringLiteral("Text");
    openMenu("Insert");
    EXPECT_TRUE(frame->menuItem("InsertHTML")->isEnabled());

    // Format items run their commands; Bold's shortcut is the item's.
    design.runs.clear();
    design.statuses[dc::Bold] = 3;
    pellor::test::pressKeys("Ctrl+B");
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuFR"));
    EXPECT_EQ(design.commands(), QList<int>({dc::Bold, dc::RemoveFormat}));
}

TEST_F(HtmlToolbarTest, InsertDialogsPasteIntoTheDesignView)
{
    ScriptedDesignEdit design;
    ASSERT_NE(designDocument(design), nullptr);

    // Custom HTML with its preset text.
    pellor::test::whenModalShows<pellor::documents::frmHTML>(
        [](pellor::documents::frmHTML *dialog) { QTest::mouseClick(dialog->CmdOK, Qt::LeftButton); });
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "InsertHTML"));
    EXPECT_EQ(design.pasted, QStringList({"<B> Pellor </B>\r\n"}));
    // Cancel pastes nothing and hands the keyboard back to the page.
    pellor::test::whenModalShows<pellor::documents::frmHTML>(
        [](pellor::documents::frmHTML *dialog) { QTest::mouseClick(dialog->CmdCancel, Qt::LeftButton); });
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "InsertHTML"));
    EXPECT_EQ(design.pasted.size(), 1);
    EXPECT_EQ(design.focusRequests, 1);

    // Insert Table: 0.4 rows is no row at all; then a 3 x 4 table.
    pellor::test::whenModalShows<pellor::documents::frmTable>([](pellor::documents::frmTable *dialog) {
        dialog->Rows->setText(QStringLiteral("0.4"));
        dialog->Cols->setText(QStringLiteral("4"));
        QTest::mouseClick(dialog->OkCmd, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()); // refused: the dialog stays
        dialog->Rows->setText(QStringLiteral("3"));
        dialog->TableAttrs->clear();
        QTest::mouseClick(dialog->OkCmd, Qt::LeftButton);
    });
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "TableSub", 0));
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text, kRows);
    ASSERT_EQ(design.commands(), QList<int>({dc::InsertTable}));
    const auto param = design.runs[0].input.value<InsertTableParam>();
    EXPECT_EQ(param.NumRows, 3);
    EXPECT_EQ(param.NumCols, 4);
    EXPECT_EQ(param.TableAttrs, InsertTableParam().TableAttrs); // an empty box keeps the default
    const QString html = tableHtml(param);
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);
    EXPECT_EQ(html.count(QStringLiteral("<td")), 12);
}

TEST_F(HtmlToolbarTest, DesignerGridAndDetailsReachEveryOpenDesignView)
{
    ScriptedDesignEdit one, two, three;
    ASSERT_NE(designDocument(one, "one.html"), nullptr);
    ASSERT_NE(designDocument(two, "two.html"), nullptr);
    ASSERT_NE(designDocument(three, "three.html"), nullptr);
    ASSERT_NE(openDoc("plain.html", "<p>no design view yet</p>\n"), nullptr);
    ActiveDocument()->ViewMode = 0;
    ActiveDocument()->rt->setFocus();
    // The items are reached from a design view.
    BringDocumentForward(AllDocuments().first());
    QCoreApplication::processEvents();

    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuGrid"));
    EXPECT_TRUE(frame->menuItem("mnuGrid")->isChecked());
    for (ScriptedDesignEdit *d : {&one, &two, &three})
        EXPECT_TRUE(d->borders);
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuDetails"));
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuGrid"));
    EXPECT_FALSE(frame->menuItem("mnuGrid")->isChecked());
    for (ScriptedDesignEdit *d : {&one, &two, &three}) {
        EXPECT_FALSE(d->borders);
        EXPECT_TRUE(d->details);
    }
}
