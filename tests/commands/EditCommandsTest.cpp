// Edit, search, view, window and help commands through the frame's
// dispatcher, on real documents and the frame's real panes and bars.

#include "core/modMain.h"
#include "core/modReg.h"
#include "core/modShell.h"
#include "documents/frmAskSave.h"
#include "documents/frmProperties.h"
#include "mainwindow/MenuTree.h"
#include "panes/frmOutput.h"
#include "platform/editor/EditorDialogs.h"
#include "platform/panels/PanelContainer.h"
#include "platform/paths/AppPaths.h"
#include "platform/registry/RegistryStore.h"
#include "tests/commands/CommandsFixture.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using pellor::platform::CodeEditor;
using pellor::platform::EditorRange;
using pellor::test::CommandsTest;
using pellor::test::whenModalShows;

namespace {
bool checked(frmMain &frame, const char *item)
{
    const QAction *action = frame.menuItem(QString::fromLatin1(item));
    return action && action->isChecked();
}
} // namespace

// ---- properties ----

TEST(DocumentProperties, WordCountAndFileSizeFollowTheirRules)
{
    using namespace pellor::documents;
    struct Case
    {
        QString text;
        int words;
    };
    for (const Case &c : {Case{"", 0}, Case{"a", 1}, Case{"a b  c", 4}, Case{" ", 2}, Case{"a\r\nb", 1}})
        EXPECT_EQ(WordCount(c.text), c.words) << c.text.toStdString();

    struct Size
    {
        qsizetype characters;
        const char *text;
    };
    for (const Size &s : {Size{0, ".00 KB"}, Size{512, ".50 KB"}, Size{2048, "2.00 KB"}, Size{1536, "1.50 KB"},
                          Size{6, ".01 KB"}, Size{10 * 1024 * 1024, "10240.00 KB"}})
        EXPECT_EQ(FileSizeText(s.characters), QString::fromLatin1(s.text)) << s.characters;
}

class PropertiesTest : public CommandsTest
{
protected:
    // Runs the command and returns the rows the box showed, closing it with "&Done".
    QList<QPair<QString, QString>> showProperties()
    {
        QList<QPair<QString, QString>> rows;
        bool shown = false;
        whenModalShows<frmProperties>([&](frmProperties *box) {
            shown = true;
            for (int i = 0; i < box->lstMain->topLevelItemCount(); ++i)
                rows.append({box->lstMain->topLevelItem(i)->text(0), box->lstMain->topLevelItem(i)->text(1)});
            box->cmdOK->click();
        });
        EXPECT_EQ(exec("&Active Document Properties"), "");
        EXPECT_TRUE(shown);
        return rows;
    }
    static QString value(const QList<QPair<QString, QString>> &rows, const QString &name)
    {
        for (const auto &row : rows)
            if (row.first == name)
                return row.second;
        return QStringLiteral("<no row>");
    }
};

TEST_F(PropertiesTest, RowsOfADocument)
{
    frmDoc *doc = openDoc("words.txt", "a b  c");
    ASSERT_TRUE(doc);
    const auto rows = showProperties();
    QStringList names;
    for (const auto &row : rows)
        names << row.first;
    EXPECT_EQ(names, (QStringList{"Document", "Total Lines", "Characters", "Word Count", "File Size", "Language",
                                  "Changed", "FTP"}));
    EXPECT_EQ(value(rows, "Document"), doc->Caption());
    EXPECT_EQ(value(rows, "Total Lines"), "1");
    EXPECT_EQ(value(rows, "Characters"), "6");
    EXPECT_EQ(value(rows, "Word Count"), "4");
    EXPECT_EQ(value(rows, "File Size"), ".01 KB");
    EXPECT_EQ(value(rows, "Language"), "");
    EXPECT_EQ(value(rows, "Changed"), "False");
    EXPECT_EQ(value(rows, "FTP"), "Not An FTP File");
}

