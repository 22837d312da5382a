// The design view of a document in the real frame, switched as a user
// switches it: a click on the Design or Edit tab under the text, keys typed
// into the page. The page is the real web engine's.

#include "tests/documents/DocumentFixture.h"

#include "platform/webview/DesignEdit.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QTabBar>
#include <QTimer>

using pellor::test::DocumentTest;

namespace {

// Takes documents through the design view and back and checks what reaches the code, the file and
// the folder. Tab 0 shows the code in rt, tab 1 the page in dhEdit, which is loaded from a hidden
// copy beside the document. Input in the page sets DChanged; the page's text then goes into rt on
// UpdateText, on a switch back, on saving, on autosave or on closing. Pages load and answer keys
// in their own time, so the helpers wait for each step to show before taking the next.
class DesignViewTest : public DocumentTest
{
protected:
    // Clicks a tab of the document's Edit/Design strip.
    static void clickTab(frmDoc *doc, int index)
    {
        ASSERT_NE(doc->tabMain, nullptr);
        ASSERT_TRUE(doc->tabMain->isVisible()) << "no Edit/Design tabs";
        QTest::mouseClick(doc->tabMain, Qt::LeftButton, {}, doc->tabMain->tabRect(index).center());
        QCoreApplication::processEvents();
    }
    // The click merely starts the switch. The page loads afterwards, and nothing may be sent to it
    // before designViewReady says so.
    static void showDesign(frmDoc *doc)
    {
        clickTab(doc, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc->designViewReady(); }, 30000)) << "the page never loaded";
    }
    // Clicks into the page and selects its first line with the keys.
    static void selectFirstLine(frmDoc *doc)
    {
        // The widget that takes the keys is a descendant of dhEdit, not dhEdit itself, so the
        // focus is looked for below it.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QWidget *focus = QApplication::focusWidget();
            return focus && doc->dhEdit->isAncestorOf(focus);
        })) << "the page does not have the keyboard";
        QTest::mouseClick(QApplication::focusWidget(), Qt::LeftButton, {}, QPoint(20, 25)); // on the first line
        // The click alone sets DChanged, before any text is altered. The flag therefore tells that
        // the page was touched, not that it differs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc->DChanged; })) << "the click never reached the page";
        pellor::platform::DesignEdit *page = doc->designControl();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->SelectionType() == QLatin1String("Text"); })) << "no caret";
        pellor::test::press(Qt::Key_Home, Qt::ControlModifier);
        // Copy reports 1 with a bare caret and 3 with a selection. Waiting for the 1 first makes
        // sure that the 3 below comes from Shift+End and not from an earlier state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->QueryStatus(pellor::platform::decmd::Copy) == 1; }));
        pellor::test::press(Qt::Key_End, Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->QueryStatus(pellor::platform::decmd::Copy) == 3; }))
            << "nothing selected";
    }
    // The same, then makes the line bold with the keys.
    static void boldFirstLine(frmDoc *doc)
    {
        selectFirstLine(doc);
        // A failed ASSERT in a helper leaves that helper alone. Without this check Ctrl+B would
        // still be pressed, with nothing selected.
        if (::testing::Test::HasFatalFailure())
            return;
        pellor::test::press(Qt::Key_B, Qt::ControlModifier);
        // DChanged is already set by the click, so IsDirty is what shows that the bold has
        // arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc->designControl()->IsDirty(); }, 10000))
            << doc->designControl()->DocumentHTML().toStdString();
    }
    QStringList tmpFiles() const
    {
        QStringList found;
        // The design copy's name starts with a dot, so without QDir::Hidden it would not be listed
        // and the checks for an empty list would pass for the wrong reason. Subfolders are not
        // searched.
        for (QDirIterator it(dir, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden); it.hasNext();)
            found << it.next();
        return found;
    }
};

TEST_F(DesignViewTest, AnUntitledDocumentIsRefusedAndStaysInTheCode)
{
    // A new document has no file yet, and so no folder for the design copy to stand in.
    frmDoc *doc = CreateNewDocument(QStringLiteral("html"));
    ASSERT_NE(doc, nullptr);
    QCoreApplication::processEvents();
    clickTab(doc, 1);

    const auto boxes = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("You should save this document before trying the design view"));
    EXPECT_EQ(boxes[0].style, pellor::platform::vbInformation);
    EXPECT_EQ(doc->tabMain->currentIndex(), 0);
    EXPECT_EQ(doc->ViewMode, 0);
    EXPECT_TRUE(doc->rt->isVisible());
    EXPECT_EQ(doc->designControl(), nullptr) << "no design view is made for a refused switch";
    EXPECT_TRUE(tabText(doc).endsWith(QLatin1String(" *")));
    EXPECT_TRUE(tmpFiles().isEmpty());
}

