// The assistant pane's task, note and recent lists, and their editors, used
// as a user does: toolbar buttons, the Tools menu, double clicks, ticks and
// the dialogs' own boxes.
#include "core/ListViewFile.h"
#include "panes/frmOutput.h"
#include "panes/frmTask.h"
#include "platform/paths/AppPaths.h"
#include "platform/panels/PanelContainer.h"
#include "tests/support/CutTexts.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace pellor::test;
using namespace pellor::panes;
using pellor::platform::AppPaths;

namespace {

const QChar E(4);

QString listFile(const char *name) { return AppPaths::appDataFolder() + QString::fromLatin1(name); }

// The lists are kept on disk at each change, written off the frame's thread
// right after it: true once the file holds what `holds` asks.
bool listFileSoon(const char *name, const std::function<bool(const QByteArray &)> &holds)
{
    return QTest::qWaitFor([&] { return holds(readBytes(listFile(name))); }, 5000);
}

QStringList texts(const QTreeWidget *list, int column = 0)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

void pressButton(QToolBar *bar, const char *key)
{
    for (QAction *a : bar->actions()) {
        if (a->objectName() == QLatin1String(key)) {
            a->trigger();
            return;
        }
    }
    FAIL() << "no button " << key;
}

class AssistantLists : public FrameFixture
{
protected:
    frmOutput *pane() const { return frame->assistantPane; }
    QTreeWidget *tasks() const { return pane()->lstTodo(); }
    void showPaneOn(int tab)
    {
        if (!frame->ttMain->Panels(QStringLiteral("outpanel"))->Visible())
            frame->ExecM(QStringLiteral("assistant_pane"));
        pane()->selectTab(tab);
    }

    // Chooses Tools > Tasks or Notes item `index`, acting on the dialog it shows.
    template <typename Dialog>
    void chooseWithDialog(const char *item, int index, std::function<void(Dialog *)> act)
    {
        bool shown = false;
        whenModalShows<Dialog>([&](Dialog *d) {
            shown = true;
            QTest::qWaitFor([d] { return QApplication::activeWindow() == d; });
            act(d);
        });
        ASSERT_TRUE(chooseMenuItem(*frame, QString::fromLatin1(item), index));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, 5000));
    }

    void addTask(const QString &name, const QString &status, int slider = -1)
    {
        chooseWithDialog<frmTask>("task", 0, [&](frmTask *d) {
            d->txtTask->setFocus();
            typeKeys(name);
            d->cmbMain->setCurrentIndex(d->cmbMain->findText(status));
            if (slider >= 0)
                d->sldMain->setValue(slider);
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
    }
};

} // namespace

TEST_F(AssistantLists, ToolsMenuAddsATaskThePaneShowsAndKeeps)
{
    addTask("Write the report", kTaskOpen, 4);
    EXPECT_EQ(pane()->selectedTab(), frmOutput::TabTasks);
    ASSERT_EQ(tasks()->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = tasks()->topLevelItem(0);
    EXPECT_EQ(row->text(TaskProgress), "40% Completed");
    EXPECT_EQ(row->text(TaskStatus), kTaskOpen);
    EXPECT_FALSE(pellor::ListRowChecked(row));
    EXPECT_TRUE(pellor::ParseListTimeStamp(row->text(TaskModified)).isValid());
    // Written at once, not only at exit.
    EXPECT_TRUE(listFileSoon("tasks.dat", [](const QByteArray &b) { return b.startsWith("Write the report"); }));

    addTask("Ship it", kTaskDone);
    ASSERT_EQ(tasks()->topLevelItemCount(), 2);
    const auto done = tasks()->findItems("Ship it", Qt::MatchExactly);
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0]->text(TaskProgress), "100% Completed");
    EXPECT_TRUE(pellor::ListRowChecked(done[0]));
    EXPECT_TRUE(done[0]->data(0, pellor::ListGhostedRole).toBool());

    // Delete Selected Task removes the selected row at once, without asking.
    tasks()->setCurrentItem(done[0]);
    const int asked = prompts->asked.size();
    ASSERT_TRUE(chooseMenuItem(*frame, "task", 2));
    EXPECT_EQ(texts(tasks()), QStringList{"Write the report"});
    EXPECT_EQ(prompts->asked.size(), asked);
    EXPECT_TRUE(listFileSoon("tasks.dat", [](const QByteArray &b) { return !b.contains("Ship it"); }));
}

