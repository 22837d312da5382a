// Every menu item that acts by itself (not through the dispatcher) is chosen
// on a document, and something the user sees must change: the text, the
// bookmarks, the caret, the documents open, a check mark, a bar, a question
// asked, a window shown or a page opened. An item without a body fails here
// by name. Items whose bodies come with later work are listed as pending,
// by name, with the work that brings them.

#include "core/modShell.h"
#include "platform/paths/AppPaths.h"
#include "tests/documents/DocumentFixture.h"
#include "tests/support/UserActions.h"

#include "mainwindow/MenuTree.h"
#include "panes/frmOutput.h"
#include "platform/panels/PanelContainer.h"
#include "documents/frmPic.h"
#include "platform/webview/ScriptedDesignEdit.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QTimer>
#include <QToolBar>

using pellor::mainwindow::MenuAction;
using pellor::mainwindow::MenuItem;
using pellor::platform::AppPaths;
using pellor::test::DocumentTest;
using pellor::test::readBytes;

namespace {

// Items whose bodies come with later work, and why they do nothing yet.
const QHash<QString, QString> kPending = {
    {"lang", "the Language menu"},
    {"LangCommand", "the Run menu's language commands"},
    {"mnuViewIndentation", "the language indentation toggle"},
};

// Items that act on the design view: chosen on an HTML document shown in
// its design view, whose control (a stand-in) shows what it was asked.
const QStringList kDesignItems = {"Insert", "InsertSub", "InsertHTML", "Format", "mnuFont", "mnuBold", "mnuItalic",
                                  "mnuUnderline", "FormatSub", "mnuFR", "Table", "TableSub", "D2D", "D2DSub",
                                  "mnuGrid", "mnuDetails"};

// Placeholders of lists that are empty here: they stay disabled.
const QStringList kEmptyListPlaceholders = {"mnuEditScript", "mnuLook", "Plugin", "mnuScriptsSub", "InsOther"};

class OwnMenuItemsTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        pellor::SetShellOpener([this](const QUrl &url) {
            opened << url.toString();
            return desktopCanOpen;
        });
    }
    void TearDown() override
    {
        pellor::SetShellOpener({});
        DocumentTest::TearDown();
    }

    // Everything an item could change that the user sees.
    QString snapshot() const
    {
        QStringList parts;
        for (frmDoc *doc : AllDocuments()) {
            QStringList marks;
            for (int line : doc->rt->Bookmarks())
                marks << QString::number(line);
            parts << doc->Caption() + u'|' + doc->rt->Text() + u'|' + doc->rt->language() + u'|'
                         + QString::number(doc->rt->CaretLine()) + u'|' + marks.join(u',');
        }
        parts << QStringLiteral("active ") + (ActiveDocument() ? ActiveDocument()->Caption() : QString());
        for (const QAction *a : frame->menuBar()->findChildren<QAction *>())
            parts << a->objectName() + u'#' + a->property("index").toString() + u' ' + a->text()
                         + (a->isChecked() ? u'+' : u'-') + (a->isEnabled() ? u'e' : u'd');
        for (const QToolBar *bar : frame->bands())
            parts << bar->objectName() + (bar->isVisible() ? u'+' : u'-');
        parts << QStringLiteral("asked %1").arg(prompts->asked.size());
        parts << QStringLiteral("opened ") + opened.join(u' ');
        parts << QStringLiteral("windows ") + shownWindows.join(u' ');
        parts << QStringLiteral("pane tab %1").arg(frame->assistantPane->selectedTab());
        parts << QStringLiteral("rows %1 %2 %3").arg(frame->assistantPane->lstTodo()->topLevelItemCount())
                     .arg(frame->assistantPane->lstNotes()->topLevelItemCount())
                     .arg(frame->assistantPane->lstRec()->topLevelItemCount());
        if (const QWidget *focus = QApplication::focusWidget())
            parts << QStringLiteral("focus ") + focus->objectName();
        if (design) {
            QStringList runs;
            for (const auto &run : design->runs)
                runs << QString::number(run.command);
            parts << QStringLiteral("page ") + runs.join(u',') + u'|' + design->pasted.join(u',')
                         + (design->borders ? u'B' : u'-') + (design->details ? u'D' : u'-');
        }
        if (const auto *viewer = frame->findChild<pellor::documents::frmPic *>(QStringLiteral("frmPic")))
            parts << QStringLiteral("picture %1x%2").arg(viewer->shownSize().width()).arg(viewer->shownSize().height());
        return parts.join(u'\n');
    }

    // Chooses the item; a modal window it shows is noted and closed.
    void choose(QAction *item)
    {
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            shownWindows << QString::fromLatin1(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
        });
        closer.start();
        item->trigger();
        QCoreApplication::processEvents();
    }

    // A saved document with two commentable lines, the caret on the first,
    // bookmarks on lines 0 and 2, and one unsaved change.
    frmDoc *prepareDocument()
    {
        frmDoc *doc = openDoc("walk.cpp", "int a;\nint b;\nint c;\n");
        if (!doc)
            return nullptr;
        doc->rt->ToggleBookmark(0);
        doc->rt->ToggleBookmark(2);
        doc->rt->SetSel({0, 0, 1, 6});
        doc->Changed = true;
        QCoreApplication::processEvents(); // the editor reports the selection as it repaints
        return doc;
    }

    // An HTML document in its design view, the stand-in as its control:
    // every command usable, or (for a menu about to open) none, so that
    // opening it turns its items off.
    frmDoc *prepareDesignView(bool commandsOff)
    {
        using namespace pellor::platform;
        frmDoc *doc = openDoc("walk.html", "<p>walk</p>\n");
        if (!doc)
            return nullptr;
        design = std::make_unique<ScriptedDesignEdit>();
        for (int command = decmd::Bold; command <= decmd::UnorderList; ++command)
            design->statuses[command] = commandsOff ? StatusDisabled : StatusEnabled;
        design->answers[decmd::GetBlockFmtNames] = QStringList{"Normal", "Heading 1"};
        design->answers[decmd::GetBlockFmt] = QStringLiteral("Heading 1");
        frame->designControlOf = [this](frmDoc *) { return design.get(); };
        doc->ViewMode = 1;
        UpdateViewMenus(true, 1);
        frame->dhEdit_DocumentComplete();
        design->runs.clear();
        return doc;
    }

    QStringList opened;
    bool desktopCanOpen = true; // false: a desktop with no program for it
    QStringList shownWindows;
    std::unique_ptr<pellor::platform::ScriptedDesignEdit> design;
};

} // namespace