TEST_F(PropertiesTest, EmptyChangedAndFtpDocuments)
{
    frmDoc *doc = newDoc();
    auto rows = showProperties();
    EXPECT_EQ(value(rows, "Word Count"), "0");
    EXPECT_EQ(value(rows, "File Size"), ".00 KB");

    doc->rt->SetSelText("x\ny");
    QCoreApplication::processEvents();
    doc->Ftp = true;
    doc->FTPAccount = "web";
    doc->FTPFileName = "index.htm";
    rows = showProperties();
    EXPECT_EQ(value(rows, "Total Lines"), "2");
    EXPECT_EQ(value(rows, "Changed"), "True");
    EXPECT_EQ(value(rows, "FTP"), "web - index.htm");
}

TEST_F(PropertiesTest, WithoutADocumentTheBoxShowsEmptyValues)
{
    const auto rows = showProperties();
    ASSERT_EQ(rows.size(), 8);
    for (const auto &row : rows)
        EXPECT_EQ(row.second, "") << row.first.toStdString();
}

TEST_F(CommandsTest, PropertiesBoxCentresOnTheFrameAndOnlyDoneOrEnterCloseIt)
{
    frame->setGeometry(40, 30, 900, 700);
    bool closeRefused = false, escapeRefused = false;
    QPoint offset;
    whenModalShows<frmProperties>([&](frmProperties *box) {
        const QRect f = frame->frameGeometry(), b = box->frameGeometry();
        offset = QPoint(b.left() - (f.left() + (f.width() - b.width()) / 2),
                        b.top() - (f.top() + (f.height() - b.height()) / 2));
        EXPECT_EQ(box->windowTitle(), "Document Properties");
        EXPECT_FALSE(box->windowFlags() & Qt::WindowMinMaxButtonsHint);
        box->close();
        closeRefused = box->isVisible();
        QTest::keyClick(box, Qt::Key_Escape);
        escapeRefused = box->isVisible();
        QTest::keyClick(box->lstMain, Qt::Key_Return); // Enter presses "&Done"
    });
    exec("active_document_properties");
    EXPECT_EQ(offset, QPoint(0, 0));
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(escapeRefused);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- editing ----

TEST_F(CommandsTest, EditingCommandsActOnTheActiveDocumentsEditor)
{
    frmDoc *doc = newDoc("one two\nthree");
    CodeEditor *e = doc->rt;
    QApplication::clipboard()->setText("clip");

    e->SetSel(EditorRange{0, 0, 0, 0});
    exec("&Delete"); // nothing selected: nothing removed
    EXPECT_EQ(e->Text(), "one two\nthree");
    e->SetSel(EditorRange{0, 3, 0, 7});
    exec("&Delete");
    EXPECT_EQ(e->Text(), "one\nthree");
    EXPECT_EQ(QApplication::clipboard()->text(), "clip");

    exec("&Undo");
    EXPECT_EQ(e->Text(), "one two\nthree");
    exec("&Redo");
    EXPECT_EQ(e->Text(), "one\nthree");

    e->SetCaretPos(1, 2);
    exec("Select &Line");
    EXPECT_EQ(e->SelText(), "three");
    exec("Cu&t");
    EXPECT_EQ(QApplication::clipboard()->text(), "three");
    EXPECT_EQ(e->Text(), "one\n");
    exec("&Paste");
    EXPECT_EQ(e->Text(), "one\nthree");
    exec("&Select All");
    EXPECT_EQ(e->SelText(), "one\nthree");
    exec("&Copy");
    EXPECT_EQ(QApplication::clipboard()->text(), "one\nthree");
}

TEST_F(CommandsTest, EditingCommandsWithoutADocumentDoNothing)
{
    for (const char *command : {"undo", "redo", "cut", "copy", "paste", "delete", "select_all", "select_line", "find",
                                "find_next", "find_previous", "replace", "goto_line", "date/time"})
        EXPECT_EQ(exec(command), "") << command;
    EXPECT_TRUE(prompts->asked.isEmpty());
}

TEST_F(CommandsTest, DateTimeInsertsTheShortDateASlashAndTheTime)
{
    frmDoc *doc = newDoc("[]");
    doc->rt->SetSel(EditorRange{0, 1, 0, 1});
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    exec("Date/Time");
    const QString text = doc->rt->Text();
    ASSERT_TRUE(text.startsWith("[" + today + "/")) << text.toStdString();
    ASSERT_TRUE(text.endsWith("]"));
    const QString time = text.mid(today.size() + 2).chopped(1);
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d{2}:\\d{2}( ?[AaPp]\\.?[Mm]\\.?)?$").match(time).hasMatch())
        << time.toStdString();
}

// ---- search and go to, through the editor's own dialogs ----

TEST_F(CommandsTest, FindFindNextAndFindPreviousGoThroughTheFindDialog)
{
    frmDoc *doc = newDoc("cat dog cat bird cat");
    CodeEditor *e = doc->rt;
    e->SetCaretPos(0, 0);
    exec("&Find");
    auto *dialog = e->findChild<pellor::platform::FindReplaceDialog *>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Find");
    dialog->findChild<QLineEdit *>("findText")->setText("cat");
    dialog->findChild<QPushButton *>("findNext")->click();
    EXPECT_EQ(e->GetSel().startColumn, 0);

    exec("Find &Next");
    EXPECT_EQ(e->GetSel().startColumn, 8);
    exec("find_next");
    EXPECT_EQ(e->GetSel().startColumn, 17);
    exec("Find &Previous");
    EXPECT_EQ(e->GetSel().startColumn, 8);
    EXPECT_EQ(e->SelText(), "cat");
}

TEST_F(CommandsTest, ReplaceGoesThroughTheReplaceDialog)
{
    frmDoc *doc = newDoc("cat dog cat");
    exec("&Replace");
    auto *dialog = doc->rt->findChild<pellor::platform::FindReplaceDialog *>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Replace");
    dialog->findChild<QLineEdit *>("findText")->setText("cat");
    dialog->findChild<QLineEdit *>("replaceText")->setText("owl");
    dialog->findChild<QPushButton *>("replaceAll")->click();
    EXPECT_EQ(doc->rt->Text(), "owl dog owl");
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1); // the editor reports the count
}

