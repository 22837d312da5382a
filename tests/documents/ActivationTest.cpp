// Whatever brings a document forward leaves the keyboard in that document's
// editor, with the tab strip, the frame's caption and the status bar naming
// it; after a dialog or message box closes, typing goes on where it was.
// Every step acts as a user does: shortcut, button, tab or menu item, and keys
// sent to the focused widget.

#include "tests/documents/DocumentFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include "core/modMain.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWheelEvent>

using pellor::test::chooseMenuItem;
using pellor::test::DocumentTest;
using pellor::test::pressKeys;
using pellor::test::typeKeys;

namespace {

class ActivationTest : public DocumentTest
{
protected:
    // Types a marker and checks that it landed in `doc` alone, and that the
    // tab strip, the caption and the status bar name `doc`.
    void expectKeysReach(frmDoc *doc, const QString &marker)
    {
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        const auto before = texts();
        typeKeys(marker);
        EXPECT_TRUE(doc->rt->Text().contains(marker)) << "focus is in " << describe(QApplication::focusWidget());
        for (frmDoc *other : AllDocuments())
            if (other != doc)
                EXPECT_EQ(other->rt->Text(), before.value(other)) << "keys went to " << other->Caption().toStdString();
        EXPECT_EQ(ActiveDocument(), doc);
        const int tab = frame->tbFiles->currentIndex();
        ASSERT_GE(tab, 0);
        EXPECT_EQ(frame->tbFiles->tabData(tab).toString(), "key" + doc->Tag());
        const QString name = doc->Caption().section(u'\\', -1).section(u'/', -1);
        ASSERT_NE(doc->subWindow(), nullptr);
        EXPECT_TRUE(doc->subWindow()->windowTitle().contains(name));
        if (doc->subWindow()->isMaximized()) // the frame's caption names a maximised child
            EXPECT_TRUE(frame->windowTitle().contains(name)) << frame->windowTitle().toStdString();
        EXPECT_EQ(frame->statusPanel(1)->text().toStdString(), ("Editing " + name).toStdString());
    }
    QHash<frmDoc *, QString> texts() const
    {
        QHash<frmDoc *, QString> all;
        for (frmDoc *doc : AllDocuments())
            all.insert(doc, doc->rt->Text());
        return all;
    }
    static std::string describe(QWidget *w)
    {
        if (!w)
            return "nothing";
        return (w->metaObject()->className() + QStringLiteral(" ") + w->objectName()).toStdString();
    }
};

} // namespace

TEST_F(ActivationTest, EveryWayADocumentComesForwardGivesItTheKeyboard)
{
    const QString a = file("a.txt", "alpha\n"), b = file("b.txt", "beta\n");

    // Open through the Open dialog (Ctrl+O with the frame focused).
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame.get(); }));
    prompts->answerFiles({a});
    pressKeys("Ctrl+O");
    frmDoc *docA = ActiveDocument();
    expectKeysReach(docA, "1");

    // The user clicks in the text, then Ctrl+N.
    QTest::mouseClick(docA->rt->viewport(), Qt::LeftButton);
    pressKeys("Ctrl+N");
    frmDoc *fresh = ActiveDocument();
    ASSERT_NE(fresh, docA);
    expectKeysReach(fresh, "abc");

    // The New button of the toolbar.
    QToolButton *newButton = frame->toolbarButton("new_document");
    ASSERT_NE(newButton, nullptr);
    QTest::mouseClick(newButton, Qt::LeftButton, {}, QPoint(4, newButton->height() / 2));
    frmDoc *second = ActiveDocument();
    ASSERT_NE(second, fresh);
    expectKeysReach(second, "2");

    // A file handed over by another start.
    StartupDone = true;
    frame->DdeExecute("op:\"" + b + "\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() && ActiveDocument()->Filename == b; }));
    frmDoc *docB = ActiveDocument();
    expectKeysReach(docB, "3");

    // A click on a window tab.
    const int tabOfA = [&] {
        for (int i = 0; i < frame->tbFiles->count(); ++i)
            if (frame->tbFiles->tabData(i).toString() == "key" + docA->Tag())
                return i;
        return -1;
    }();
    QTest::mouseClick(frame->tbFiles, Qt::LeftButton, {}, frame->tbFiles->tabRect(tabOfA).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == docA; }));
    expectKeysReach(docA, "4");

    // The Window menu.
    ASSERT_TRUE(chooseMenuItem(*frame, "tilehor"));
    expectKeysReach(docA, "5");
    ASSERT_TRUE(chooseMenuItem(*frame, "cascade"));
    expectKeysReach(docA, "6");

    // Closing the active document hands the keyboard to the one now in front.
    docB->Changed = false;
    ASSERT_TRUE(chooseMenuItem(*frame, "mnuCloseDocument")); // docA has changes: keep them
    prompts->answer(pellor::platform::vbNo);
    ASSERT_TRUE(chooseMenuItem(*frame, "mnuCloseDocument"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !AllDocuments().contains(docA); }));
    expectKeysReach(ActiveDocument(), "7");
}