TEST_F(AssistantLists, ABlankTaskNameIsRefusedAndTheDialogStaysOpen)
{
    bool stillOpen = false;
    chooseWithDialog<frmTask>("task", 0, [&](frmTask *d) {
        d->txtTask->setText("   ");
        d->sldMain->setValue(3);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        stillOpen = d->isVisible() && d->sldMain->value() == 3;
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text, "Kindly enter a valid name, before trying to save this task");
    EXPECT_EQ(tasks()->topLevelItemCount(), 0);
}

TEST_F(AssistantLists, EditingARowOpensWithTheProgressHavingTheLastWord)
{
    struct Case { const char *status; const char *progress; const char *category; QString shownStatus; int slider; QString shownCategory; };
    pellor::test::writeBytes(AppPaths::taskCategoriesFile(), "General\r\n  Work  \r\n\r\nHome\r\n");
    const Case cases[] = {
        {"Task Completed", "100% Completed", "home", kTaskDone, 10, "Home"},
        // The slider is set after the status: below 100% the row opens as open, slider at 0.
        {"Task Completed", "50% Completed", "Work", kTaskOpen, 0, "Work"},
        {"Not Completed", "30% Completed", "nothing like it", kTaskOpen, 3, "General"},
        {"rubbish", "no number", "", kTaskOpen, 0, "General"},
    };
    for (const Case &c : cases) {
        tasks()->clear();
        auto *row = new pellor::ListRowItem(tasks(), {"Job", c.status, c.progress, "line 1\r\nline 2", c.category, "x"});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        SetTaskRowState(row, false);
        tasks()->setCurrentItem(row);
        QString status, category, details, caption;
        int slider = -1;
        chooseWithDialog<frmTask>("task", 1, [&](frmTask *d) {
            status = d->cmbMain->currentText();
            slider = d->sldMain->value();
            category = d->cmbCats->currentText();
            details = d->txtNote->toPlainText();
            caption = d->windowTitle();
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(status, c.shownStatus) << c.progress;
        EXPECT_EQ(slider, c.slider) << c.progress;
        EXPECT_EQ(category, c.shownCategory) << c.category;
        EXPECT_EQ(details, "line 1\nline 2");
        EXPECT_EQ(caption, "Taskpad - Job");
    }
}

TEST_F(AssistantLists, StatusAndProgressFollowEachOther)
{
    frmTask dialog(tasks(), frame.get());
    struct Step { const char *what; std::function<void()> act; QString status; int slider; };
    const Step steps[] = {
        {"choose completed", [&] { dialog.cmbMain->setCurrentIndex(1); }, kTaskDone, 10},
        {"slider down from 10", [&] { dialog.sldMain->setValue(7); }, kTaskOpen, 0},
        {"slider up to 6", [&] { dialog.sldMain->setValue(6); }, kTaskOpen, 6},
        {"slider to 10", [&] { dialog.sldMain->setValue(10); }, kTaskDone, 10},
        {"choose open", [&] { dialog.cmbMain->setCurrentIndex(0); }, kTaskOpen, 0},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(dialog.cmbMain->currentText(), s.status) << s.what;
        EXPECT_EQ(dialog.sldMain->value(), s.slider) << s.what;
    }
    dialog.txtTask->setText("Plan");
    EXPECT_EQ(dialog.windowTitle(), "Taskpad - Plan");

    struct Progress { const char *text; int slider; };
    for (const Progress &p : {Progress{"100% Completed", 10}, {"40% Completed", 4}, {"45% Completed", 4},
                              {"55% Completed", 6}, {"", 0}, {"lots", 0}, {"250% Completed", 10}})
        EXPECT_EQ(TaskSliderFromProgress(QString::fromLatin1(p.text)), p.slider) << p.text;
    EXPECT_EQ(TaskProgressText(4), "40% Completed");
}

TEST_F(AssistantLists, TickingATaskInTheListCompletesItWithoutTouchingItsTime)
{
    addTask("Tick me", kTaskOpen, 2);
    QTreeWidgetItem *row = tasks()->topLevelItem(0);
    const QString stamp = row->text(TaskModified);
    const QRect box = tasks()->visualItemRect(row);
    // The user clicks the row's box.
    row->setCheckState(0, Qt::Checked);
    EXPECT_EQ(row->text(TaskStatus), kTaskDone);
    EXPECT_EQ(row->text(TaskProgress), "100% Completed");
    EXPECT_TRUE(row->data(0, pellor::ListGhostedRole).toBool());
    EXPECT_EQ(row->data(0, pellor::ListIconRole).toInt(), kPictureTaskDone);
    EXPECT_EQ(row->text(TaskModified), stamp);
    EXPECT_TRUE(listFileSoon("tasks.dat", [](const QByteArray &b) { return b.contains("100% Completed"); }));

    row->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(row->text(TaskStatus), kTaskOpen);
    EXPECT_EQ(row->text(TaskProgress), "0% Completed");
    EXPECT_FALSE(row->data(0, pellor::ListGhostedRole).toBool());
    EXPECT_EQ(row->data(0, pellor::ListIconRole).toInt(), kPictureTaskOpen);
    EXPECT_FALSE(box.isEmpty());
}

TEST_F(AssistantLists, DoubleClicksAndTheEditButtonOnAnEmptyList)
{
    showPaneOn(frmOutput::TabTasks);
    ASSERT_TRUE(QTest::qWaitFor([this] { return tasks()->isVisible(); }));

    // The edit button on an empty list does nothing.
    pressButton(pane()->tbTasks(), "edit");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A double click on the empty list opens the new-task dialog.
    bool shown = false;
    whenModalShows<frmTask>([&](frmTask *d) {
        shown = d->windowTitle() == "Taskpad";
        d->txtTask->setText("From a double click");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseDClick(tasks()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tasks()->topLevelItemCount() == 1; }, 5000));
    EXPECT_TRUE(shown);
}

TEST_F(AssistantLists, NotesOfferTheirBuiltInCategoriesWhenTheFileIsMissing)
{
    QFile::remove(AppPaths::noteCategoriesFile());
    QStringList offered;
    chooseWithDialog<frmNotes>("note", 0, [&](frmNotes *d) {
        for (int i = 0; i < d->cmbMain->count(); ++i)
            offered << d->cmbMain->itemText(i);
        d->txtTask->setText("Idea");
        d->txtNote->setPlainText("first\nsecond");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(offered, frmNotes::builtInCategories());
    EXPECT_EQ(offered.value(0), "General");
    EXPECT_EQ(pane()->selectedTab(), frmOutput::TabNotes);
    ASSERT_EQ(pane()->lstNotes()->topLevelItemCount(), 1);
    EXPECT_EQ(pane()->lstNotes()->topLevelItem(0)->text(NoteText), "first\r\nsecond");
    EXPECT_TRUE(listFileSoon("notes.dat", [](const QByteArray &b) { return b.contains("first%/%/second"); }));

    // A blank subject is refused.
    pane()->lstNotes()->setCurrentItem(pane()->lstNotes()->topLevelItem(0));
    chooseWithDialog<frmNotes>("note", 1, [&](frmNotes *d) {
        EXPECT_EQ(d->windowTitle(), "Notes - Idea");
        d->txtTask->clear();
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(prompts->askedOf("messageBox").value(0).text,
              "Kindly enter a valid subject, before trying to save this note");
    EXPECT_EQ(pane()->lstNotes()->topLevelItem(0)->text(0), "Idea");
}

// The details are written in a handwriting face where the desktop has it;
// where it lacks it they are in the general face, never in a script face
// the font matcher picks as a look-alike.
TEST_F(AssistantLists, TaskAndNoteDetailsAreInAFaceThatCanBeRead)
{
    const QString general = QFontInfo(QApplication::font()).family();
    const bool handwriting = QFontDatabase::families().contains(QStringLiteral("Comic Sans MS"));
    const QString expected = handwriting ? QStringLiteral("Comic Sans MS") : general;
    QFont task, note;
    chooseWithDialog<frmTask>("task", 0, [&](frmTask *d) {
        task = d->txtNote->font();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    chooseWithDialog<frmNotes>("note", 0, [&](frmNotes *d) {
        note = d->txtNote->font();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    for (const QFont &font : {task, note}) {
        EXPECT_EQ(QFontInfo(font).family().toStdString(), expected.toStdString());
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
    }
}

// A list's columns show their texts whole while the list has room: the
// last column takes what is left, never a text the others need.
TEST_F(AssistantLists, TheListsShowTheirTextsWholeWhileThereIsRoom)
{
    showPaneOn(frmOutput::TabTasks);
    addTask(QStringLiteral("Write the release notes"), QStringLiteral("In Progress"), 30);
    addTask(QStringLiteral("Check links"), QStringLiteral("Not Started"));
    showPaneOn(frmOutput::TabTasks);
    ASSERT_TRUE(QTest::qWaitFor([this] { return tasks()->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(cutTexts(tasks()).join(" | ").toStdString(), "") << tasks()->viewport()->width();

    const QString deep = dir + "/web site";
    writeBytes(deep + "/index.htm", "<p>");
    pane()->AddRecentFile(deep + "/index.htm");
    showPaneOn(frmOutput::TabRecent);
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane()->lstRec()->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(cutTexts(pane()->lstRec()).join(" | ").toStdString(), "") << pane()->lstRec()->viewport()->width();
}

TEST_F(AssistantLists, EveryHeaderClickReversesTheOrder)
{
    auto *notes = pane()->lstNotes();
    for (const char *s : {"b", "c", "a"})
        new pellor::ListRowItem(notes, {s, "", "", ""});
    // The lists stand descending after the load: the first click sorts ascending.
    struct Click { int column; QStringList order; };
    const Click clicks[] = {
        {0, {"a", "b", "c"}},
        {0, {"c", "b", "a"}},
        {1, {"a", "b", "c"}}, // another header reverses too (equal texts keep the order by row text)
        {0, {"c", "b", "a"}},
    };
    for (const Click &c : clicks) {
        notes->header()->sectionClicked(c.column);
        if (c.column == 0)
            EXPECT_EQ(texts(notes), c.order);
        EXPECT_EQ(notes->sortColumn(), c.column);
    }
}

TEST_F(AssistantLists, RecentKeepsOnePathOnceAtTheTopAndDropsMissingFilesAtLoad)
{
    const QString a = dir + "/a.txt";
    writeBytes(a, "a");
    writeBytes(dir + "/sub/a.txt", "a");
    pane()->AddRecentFile(a);
    pane()->AddRecentFile(dir + "/sub/a.txt");
    pane()->AddRecentFile(dir.toUpper() + "/A.TXT"); // the same path in other letters
    ASSERT_EQ(pane()->lstRec()->topLevelItemCount(), 2);
    EXPECT_EQ(pane()->lstRec()->topLevelItem(0)->text(0), "A.TXT");
    EXPECT_EQ(pane()->lstRec()->topLevelItem(1)->text(1), dir + "/sub");
    EXPECT_TRUE(listFileSoon("recent.dat", [](const QByteArray &b) { return b.startsWith("A.TXT"); }));

    // Remove All asks first; No keeps the list.
    prompts->answer(pellor::platform::vbNo);
    pressButton(pane()->tbRec(), "remall");
    EXPECT_EQ(pane()->lstRec()->topLevelItemCount(), 2);
    EXPECT_EQ(prompts->askedOf("messageBox").value(0).title, "Confirm Clearence");

    // At the next start a row whose file is gone is dropped.
    const QByteArray line = QStringLiteral("gone.txt%1%2%1%1\r\nb.txt%1%2%1%1\r\n").arg(E, dir).toUtf8();
    writeBytes(dir + "/b.txt", "b");
    writeBytes(listFile("recent.dat"), line);
    frmOutput fresh;
    EXPECT_EQ(texts(fresh.lstRec()), QStringList{"b.txt"});
    EXPECT_FALSE(fresh.lstRec()->topLevelItem(0)->icon(0).isNull());
}

TEST_F(AssistantLists, ARecentListThatCannotBeWrittenIsToldOnceAndKeptForTheNextChange)
{
    // A folder stands where the list's file goes: every write of it fails.
    ASSERT_TRUE(QDir().mkpath(listFile("recent.dat")));
    const auto messages = [this] { return prompts->askedOf("messageBox"); };
    ASSERT_NE(openDoc("a.txt", "a"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().size() == 1; }, 5000));
    EXPECT_TRUE(messages().at(0).text.startsWith("Unable to save the list to " + listFile("recent.dat")));

    // The next failure is not told again.
    ASSERT_NE(openDoc("b.txt", "b"), nullptr);
    QTest::qWait(300);
    EXPECT_EQ(messages().size(), 1);

    // Once the file can be written, the next change writes every row kept.
    ASSERT_TRUE(QDir(listFile("recent.dat")).removeRecursively());
    ASSERT_NE(openDoc("c.txt", "c"), nullptr);
    ASSERT_TRUE(listFileSoon("recent.dat", [](const QByteArray &b) { return b.startsWith("c.txt"); }));
    const QList<pellor::ListViewRow> rows = pellor::ParseListViewFile(readBytes(listFile("recent.dat")), 3);
    QStringList names;
    for (const pellor::ListViewRow &row : rows)
        names << row.text;
    EXPECT_EQ(names, (QStringList{"c.txt", "b.txt", "a.txt"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(AssistantLists, OpenedAndSavedDocumentsAppearInRecent)
{
    const QString file = dir + "/opened.txt";
    writeBytes(file, "text");
    ASSERT_TRUE(OpenDocumentFile(file));
    EXPECT_EQ(texts(pane()->lstRec()), QStringList{"opened.txt"});

    // Opening a row whose file is gone tells the user and drops the row.
    QFile::remove(file);
    pane()->lstRec()->setCurrentItem(pane()->lstRec()->topLevelItem(0));
    pressButton(pane()->tbRec(), "open");
    EXPECT_EQ(pane()->lstRec()->topLevelItemCount(), 0);
    EXPECT_FALSE(prompts->askedOf("messageBox").isEmpty());
}

TEST_F(AssistantLists, ListButtonsShowPicturesInTheirNarrowColumn)
{
    const std::pair<int, QToolBar *> tabs[] = {
        {frmOutput::TabTasks, pane()->tbTasks()}, {frmOutput::TabNotes, pane()->tbNotes()}, {frmOutput::TabRecent, pane()->tbRec()}};
    for (const auto &[tab, bar] : tabs) {
        showPaneOn(tab);
        ASSERT_TRUE(QTest::qWaitFor([bar = bar] { return bar->isVisible(); })) << tab;
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_FALSE(a->toolTip().isEmpty());
            if (bar->isVisible())
                EXPECT_LE(button->sizeHint().width(), bar->width()) << a->objectName().toStdString();
        }
    }
}

namespace {

// A session before this one left a recent file that still exists and one that is gone.
class RecentFromEarlierSessions : public AssistantLists
{
protected:
    void SetUp() override
    {
        earlier = TestEnvironment::instance()->makeDir(QStringLiteral("earlier"));
        writeBytes(earlier + "/old.txt", "old");
        writeBytes(listFile("recent.dat"),
                   QStringLiteral("old.txt%1%2%1%1\r\ngone.txt%1%2%1%1\r\n").arg(E, earlier).toUtf8());
        AssistantLists::SetUp();
    }
    QString earlier;
};

} // namespace

TEST_F(RecentFromEarlierSessions, TheRecentTabMadeAtItsFirstClickShowsEveryFileOpenedNewestFirst)
{
    // A start makes none of the lists nor their toolbars.
    for (const char *name : {"lstTodo", "lstNotes", "lstRec", "tbTasks", "tbNotes", "tbRec"})
        EXPECT_EQ(pane()->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;

    ASSERT_NE(openDoc("first.txt", "1"), nullptr);
    ASSERT_NE(openDoc("second.txt", "2"), nullptr);
    EXPECT_EQ(pane()->findChild<QWidget *>(QStringLiteral("lstRec")), nullptr);
    // Kept on disk at once, as with a list made.
    EXPECT_TRUE(listFileSoon("recent.dat", [](const QByteArray &b) { return b.startsWith("second.txt"); }));

    if (!frame->ttMain->Panels(QStringLiteral("outpanel"))->Visible())
        frame->ExecM(QStringLiteral("assistant_pane"));
    QTabBar *tabs = pane()->tbMain;
    ASSERT_TRUE(QTest::qWaitFor([tabs] { return tabs->isVisible(); }));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(frmOutput::TabRecent - 1).center());

    auto *list = pane()->findChild<QTreeWidget *>(QStringLiteral("lstRec"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    EXPECT_TRUE(pane()->findChild<QToolBar *>(QStringLiteral("tbRec"))->isVisible());
    EXPECT_FALSE(pane()->txtOp->isVisible());
    EXPECT_EQ(texts(list), (QStringList{"second.txt", "first.txt", "old.txt"}));
    EXPECT_EQ(texts(list, 1), (QStringList{dir, dir, earlier}));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_FALSE(list->topLevelItem(i)->icon(0).isNull()) << i;
    EXPECT_EQ(pane()->findChild<QWidget *>(QStringLiteral("lstTodo")), nullptr);

    // A file opened now goes to the top of the list shown, and to its file.
    ASSERT_NE(openDoc("third.txt", "3"), nullptr);
    EXPECT_EQ(texts(list), (QStringList{"third.txt", "second.txt", "first.txt", "old.txt"}));
    ASSERT_TRUE(listFileSoon("recent.dat", [](const QByteArray &b) { return b.startsWith("third.txt"); }));
    const QList<QByteArray> lines = readBytes(listFile("recent.dat")).split('\n');
    ASSERT_GE(lines.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[i].startsWith(texts(list).at(i).toUtf8())) << i;
}