TEST_F(CommandsTest, GotoLineAsksForTheLineInTheGoToDialog)
{
    frmDoc *doc = newDoc("1\n2\n3\n4\n5");
    doc->rt->SetCaretPos(0, 0);
    whenModalShows<pellor::platform::GoToLineDialog>([](pellor::platform::GoToLineDialog *dialog) {
        dialog->findChild<QSpinBox *>("lineNumber")->setValue(4);
        dialog->accept();
    });
    exec("&Goto Line...");
    EXPECT_EQ(doc->rt->CaretLine(), 3);

    whenModalShows<pellor::platform::GoToLineDialog>([](pellor::platform::GoToLineDialog *dialog) {
        dialog->findChild<QSpinBox *>("lineNumber")->setValue(2);
        dialog->reject();
    });
    exec("goto_line");
    EXPECT_EQ(doc->rt->CaretLine(), 3);
}

// ---- output box ----

TEST_F(CommandsTest, ClearOutputWindowEmptiesTheOutputBox)
{
    frame->PutStatus("something");
    ASSERT_FALSE(frame->assistantPane->outputText().isEmpty());
    EXPECT_EQ(exec("&Clear Output Window"), "");
    EXPECT_EQ(frame->assistantPane->outputText(), "");
}

// ---- panes and bars ----

TEST_F(CommandsTest, PaneTogglesHideAndShowTheirPanels)
{
    struct Case
    {
        const char *command;
        const char *item;
        const char *panel;
    };
    for (const Case &c : {Case{"&Lookup Toolbox", "mnuLookup", "lookpanel"},
                          Case{"&Show Workdesk", "manager", "workpanel"},
                          Case{"&Assistant Pane", "mnuOutput", "outpanel"}}) {
        SCOPED_TRACE(c.command);
        auto *panel = frame->ttMain->Panels(c.panel);
        ASSERT_TRUE(panel);
        const bool before = panel->Visible();
        ASSERT_EQ(checked(*frame, c.item), before);
        exec(c.command);
        EXPECT_EQ(panel->Visible(), !before);
        EXPECT_EQ(checked(*frame, c.item), !before);
        exec(c.command);
        EXPECT_EQ(panel->Visible(), before);
        EXPECT_EQ(checked(*frame, c.item), before);
    }
}

