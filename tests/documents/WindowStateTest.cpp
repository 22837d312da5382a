// What the frame shows about the documents stays true: the status bar after
// Save As and a hand-over, and cascaded windows that keep a useful size.

#include "core/ProgramIcon.h"
#include "core/modMain.h"
#include "documents/frmAskSave.h"
#include "tests/documents/DocumentFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

using pellor::test::DocumentTest;

// Opens documents through the fixture, acts on the frame as a user would, and compares what the
// frame then shows with the state of the documents. The tests cover the status panels, the
// cascaded subwindows, the window icons, the exit prompt and the HTML tool band. Scripted answers
// and modal handlers have to be in place before the menu item that needs them is chosen. Where the
// frame reacts through the event loop, events are processed before the check.
TEST_F(DocumentTest, TheStatusBarNamesTheDocumentAndItsLanguageAfterSaveAsAndHandOver)
{
    frmDoc *doc = openDoc("notes.txt", "int x;\n");
    ASSERT_NE(doc, nullptr);
    doc->rt->setFocus();
    EXPECT_EQ(frame->statusPanel(1)->text(), "Editing notes.txt");

    const QString renamed = dir + "/code.cpp";
    prompts->answerSaveName(renamed);
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "saveas"));
    ASSERT_EQ(doc->Filename, renamed);
    EXPECT_EQ(frame->statusPanel(1)->text(), "Editing code.cpp");
    EXPECT_EQ(frame->statusPanel(3)->text(), doc->rt->language());
    // The line above compares panel and editor with each other; this one pins the value, so two
    // equal but wrong names do not pass.
    EXPECT_EQ(doc->rt->language(), "cpp");

    // A file handed over by a second start.
    StartupDone = true;
    const QString other = file("other.cpp", "int y;\n");
    frame->DdeExecute("op:" + other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() && ActiveDocument()->Filename == other; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->statusPanel(1)->text(), "Editing other.cpp");
    EXPECT_EQ(frame->statusPanel(3)->text(), "cpp");
}

TEST_F(DocumentTest, CascadedWindowsKeepAUsefulSize)
{
    frame->resize(1000, 800);
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        ASSERT_NE(openDoc(name, "text\n"), nullptr);
    // Taken before the cascade, which moves and resizes all the windows and must still leave this
    // one active.
    frmDoc *front = ActiveDocument();
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "cascade"));
    // Read after the cascade, so half of it is measured against the area the windows really have.
    const QSize room = frame->mdiArea->viewport()->size();
    QList<QPoint> corners;
    for (frmDoc *doc : AllDocuments()) {
        QMdiSubWindow *w = doc->subWindow();
        EXPECT_FALSE(w->isMaximized());
        EXPECT_GE(w->width(), room.width() / 2) << doc->Caption().toStdString();
        EXPECT_GE(w->height(), room.height() / 2) << doc->Caption().toStdString();
        EXPECT_FALSE(corners.contains(w->pos())) << "two windows on one spot";
        corners << w->pos();
    }
    EXPECT_EQ(ActiveDocument(), front);
}

TEST_F(DocumentTest, TheFrameAndDocumentWindowsShowTheProgramsOwnIcon)
{
    frmDoc *doc = openDoc("icon.txt", "x\n");
    ASSERT_NE(doc, nullptr);
    const QIcon toolkit = frame->style()->standardIcon(QStyle::SP_TitleBarMenuButton);
    // Icons are compared as 32 pixel images because QIcon has no equality operator.
    const QImage own = pellor::ProgramIcon().pixmap(32).toImage();
    ASSERT_FALSE(own.isNull());
    EXPECT_NE(own, toolkit.pixmap(32).toImage());
    EXPECT_EQ(frame->windowIcon().pixmap(32).toImage(), own);
    ASSERT_NE(doc->subWindow(), nullptr);
    EXPECT_EQ(doc->subWindow()->windowIcon().pixmap(32).toImage(), own);
    // The sizes a window manager draws, and none larger: every size goes to
    // the display server as the window is made.
    const QList<QSize> sizes = frame->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(48, 48)));
    for (const QSize &size : sizes)
        EXPECT_LE(size.width(), 64) << size.width();
}

TEST_F(DocumentTest, TheExitPromptShowsItsWholeQuestion)
{
    frmDoc *doc = openDoc("changed.txt", "x\n");
    ASSERT_NE(doc, nullptr);
    doc->rt->SetSelText("y");
    doc->Changed = true;
    // The start values make the check below fail if the prompt does not show: -1 is not at least
    // 0.
    int needed = 0, shown = -1;
    // Set up before the exit item is chosen, since the modal prompt holds that call until Cancel
    // is clicked here.
    pellor::test::whenModalShows<frmAskSave>([&](frmAskSave *prompt) {
        needed = prompt->lblAsk->sizeHint().width();
        shown = prompt->lblAsk->width();
        prompt->cmdCancel->click();
    });
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "mnuexit"));
    EXPECT_GE(shown, needed) << "the question is cut";
    EXPECT_TRUE(frame->isVisible()); // Cancel keeps the program open
}

TEST_F(DocumentTest, AnHtmlBandWithoutButtonsTakesNoRoom)
{
    QToolBar *band = frame->bands().value(3);
    ASSERT_NE(band, nullptr);
    frmDoc *text = openDoc("plain.txt", "x\n");
    ASSERT_NE(text, nullptr);
    // The height of the file tabs with a plain text document in front is the baseline for the HTML
    // page.
    const int tabsAt = frame->picFiles->mapTo(frame.get(), QPoint(0, 0)).y();
    frmDoc *page = openDoc("page.html", "<p>x</p>\n");
    ASSERT_NE(page, nullptr);
    QCoreApplication::processEvents();
    const bool anyButton = std::any_of(band->actions().cbegin(), band->actions().cend(),
                                       [](const QAction *a) { return a->isVisible() && !a->isSeparator(); });
    EXPECT_EQ(band->isVisible(), anyButton); // shown once it has buttons, never as an empty row
    // With buttons the band may take a row and push the tabs down, so the position is compared
    // just for the empty band.
    if (!anyButton)
        EXPECT_EQ(frame->picFiles->mapTo(frame.get(), QPoint(0, 0)).y(), tabsAt) << "the layout jumped";
}