TEST_F(DesignViewTest, ASavedDocumentLoadsItsCopyAndCopiesBackOnlyWhenChanged)
{
    // Windows-1252 bytes, as the page says: the editor reads them as such,
    // and the design view must show the same letters.
    const QByteArray page = "<html><head><meta charset=\"windows-1252\"></head><body>\r\n<p>First caf\xE9</p>\r\n"
                            "<p>Second line</p>\r\n</body></html>\r\n";
    frmDoc *doc = openDoc(QStringLiteral("index.html"), page);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->designControl(), nullptr) << "the design view is made when first shown, not before";

    showDesign(doc);
    // The copy lies in the document's folder and is named by a dot, the file name and ".tmp":
    // index.html gives .index.html.tmp.
    EXPECT_EQ(tmpFiles(), QStringList{dir + QStringLiteral("/.index.html.tmp")}); // hidden from the user's folder
    EXPECT_EQ(doc->ViewMode, 1);
    EXPECT_FALSE(doc->DChanged);
    EXPECT_TRUE(doc->dhEdit->isVisible());
    EXPECT_FALSE(doc->rt->isVisible());
    EXPECT_TRUE(prompts->askedOf(QStringLiteral("messageBox")).isEmpty());

    const QString text = doc->rt->Text();
    // With DChanged still false the call must return without touching rt, or the browser's
    // spelling of the page would replace the code.
    doc->UpdateText(); // nothing changed in the page: nothing is copied
    EXPECT_EQ(doc->rt->Text(), text);
    EXPECT_FALSE(doc->Changed);

    boldFirstLine(doc);
    EXPECT_TRUE(doc->DChanged);
    EXPECT_TRUE(tabText(doc).endsWith(QLatin1String(" *")));
    // Copies the page into rt while the design view stays in front. The expected text is the old
    // code with the bold tags added, so the accented letter must also survive the way from
    // Windows-1252 through the page and back.
    doc->UpdateText();
    EXPECT_EQ(doc->rt->Text(), QString(text).replace(QStringLiteral("First caf\u00e9"), QStringLiteral("<b>First caf\u00e9</b>")));
    EXPECT_TRUE(doc->Changed);

    // Scripts undo and redo in the page.
    const auto pageHas = [&](const char *html) {
        return doc->designControl()->DocumentHTML().contains(QLatin1String(html));
    };
    doc->DHUndo();
    // Undo and redo take effect in the page after the call has returned, so each result is waited
    // for; a redo sent too early could find nothing undone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageHas("<b>"); }));
    doc->DHRedo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageHas("<b>First"); }));

    clickTab(doc, 0);
    EXPECT_EQ(doc->ViewMode, 0);
    EXPECT_TRUE(doc->rt->isVisible());
    EXPECT_FALSE(doc->dhEdit->isVisible());
    EXPECT_TRUE(doc->Changed);
    EXPECT_TRUE(tabText(doc).endsWith(QLatin1String(" *")));

    // The document is changed, so closing asks whether to save. The answer has to be in place
    // before Unload puts the question.
    prompts->answer(pellor::platform::vbNo);
    ASSERT_TRUE(doc->Unload());
    EXPECT_TRUE(tmpFiles().isEmpty()) << "the design copy goes with the window";
}