TEST_F(CommandsTest, StatusBarFollowsItsItem)
{
    const bool before = checked(*frame, "statusbar2");
    ASSERT_EQ(frame->stBar->isVisible(), before);
    EXPECT_EQ(exec("&Status Bar"), "");
    EXPECT_EQ(checked(*frame, "statusbar2"), !before);
    EXPECT_EQ(frame->stBar->isVisible(), !before);
    exec("status_bar");
    EXPECT_EQ(frame->stBar->isVisible(), before);
}

TEST_F(CommandsTest, WindowTabsTwiceRestoresTheTabHeight)
{
    newDoc("a");
    frame->picFiles->setFixedHeight(7); // whatever it was before
    const bool before = checked(*frame, "mnuWindowTabs");
    ASSERT_TRUE(before);
    exec("&Window Tabs");
    EXPECT_FALSE(checked(*frame, "mnuWindowTabs"));
    EXPECT_EQ(frame->picFiles->height(), 0);
    exec("window_tabs");
    EXPECT_TRUE(checked(*frame, "mnuWindowTabs"));
    EXPECT_EQ(frame->picFiles->height(), 400 / 15);
    EXPECT_TRUE(frame->tbFiles->isVisible());
}

TEST_F(CommandsTest, WhiteSpacesSwitchesEveryDocumentTheStoreAndLaterDocuments)
{
    frmDoc *docs[] = {newDoc("a b"), newDoc("c d"), newDoc("e f")};
    ASSERT_FALSE(checked(*frame, "whitespace"));
    exec("&White Spaces");
    EXPECT_TRUE(checked(*frame, "whitespace"));
    for (frmDoc *doc : docs)
        EXPECT_TRUE(doc->rt->DisplayWhitespace());
    EXPECT_TRUE(DefaultDocumentWindow()->rt->DisplayWhitespace());
    EXPECT_TRUE(LoadWhitespaceSetting());
    EXPECT_TRUE(newDoc("later")->rt->DisplayWhitespace());

    exec("white_spaces");
    EXPECT_FALSE(checked(*frame, "whitespace"));
    for (frmDoc *doc : AllDocuments())
        EXPECT_FALSE(doc->rt->DisplayWhitespace());
    EXPECT_FALSE(LoadWhitespaceSetting());
    EXPECT_FALSE(newDoc("later")->rt->DisplayWhitespace());
}

TEST_F(CommandsTest, EnableAutosaveTogglesTheItemTheStoreAndTheTimer)
{
    QAction *item = frame->menuItem("mnuAutosave");
    ASSERT_TRUE(item);
    item->setChecked(false);
    frame->timAutosave.stop();
    EXPECT_EQ(exec("enable_autosave"), "");
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(frame->timAutosave.isActive());
    EXPECT_EQ(GetInterfaceSetting("Autosave", "Value", "<none>").toString(), "True");

    item->trigger(); // the Tools menu item itself
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(frame->timAutosave.isActive());
    EXPECT_EQ(GetInterfaceSetting("Autosave", "Value", "<none>").toString(), "False");
}

TEST_F(CommandsTest, EditorOptionsGoToTheDefaultEditorAndTheStoreNotToOpenDocuments)
{
    frmDoc *open = newDoc("x");
    const double openSize = open->rt->FontSize();
    whenModalShows<pellor::platform::EditorOptionsDialog>([](pellor::platform::EditorOptionsDialog *dialog) {
        dialog->findChild<QDoubleSpinBox *>("fontSize")->setValue(17);
        dialog->accept();
    });
    EXPECT_EQ(exec("&Editor Options"), "");
    EXPECT_EQ(DefaultDocumentWindow()->rt->FontSize(), 17);
    EXPECT_EQ(open->rt->FontSize(), openSize);
    EXPECT_EQ(GetRegString(pellor::platform::Hive::CurrentUser, SettingsRootKey + "\\Editor\\Data\\", "fontsize", "")
                  .toString(),
              "17");
}