TEST_F(ActivationTest, KeysGoBackToTheEditorAfterADialogCloses)
{
    frmDoc *doc = openDoc("c.txt", "line one\nline two\n");
    ASSERT_NE(doc, nullptr);
    doc->rt->setFocus();
    typeKeys("a");

    // A message box (Re-Open asks first) and the properties box.
    prompts->answer(pellor::platform::vbNo);
    ASSERT_TRUE(chooseMenuItem(*frame, "mnuReopen"));
    expectKeysReach(doc, "b");

    pellor::test::whenModalShows<QDialog>([](QDialog *box) { box->accept(); }); // "Done"
    ASSERT_TRUE(chooseMenuItem(*frame, "properties"));
    expectKeysReach(doc, "c");

    // The Find dialog, closed with Escape.
    ASSERT_TRUE(chooseMenuItem(*frame, "Find"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() && QApplication::activeWindow() != frame.get(); }));
    pressKeys("Escape");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame.get(); }));
    expectKeysReach(doc, "d");

    // Go To Line, answered with Enter.
    pellor::test::whenModalShows<QDialog>([](QDialog *box) { box->accept(); });
    ASSERT_TRUE(chooseMenuItem(*frame, "mgoto"));
    expectKeysReach(doc, "e");
}

TEST_F(ActivationTest, ManyTabsStayInTheirBandAndTheWheelBringsTheNextDocument)
{
    // The work desk docked beside the documents narrows the band of the tabs.
    ASSERT_TRUE(chooseMenuItem(*frame, "manager"));
    frame->resize(700, 500);
    QList<frmDoc *> docs;
    for (int i = 0; i < 30; ++i)
        docs << openDoc(QStringLiteral("document-with-a-long-name-%1.txt").arg(i), "x\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->tbFiles->count() == 30; }));
    QWidget *band = frame->tbFiles->parentWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->tbFiles->geometry().right() < band->width(); }))
        << frame->tbFiles->width() << " in a band of " << band->width();

    // The active tab is in view, with the strip's scroll buttons beside it.
    const int current = frame->tbFiles->currentIndex();
    EXPECT_EQ(frame->tbFiles->tabData(current).toString(), "key" + docs.last()->Tag());
    const auto inView = [&](int tab) {
        const QRect r = frame->tbFiles->tabRect(tab);
        return r.left() >= 0 && r.right() < frame->tbFiles->width();
    };
    EXPECT_TRUE(inView(current)) << frame->tbFiles->tabRect(current).left() << ".." << frame->tbFiles->tabRect(current).right()
                                 << " of " << frame->tbFiles->width();
    int arrows = 0;
    for (auto *button : frame->tbFiles->findChildren<QToolButton *>())
        arrows += button->isVisible() ? 1 : 0;
    EXPECT_EQ(arrows, 2);

    // The wheel over the strip moves to the neighbouring tab and its document.
    const QPoint at = frame->tbFiles->tabRect(current).center();
    QWheelEvent wheel(at, frame->tbFiles->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame->tbFiles, &wheel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == docs[28]; }));
    expectKeysReach(docs[28], "w");
    EXPECT_TRUE(inView(frame->tbFiles->currentIndex()));
}

// The status bar names the language of the document in front, "Text" for a
// document without one, however it came forward after an HTML document.
TEST_F(ActivationTest, APlainTextDocumentShownAfterAnHtmlOneReadsText)
{
    const QString text = file("notes.txt", "plain\n"), page = file("index.html", "<p>page</p>\n");
    frmDoc *plain = open(text);
    frmDoc *html = open(page);
    ASSERT_TRUE(plain && html);
    const auto language = [&] { return frame->statusPanel(3)->text(); };
    const auto tabOf = [&](frmDoc *doc) {
        for (int i = 0; i < frame->tbFiles->count(); ++i)
            if (frame->tbFiles->tabData(i).toString() == "key" + doc->Tag())
                return i;
        return -1;
    };
    const auto htmlInFront = [&] {
        QTest::mouseClick(frame->tbFiles, Qt::LeftButton, {}, frame->tbFiles->tabRect(tabOf(html)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == html; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return language() == "html"; })) << language().toStdString();
    };

    htmlInFront();
    QTest::mouseClick(frame->tbFiles, Qt::LeftButton, {}, frame->tbFiles->tabRect(tabOf(plain)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == plain; }));
    EXPECT_EQ(language(), "Text") << "by its tab";

    htmlInFront();
    StartupDone = true;
    frame->DdeExecute("op:\"" + text + "\"");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == plain; }));
    EXPECT_EQ(language(), "Text") << "handed over";

    htmlInFront();
    QMenu *windows = frame->menu(QStringLiteral("mnuWindow"));
    windows->popup(QPoint(0, 0));
    const QList<QAction *> listed = windows->actions();
    windows->hide();
    for (QAction *item : listed)
        if (item->text().endsWith(plain->windowTitle()))
            item->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == plain; }));
    EXPECT_EQ(language(), "Text") << "through Window";
}