TEST_F(DesignViewTest, BackInDesignTheUnchangedPageIsShownAgainAndAnEditOfTheCodeShowsInIt)
{
    frmDoc *doc = openDoc(QStringLiteral("index.html"),
                          "<html><body>\r\n<p>First line</p>\r\n<p>Second line</p>\r\n</body></html>\r\n");
    ASSERT_NE(doc, nullptr);
    showDesign(doc);
    pellor::platform::DesignEdit *page = doc->designControl();
    const QString copy = dir + QStringLiteral("/.index.html.tmp");
    // The time of the first writing is the measure for both halves of the test: equal means the
    // copy was left alone, different means it was written again.
    const QDateTime written = QFileInfo(copy).lastModified();
    ASSERT_TRUE(written.isValid());

    // A look at the code that changes nothing: the page already made is
    // shown again, its copy not written nor loaded once more.
    const QString code = doc->rt->Text();
    // Lets the clock move on, so that a second writing of the copy would get a time that differs
    // from the first.
    QTest::qWait(20);
    clickTab(doc, 0);
    EXPECT_TRUE(doc->rt->isVisible());
    EXPECT_EQ(doc->rt->Text(), code);
    showDesign(doc);
    // The control is kept across switches, which is also why the page pointer can still be used
    // after the code has been edited.
    EXPECT_EQ(doc->designControl(), page);
    EXPECT_TRUE(doc->dhEdit->isVisible());
    EXPECT_EQ(QFileInfo(copy).lastModified(), written) << "the page was made again";

    // The code edited: the page is made from the new code.
    clickTab(doc, 0);
    doc->rt->SetFocus();
    // The paragraph is typed behind the closing html tag. The browser still takes it into the
    // page, so it can be looked for in DocumentHTML.
    pellor::test::press(Qt::Key_End, Qt::ControlModifier);
    pellor::test::press(QStringLiteral("<p>Third line</p>"));
    ASSERT_TRUE(doc->rt->Text().contains(QLatin1String("Third line")));
    showDesign(doc);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->DocumentHTML().contains(QLatin1String("Third line")); }, 10000))
        << page->DocumentHTML().toStdString();
    EXPECT_NE(QFileInfo(copy).lastModified(), written);
}