TEST_F(OwnMenuItemsTest, EveryItemThatActsByItselfChangesWhatTheUserSees)
{
    // Questions get the answer that lets the item go ahead.
    QStringList walked;
    pellor::mainwindow::forEachMenuItem([&](const MenuItem &item, const MenuItem *parent) {
        if (item.action != MenuAction::Own)
            return;
        const QString id = item.index < 0 ? item.name : QStringLiteral("%1(%2)").arg(item.name).arg(item.index);
        SCOPED_TRACE(id.toStdString());
        if (kPending.contains(item.name))
            return;
        walked << id;

        // Every item starts from the same scene.
        ClosingAllWindows = true;
        for (frmDoc *doc : AllDocuments())
            doc->Unload();
        ClosingAllWindows = false;
        QCoreApplication::processEvents();
        frame->designControlOf = nullptr;
        design.reset();
        const bool designItem = kDesignItems.contains(item.name);
        frmDoc *doc = designItem ? prepareDesignView(item.isMenu()) : prepareDocument();
        ASSERT_NE(doc, nullptr);
        for (int i = 0; i < 8; ++i)
            prompts->answer(pellor::platform::vbYes);

        QAction *action = frame->menuItem(item.name, item.index);
        ASSERT_NE(action, nullptr) << "no built item " << id.toStdString();
        if (designItem && !item.isMenu() && parent) {
            // Reached as a user does: the menu opens first and sets its items.
            QMenu *holder = frame->menu(parent->name);
            ASSERT_NE(holder, nullptr);
            holder->popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            holder->hide();
            design->runs.clear();
        }
        if (item.name == QLatin1String("FormatSub") && !action->isVisible()) {
            // A block format the page does not have: no caption, not shown.
            EXPECT_TRUE(action->text().isEmpty()) << id.toStdString();
            return;
        }
        if (kEmptyListPlaceholders.contains(item.name)) {
            EXPECT_FALSE(action->isEnabled()) << id.toStdString() << " stands for an empty list";
            return;
        }
        ASSERT_TRUE(action->isEnabled()) << id.toStdString() << " is disabled on a document";

        // What the item works on where the bare scene lacks it.
        if (item.name == QLatin1String("mnuRefreshScripts"))
            pellor::test::writeBytes(AppPaths::scriptsFolder() + QStringLiteral("/added.vbs"), "Sub Main\r\nEnd Sub\r\n");
        if (item.name == QLatin1String("mnuRefreshlook"))
            pellor::test::writeBytes(AppPaths::lookupFolder() + QStringLiteral("added.luk"), "/p lang=all\r\n");
        if (item.name == QLatin1String("mnuZ")) {
            // A picture larger than the viewer, so that every zoom shows a new size.
            QImage picture(3000, 3000, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            ASSERT_TRUE(picture.save(dir + QStringLiteral("/zoom.png")));
            ASSERT_TRUE(OpenDocumentFile(dir + QStringLiteral("/zoom.png")));
        }
        if (item.name == QLatin1String("task") || item.name == QLatin1String("note")) {
            // A selected row to open or delete.
            QTreeWidget *list = item.name == QLatin1String("task") ? frame->assistantPane->lstTodo()
                                                                   : frame->assistantPane->lstNotes();
            auto *row = new QTreeWidgetItem(list, {QStringLiteral("Row")});
            list->setCurrentItem(row);
        }
        if (item.name == QLatin1String("mnuViewF"))
            QDir().mkpath(pellor::mainwindow::viewFolderPath(item.index));
        if (const QString page = pellor::mainwindow::helpPagePath(item.name); !page.isEmpty())
            pellor::test::writeBytes(page, "<html></html>");

        const QString before = snapshot();
        if (item.isMenu()) {
            // A menu acts as it opens.
            QMenu *opening = frame->menu(item.name);
            ASSERT_NE(opening, nullptr);
            opening->popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            opening->hide();
        } else {
            choose(action);
        }
        EXPECT_TRUE(snapshot() != before) << id.toStdString() << " did nothing the user can see";
    });
    // The walk reached the items this work gave bodies to.
    for (const char *name : {"mnuReopen", "mnuBM", "mnuBMU", "mnuBMN", "mnuBMP", "mnuComment", "mnuUncomment",
                             "mnuRecent", "mnuViewF(6)", "mnuAutoLookup", "task(2)", "note(1)", "mnuRefreshlook",
                             "Format", "FormatSub(1)", "InsertHTML", "TableSub(0)", "D2DSub(8)", "mnuGrid"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(name))) << name;
}

TEST_F(OwnMenuItemsTest, BookmarkItemsAndTheirShortcutsActOnTheActiveDocument)
{
    frmDoc *doc = openDoc("marks.txt", "zero\none\ntwo\nthree\nfour\n");
    ASSERT_NE(doc, nullptr);
    doc->rt->setFocus();

    // Ctrl+Shift+F3 sets and unsets, on the caret's line.
    doc->rt->SetCaretPos(1, 0);
    pellor::test::pressKeys("Ctrl+Shift+F3");
    doc->rt->SetCaretPos(3, 0);
    pellor::test::pressKeys("Ctrl+Shift+F3");
    EXPECT_EQ(doc->rt->Bookmarks(), QList<int>({1, 3}));

    // Ctrl+F7 goes to the next one, wrapping; Ctrl+F8 to the previous one.
    doc->rt->SetCaretPos(0, 0);
    pellor::test::pressKeys("Ctrl+F7");
    EXPECT_EQ(doc->rt->CaretLine(), 1);
    pellor::test::pressKeys("Ctrl+F7");
    EXPECT_EQ(doc->rt->CaretLine(), 3);
    pellor::test::pressKeys("Ctrl+F7");
    EXPECT_EQ(doc->rt->CaretLine(), 1);
    pellor::test::pressKeys("Ctrl+F8");
    EXPECT_EQ(doc->rt->CaretLine(), 3);

    pellor::test::pressKeys("Ctrl+Shift+F3"); // unset on line 3
    EXPECT_EQ(doc->rt->Bookmarks(), QList<int>({1}));
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuBMU"));
    EXPECT_TRUE(doc->rt->Bookmarks().isEmpty());
}

TEST_F(OwnMenuItemsTest, ReOpenDropsUnsavedChangesOnlyWhenTheUserSaysYes)
{
    using namespace pellor::platform;
    // An untitled document: "Not Saved", nothing changes.
    frmDoc *fresh = CreateNewDocument("Txt");
    ASSERT_NE(fresh, nullptr);
    fresh->rt->SetText("draft");
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuReopen"));
    ASSERT_EQ(prompts->asked.size(), 1);
    EXPECT_EQ(prompts->asked[0].title, "Not Saved");
    EXPECT_EQ(prompts->asked[0].text, "Kindly save the document atleast once, before trying this operation");
    EXPECT_EQ(prompts->asked[0].style, vbInformation);
    EXPECT_EQ(ActiveDocument(), fresh);
    EXPECT_EQ(fresh->rt->Text(), "draft");

    // A file with changes: No keeps them, Yes reads the file again without a save question.
    const QString path = file("r.txt", "on disk\n");
    frmDoc *doc = open(path);
    ASSERT_NE(doc, nullptr);
    doc->rt->setFocus();
    pellor::test::typeKeys("typed ");
    ASSERT_TRUE(doc->Changed);
    prompts->asked.clear();
    prompts->answer(vbNo);
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuReopen"));
    ASSERT_EQ(prompts->asked.size(), 1);
    EXPECT_EQ(prompts->asked[0].text, "If you reopen this document, the changes you made after the last save will be "
                                      "lost. Do you want to continue?");
    EXPECT_EQ(prompts->asked[0].style, vbYesNo | vbQuestion);
    EXPECT_EQ(ActiveDocument(), doc);
    EXPECT_EQ(doc->rt->Text(), "typed on disk\n");

    prompts->asked.clear();
    prompts->answer(vbYes);
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuReopen"));
    EXPECT_EQ(prompts->asked.size(), 1); // no save question
    frmDoc *again = ActiveDocument();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Filename, path);
    EXPECT_EQ(again->rt->Text(), "on disk\n");
    EXPECT_FALSE(again->Changed);
    EXPECT_EQ(readBytes(path), "on disk\n");
    EXPECT_EQ(AllDocuments().size(), 2);
}