// ---- closing all windows ----

TEST_F(CommandsTest, CloseAllWindowsWithNoClosesEverythingWithCancelNothing)
{
    frmDoc *a = newDoc("changed one");
    newDoc("changed two");
    frmDoc *onDisk = openDoc("kept.txt", "disk");
    ASSERT_TRUE(onDisk);
    onDisk->rt->SetSelText("typed ");
    QCoreApplication::processEvents();
    ASSERT_TRUE(onDisk->Changed);

    whenModalShows<frmAskSave>([](frmAskSave *ask) { ask->cmdCancel->click(); });
    EXPECT_FALSE(frame->Close_All_Windows());
    EXPECT_EQ(openDocuments(), 3);
    whenModalShows<frmAskSave>([](frmAskSave *ask) { ask->cmdCancel->click(); });
    EXPECT_EQ(exec("Close All Windows"), "");
    EXPECT_EQ(openDocuments(), 3);
    EXPECT_TRUE(a->Changed);

    whenModalShows<frmAskSave>([](frmAskSave *ask) { ask->cmdNo->click(); });
    exec("close_all_windows");
    QCoreApplication::processEvents();
    EXPECT_EQ(openDocuments(), 0);
    EXPECT_EQ(pellor::test::fileBytes(dir + "/kept.txt"), "disk");
}

// ---- window arrangement ----

class ArrangeTest : public CommandsTest
{
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        frame->resize(1000, 800);
        for (const char *panel : {"workpanel", "lookpanel", "outpanel"})
            frame->ttMain->HidePanel(QString::fromLatin1(panel)); // the whole width for the windows
        for (int i = 0; i < 3; ++i)
            windows << newDoc(QString::number(i))->subWindow();
        QCoreApplication::processEvents();
    }
    QRect room() const { return frame->mdiArea->viewport()->rect(); }
    static bool overlapping(const QList<QMdiSubWindow *> &list)
    {
        for (int i = 0; i < list.size(); ++i)
            for (int j = i + 1; j < list.size(); ++j)
                if (list[i]->geometry().intersects(list[j]->geometry()))
                    return true;
        return false;
    }
    QList<QMdiSubWindow *> windows;
};

TEST_F(ArrangeTest, TileHorizontalStacksTheWindowsAcrossTheWholeWidth)
{
    exec("Tile Horrizontal");
    for (QMdiSubWindow *w : windows) {
        EXPECT_FALSE(w->isMaximized());
        EXPECT_EQ(w->x(), 0);
        EXPECT_EQ(w->width(), room().width());
    }
    EXPECT_FALSE(overlapping(windows));
    EXPECT_EQ(windows[0]->y(), 0);
    EXPECT_EQ(windows[2]->geometry().bottom(), room().bottom());
}

TEST_F(ArrangeTest, TileVerticalPutsTheWindowsSideBySideAtFullHeight)
{
    exec("Tile Vertical");
    for (QMdiSubWindow *w : windows) {
        EXPECT_EQ(w->y(), 0);
        EXPECT_EQ(w->height(), room().height());
    }
    EXPECT_FALSE(overlapping(windows));
    EXPECT_EQ(windows[0]->x(), 0);
    EXPECT_EQ(windows[2]->geometry().right(), room().right());
}

TEST_F(ArrangeTest, ManyWindowsTileInAGridThatFillsTheArea)
{
    for (int i = 0; i < 4; ++i)
        windows << newDoc("more")->subWindow();
    exec("tile_horrizontal");
    EXPECT_FALSE(overlapping(windows));
    qint64 area = 0;
    for (QMdiSubWindow *w : windows)
        area += qint64(w->width()) * w->height();
    EXPECT_EQ(area, qint64(room().width()) * room().height());
}