TEST_F(DesignViewTest, TheCodeComesBackByteForByteAndAnEditChangesOneLine)
{
    // The page is full of things a browser writes differently: upper-case tags, unquoted
    // attributes, a split doctype, entities and an "<i>" closed by "</I>". Server blocks stand
    // before the doctype, in the title, in a cell, between elements and inside a tag. If the code
    // were taken from the browser's text as it is, nearly all of this would be lost.
    const QByteArray page =
        "<?php require 'config.php'; ?>\r\n"
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\r\n"
        "    \"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
        "<HTML LANG=en>\r\n"
        "<HEAD>\r\n"
        "<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>\r\n"
        "<TITLE><?= $title ?></TITLE>\r\n"
        "<!-- styles are kept in one place -->\r\n"
        "<LINK href='site.css' type=text/css rel=stylesheet>\r\n"
        "</HEAD>\r\n"
        "<BODY bgColor=#ffffff leftMargin=0 topMargin=0>\r\n"
        "<P class=intro align=left>Welcome, <?php echo htmlspecialchars($user); ?></P>\r\n"
        "<H1 align=center class=title>A page</H1>\r\n"
        "<P>Copyright &copy; 2026 &mdash; caf\xC3\xA9 <B>bold</B> <i>mixed</I></P>\r\n"
        "<!-- a comment between paragraphs -->\r\n"
        "<TABLE border=1 cellPadding=2 width=\"100%\">\r\n"
        "<TR><TD nowrap>cell</TD><TD><% Response.Write(Now()) %></TD></TR>\r\n"
        "</TABLE>\r\n"
        "<% If loggedIn Then %>\r\n"
        "<A href=\"logout.asp?x=1&amp;y=2\" target=_top>Log out</A>\r\n"
        "<% End If %>\r\n"
        "<IMG src=\"pic.gif\" alt=\"\" width=10 height=10><BR>\r\n"
        "<input type=checkbox <?php if ($on) echo 'checked'; ?> name=c>\r\n"
        "</BODY>\r\n"
        "</HTML>\r\n";
    frmDoc *doc = openDoc(QStringLiteral("site.html"), page);
    ASSERT_NE(doc, nullptr);

    showDesign(doc);
    clickTab(doc, 0);
    EXPECT_EQ(doc->rt->Text().toUtf8().toStdString(), page.toStdString());
    // A visit to the design view without an edit must not make the document ask to be saved.
    EXPECT_FALSE(doc->Changed);
    EXPECT_FALSE(tabText(doc).endsWith(QLatin1String(" *"))) << "the mark follows the final state";

    showDesign(doc);
    // The first visible line is the Welcome paragraph, which holds a server block, so the edited
    // line itself has to get its block back.
    boldFirstLine(doc);
    clickTab(doc, 0);
    // Splitting at "\n" leaves the "\r" on each line, so a changed line end would count as a
    // changed line too.
    const QList<QByteArray> before = page.split('\n');
    const QList<QByteArray> after = doc->rt->Text().toUtf8().split('\n');
    // The loop below reads both lists with one index, so they must be equally long. An equal count
    // also shows that the edit neither split nor joined lines.
    ASSERT_EQ(after.size(), before.size()) << doc->rt->Text().toStdString();
    QStringList changed;
    for (int i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed << QString::fromUtf8(after[i]);
    ASSERT_EQ(changed.size(), 1) << changed.join(u'\n').toStdString();
    EXPECT_TRUE(changed[0].contains(QLatin1String("<b>Welcome")) && changed[0].contains(QLatin1String("<?php echo htmlspecialchars($user); ?>")))
        << changed[0].toStdString();
    EXPECT_TRUE(doc->Changed);
}

TEST_F(DesignViewTest, SaveAutosaveAndCloseTakeTheDesignViewsText)
{
    const QByteArray page = "<html><body>\n<p>Kept</p>\n<p>Other</p>\n</body></html>\n";
    const QString path = file(QStringLiteral("notes.html"), page);
    frmDoc *doc = open(path);
    ASSERT_NE(doc, nullptr);
    showDesign(doc);
    boldFirstLine(doc);

    // Ctrl+S pressed in the page: the file gets the page's text.
    pellor::test::press(Qt::Key_S, Qt::ControlModifier);
    const QByteArray bold = "<html><body>\n<p><b>Kept</b></p>\n<p>Other</p>\n</body></html>\n";
    // The file is read from disk, so this shows that saving fetched the page's text first. The
    // bold line is the one difference, and the plain "\n" line ends are kept.
    EXPECT_EQ(pellor::test::readBytes(path).toStdString(), bold.toStdString());
    EXPECT_FALSE(doc->Changed);
    EXPECT_FALSE(tabText(doc).endsWith(QLatin1String(" *")));

    // Typed text reaches the autosave copy, and closing asks about it.
    pellor::test::press(Qt::Key_End);
    pellor::test::press(QStringLiteral("!"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->DChanged; }));
    // The autosave reads the page, so the typed character has to be there before the timer is
    // started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->designControl()->DocumentHTML().contains(QLatin1String("!")); }));
    // The frame's autosave tick reads the page, as it does every ten seconds.
    frame->autosaveTimer()->start(50);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Lets a running autosave finish before its file is read. The condition is tried again
        // until a tick has written the new text.
        doc->waitForAutosave();
        return pellor::test::readBytes(doc->GetAutosaveFile()).contains("<b>Kept!</b></p>");
    }, 10000));
    frame->autosaveTimer()->stop();
    prompts->answer(pellor::platform::vbYes);
    ASSERT_TRUE(doc->Unload());
    // A single question in the whole test means that switching views, saving and autosaving asked
    // nothing, and that closing asked once.
    ASSERT_EQ(prompts->askedOf(QStringLiteral("messageBox")).size(), 1);
    // Answering Yes has to save the page's latest text, including the "!" typed since Ctrl+S.
    EXPECT_EQ(pellor::test::readBytes(path).toStdString(),
              "<html><body>\n<p><b>Kept!</b></p>\n<p>Other</p>\n</body></html>\n");
}

TEST_F(DesignViewTest, AUsersOwnTmpFileIsNeverWrittenOver)
{
    // The file has the very name the design copy of index.html would take, and it is there before
    // the switch is tried.
    const QString mine = file(QStringLiteral(".index.html.tmp"), "my own notes");
    frmDoc *doc = openDoc(QStringLiteral("index.html"), "<html><body><p>x</p></body></html>");
    ASSERT_NE(doc, nullptr);
    clickTab(doc, 1);
    const auto boxes = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Unable to switch to design view. Can't create the design template"));
    // The click had already moved to the Design tab, so a refusal has to put the tab back to match
    // the code still on show.
    EXPECT_EQ(doc->tabMain->currentIndex(), 0);
    EXPECT_EQ(doc->ViewMode, 0);
    EXPECT_EQ(pellor::test::readBytes(mine), QByteArray("my own notes"));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("<html><body><p>x</p></body></html>"));
    prompts->answer(pellor::platform::vbNo); // a refused switch marks the document changed
    // Closing normally removes the design copy. This file was not made by the document, so it must
    // outlast the window.
    ASSERT_TRUE(doc->Unload());
    EXPECT_EQ(pellor::test::readBytes(mine), QByteArray("my own notes")) << "nor deleted";
}

} // namespace