TEST_F(OwnMenuItemsTest, WindowListNamesEveryOpenDocumentAndBringsTheChosenOneForward)
{
    frmDoc *first = openDoc("one & two.txt", "1\n");
    frmDoc *second = openDoc("second.txt", "2\n");
    frmDoc *third = openDoc("third.txt", "3\n");
    ASSERT_TRUE(first && second && third);
    ASSERT_EQ(ActiveDocument(), third);

    QMenu *windows = frame->menu(QStringLiteral("mnuWindow"));
    ASSERT_NE(windows, nullptr);
    const auto listed = [&] {
        windows->popup(QPoint(0, 0));
        QList<QAction *> items = windows->actions();
        windows->hide();
        return items;
    };
    QList<QAction *> items = listed();
    ASSERT_EQ(items.size(), 3);
    const QList<frmDoc *> docs = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // "&" in a caption is shown, not taken as a key mark.
        EXPECT_EQ(items[i]->text(), QStringLiteral("&%1 ").arg(i + 1) + QString(docs[i]->windowTitle()).replace(u'&', "&&"));
        EXPECT_EQ(items[i]->isChecked(), docs[i] == third);
    }

    items[0]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == first; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first->rt; }));
    pellor::test::typeKeys("x");
    EXPECT_TRUE(first->rt->Text().startsWith(u'x'));

    // The list follows: the active one is checked, a closed one is gone.
    second->Changed = false;
    second->Unload();
    QCoreApplication::processEvents();
    items = listed();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_TRUE(items[1]->text().endsWith(third->windowTitle()));
}