TEST_F(ArrangeTest, ArrangeIconsLinesMinimisedWindowsUpAlongTheBottom)
{
    for (QMdiSubWindow *w : windows)
        w->showNormal();
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    ASSERT_TRUE(windows[0]->isMinimized() && windows[2]->isMinimized());
    windows[0]->move(300, 100);
    windows[2]->move(20, 50);
    exec("Arrange Icons");
    const QList<QMdiSubWindow *> icons = {windows[0], windows[2]};
    for (QMdiSubWindow *w : icons)
        EXPECT_EQ(w->geometry().bottom(), room().bottom());
    EXPECT_EQ(windows[0]->x(), 0);
    EXPECT_EQ(windows[2]->x(), windows[0]->width());

    exec("tile_vertical"); // the icons keep their row; the others tile above it
    EXPECT_LE(windows[1]->geometry().bottom(), windows[0]->y());
}

TEST_F(ArrangeTest, CascadeOffsetsEveryWindow)
{
    exec("&Casade");
    QSet<int> lefts, tops;
    for (QMdiSubWindow *w : windows) {
        EXPECT_FALSE(w->isMaximized());
        lefts << w->x();
        tops << w->y();
    }
    EXPECT_EQ(lefts.size(), 3);
    EXPECT_EQ(tops.size(), 3);
}

// ---- help ----

TEST_F(CommandsTest, HelpCommandsOpenTheirPagesWithTheDesktop)
{
    QList<QUrl> opened;
    pellor::SetShellOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    pellor::test::writeFileBytes(pellor::mainwindow::helpPagePath("genhelp"), "<html></html>");
    pellor::test::writeFileBytes(pellor::platform::AppPaths::docsFolder() + "/License.htm", "<html></html>");
    EXPECT_EQ(exec("help_center"), "");
    EXPECT_EQ(exec("general_help"), "");
    EXPECT_EQ(exec("read_product_license"), "");
    EXPECT_EQ(exec("goto_product_website"), "");
    pellor::SetShellOpener({});
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[0].toLocalFile(), pellor::mainwindow::helpPagePath("genhelp"));
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_TRUE(opened[2].toLocalFile().endsWith("/License.htm"));
    EXPECT_EQ(opened[3], QUrl(pellor::ProductWebAddress));
}

// The toolbar's Help button, the commands and the menu item report a missing
// help page alike.
TEST_F(CommandsTest, AMissingHelpPageIsReportedWhereverHelpIsAskedFor)
{
    pellor::SetShellOpener([](const QUrl &) { return true; });
    const QString page = pellor::mainwindow::helpPagePath("genhelp");
    QFile::remove(page);
    const std::function<void()> ways[] = {
        [this] { frame->toolbarButton("general_help")->click(); },
        [this] { exec("help_center"); },
        [this] { exec("general_help"); },
        [this] { pellor::test::chooseMenuItem(*frame, "genhelp"); },
    };
    for (const auto &ask : ways) {
        prompts->asked.clear();
        ask();
        const auto messages = prompts->askedOf("messageBox");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains("Cannot find '" + page + "'")) << messages[0].text.toStdString();
    }
    pellor::SetShellOpener({});
}

// "Understanding Sub Folders" opens the shipped page, which names every data
// folder the program keeps and links back to a page that exists.
TEST_F(CommandsTest, SubFoldersPageIsShippedAndDescribesEveryDataFolder)
{
    using pellor::platform::AppPaths;
    AppPaths::setProgramFolder(pellor::test::binDir());
    ASSERT_TRUE(AppPaths::seedDataRoot());
    AppPaths::setProgramFolder(QString());
    QList<QUrl> opened;
    pellor::SetShellOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    prompts->asked.clear();
    EXPECT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuSubFolder"));
    pellor::SetShellOpener({});
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
    ASSERT_EQ(opened.size(), 1);
    const QString page = opened[0].toLocalFile();
    const QString text = QString::fromUtf8(pellor::test::readBytes(page));
    EXPECT_TRUE(text.contains("<h1>Understanding Sub Folders</h1>")) << page.toStdString();
    for (const QString &folder : {AppPaths::languageFolder(), AppPaths::lookupFolder(), AppPaths::libraryFolder(),
                                  AppPaths::templatesFolder(), AppPaths::templateFilesFolder(), AppPaths::scriptsFolder(),
                                  AppPaths::consoleFolder(), AppPaths::assistantsFolder(), AppPaths::appDataFolder(),
                                  AppPaths::ftpFolder(), AppPaths::tempFolder(), AppPaths::docsFolder(),
                                  AppPaths::pluginsFolder()}) {
        const QString name = QDir(folder).dirName();
        EXPECT_TRUE(text.contains("<dt>" + name + "</dt>") || text.contains("<code>" + name + "</code>")) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(page).absolutePath() + "/hc/default.htm"));
}

TEST_F(CommandsTest, AMissingLicencePageIsTheCommandsFailure)
{
    pellor::SetShellOpener([](const QUrl &) { return true; });
    QFile::remove(pellor::platform::AppPaths::docsFolder() + "/License.htm");
    const QString result = exec("read_product_license");
    pellor::SetShellOpener({});
    EXPECT_TRUE(result.contains("License.htm")) << result.toStdString();
}

// A file with one very long line, opened as a user opens it: its lines are
// counted and numbered as the file has them; under the editing limit keys
// edit it, beyond it the file is read-only and a message says why.
TEST_F(PropertiesTest, VeryLongLinesAreCountedAsTheFileHasThemAndTooLongOnesAreReadOnlyWithAMessage)
{
    struct Case
    {
        qint64 lineBytes;
        bool editable;
    };
    for (const Case &c : {Case{CodeEditor::EditableLineBytes - 1000, true}, Case{2 * 1000 * 1000, false}}) {
        SCOPED_TRACE(c.lineBytes);
        QByteArray bytes;
        while (bytes.size() < c.lineBytes)
            bytes += "word ";
        bytes += "\nend";
        const QString path = file(QStringLiteral("long%1.txt").arg(c.lineBytes), bytes);
        prompts->asked.clear();
        prompts->answerFiles({path});
        EXPECT_EQ(exec("&Open Document"), "");
        frmDoc *doc = ActiveDocument();
        ASSERT_NE(doc, nullptr);
        const auto messages = prompts->askedOf("messageBox");
        if (c.editable) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].text.contains("read-only")) << messages[0].text.toStdString();
            EXPECT_TRUE(messages[0].text.contains("128 KB")) << messages[0].text.toStdString();
        }
        // Click into the text, as a user does before typing.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QTest::mouseClick(doc->rt->viewport(), Qt::LeftButton, {}, QPoint(doc->rt->viewport()->width() / 2, 5));
        ASSERT_TRUE(QTest::qWaitFor([doc] { return QApplication::focusWidget() == doc->rt; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "xy");
        QCoreApplication::processEvents();
        EXPECT_EQ(doc->rt->Text().startsWith("xyword"), c.editable);
        EXPECT_EQ(doc->rt->Text().size(), bytes.size() + (c.editable ? 2 : 0));
        EXPECT_EQ(doc->Changed, c.editable);
        doc->rt->SetCaretPos(1, 3);
        EXPECT_EQ(doc->rt->CaretLine(), 1);
        EXPECT_EQ(doc->rt->CaretColumn(), 3);
        doc->rt->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        doc->rt->viewport()->repaint();
        // What the number margin shows: "end" is numbered 2, and in the
        // read-only view the display line before it (part of line 1) is blank.
        const long endLine = doc->rt->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
        EXPECT_EQ(doc->rt->text(int(endLine)), "end");
        auto marginText = [doc](long line) {
            QByteArray text(doc->rt->SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, line, static_cast<char *>(nullptr)), '\0');
            doc->rt->SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, line, text.data());
            return text;
        };
        if (c.editable) {
            EXPECT_EQ(endLine, 1);
            EXPECT_EQ(doc->rt->marginType(0), QsciScintilla::NumberMargin);
        } else {
            EXPECT_EQ(marginText(endLine), "2");
            EXPECT_EQ(marginText(endLine - 1), "");
        }
        EXPECT_EQ(value(showProperties(), "Total Lines"), "2");
        doc->Changed = false;
        doc->close();
    }
}