TEST_F(OwnMenuItemsTest, OpenRecentShowsTheHiddenPaneOnItsRecentListWithTheKeyboard)
{
    ASSERT_TRUE(openDoc("r.txt", "r\n"));
    frame->ttMain->HidePanel(QStringLiteral("outpanel"));
    frame->assistantPane->selectTab(frmOutput::TabOutput);
    ASSERT_FALSE(frame->ttMain->Panels(QStringLiteral("outpanel"))->Visible());

    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuRecent"));
    EXPECT_TRUE(frame->ttMain->Panels(QStringLiteral("outpanel"))->Visible());
    EXPECT_EQ(frame->assistantPane->selectedTab(), frmOutput::TabRecent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == frame->assistantPane->lstRec(); }));
}

TEST_F(OwnMenuItemsTest, FoldersItemsShowEachSubfolderAndAutoLookupFlipsItsMark)
{
    const QStringList folders = {AppPaths::libraryFolder(), AppPaths::assistantsFolder(), AppPaths::lookupFolder(),
                                 AppPaths::pluginsFolder(), AppPaths::scriptsFolder(), AppPaths::templatesFolder(),
                                 AppPaths::consoleFolder()};
    for (int i = 0; i < folders.size(); ++i) {
        SCOPED_TRACE(i);
        QDir().mkpath(folders[i]);
        opened.clear();
        ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuViewF", i));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(QDir::cleanPath(QUrl(opened[0]).toLocalFile()), QDir::cleanPath(folders[i]));
    }

    // The mark starts on and flips with each choice.
    QAction *autoLookup = frame->menuItem(QStringLiteral("mnuAutoLookup"));
    ASSERT_TRUE(autoLookup->isChecked());
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuAutoLookup"));
    EXPECT_FALSE(autoLookup->isChecked());
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuAutoLookup"));
    EXPECT_TRUE(autoLookup->isChecked());
}

// On a desktop with no file manager or no help viewer the items still say
// something: the user is never left with nothing happening.
TEST_F(OwnMenuItemsTest, FoldersAndTheHelpFileSayWhenTheDesktopCannotShowThem)
{
    desktopCanOpen = false;
    QDir().mkpath(AppPaths::pluginsFolder());
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuViewF", 3));
    ASSERT_EQ(prompts->asked.size(), 1);
    EXPECT_TRUE(prompts->asked[0].text.contains(QStringLiteral("There is no application set to open")))
        << prompts->asked[0].text.toStdString();

    // F1 with the help file missing, then present but with no viewer.
    const QString help = pellor::mainwindow::helpPagePath(QStringLiteral("mnuHelpChm"));
    QFile::remove(help);
    frame->activateWindow();
    pellor::test::pressKeys("F1");
    ASSERT_EQ(prompts->asked.size(), 2);
    EXPECT_TRUE(prompts->asked[1].text.startsWith(QStringLiteral("Cannot find '") + help))
        << prompts->asked[1].text.toStdString();
    QDir().mkpath(QFileInfo(help).absolutePath());
    pellor::test::writeBytes(help, "help");
    pellor::test::pressKeys("F1");
    ASSERT_EQ(prompts->asked.size(), 3);
    EXPECT_TRUE(prompts->asked[2].text.contains(QStringLiteral("There is no application set to open")));
}
