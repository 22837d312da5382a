// The HTML editing control on the real web engine: what it refuses to do
// with a page (run its scripts, fetch, navigate away) and the commands the
// design view relies on.

#include "platform/webview/DesignEdit.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace pellor::platform;

namespace {

// Holds one editing control in a shown window. The control works with its page asynchronously, so
// the tests follow it through two counters raised by its events: load() waits for the first page,
// run() for the effect of a command.
class DesignEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("pages"));
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
        edit = createDesignEdit(window.get());
        ASSERT_NE(edit, nullptr) << "the web-engine component did not load";
        edit->widget()->resize(640, 480);
        DesignEdit::Events events;
        // The handlers are in place before any page is loaded, so no event of the load can be
        // missed.
        events.documentComplete = [this] { ++completed; };
        events.displayChanged = [this] { ++displayChanges; };
        edit->setEvents(events);
        window->show();
    }

    // Returns the full path. The file is closed when it goes out of scope, so the bytes are on
    // disk before the control is told to read them.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The counters are not set back, so the wait is good for one load per test; a second would
    // find them above zero at once. A failed assertion here leaves only this function, not the
    // test that called it.
    void load(const QByteArray &page)
    {
        ASSERT_TRUE(edit->LoadDocument(write(QStringLiteral("page.html.tmp"), page)));
        // The load ends with the page's first display, its caret at the top.
        ASSERT_TRUE(QTest::qWaitFor([&] { return completed > 0 && displayChanges > 0; }, 20000));
        EXPECT_EQ(edit->SelectionType(), QStringLiteral("Text"));
    }

    // Runs a command and waits until the page has reported its effect.
    void run(int command, const QVariant &input = QVariant())
    {
        // Taken before the command is sent, so that a report arriving during the call still
        // counts. The command's own result is dropped; tests that need it call ExecCommand
        // themselves.
        const int before = displayChanges;
        edit->ExecCommand(command, OptionDontPrompt, input);
        ASSERT_TRUE(QTest::qWaitFor([&] { return displayChanges > before; }, 5000));
    }

    QString dir;
    std::unique_ptr<QWidget> window;
    DesignEdit *edit = nullptr;
    int completed = 0;
    int displayChanges = 0;
};

TEST_F(DesignEditTest, PageScriptsNeverRunNothingIsFetchedAndTheDocumentStays)
{
    // A local server on a free port stands in for the outside world: the page's stylesheet and
    // image point to it, so a fetch would show up as a connection.
    QTcpServer remote;
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost));
    const QByteArray at = "http://127.0.0.1:" + QByteArray::number(remote.serverPort());
    write(QStringLiteral("other.html"), "<html><body>elsewhere</body></html>");
    load("<!DOCTYPE html><html><head><meta http-equiv=\"refresh\" content=\"0; url=other.html\">"
         "<link rel=\"stylesheet\" href=\"" + at + "/s.css\"></head>"
         "<body onload=\"document.body.setAttribute('data-onload','1')\">"
         "<script>document.body.setAttribute('data-inline','1')</script>"
         "<img src=\"" + at + "/p.png\" onerror=\"document.body.setAttribute('data-onerror','1')\">"
         "<p>Hello</p></body></html>");
    // A status round trip after the load: a refresh would have gone by now.
    run(decmd::SelectAll);
    const QString html = edit->DocumentHTML();
    EXPECT_TRUE(html.contains(QLatin1String("<p>Hello</p>"))) << html.toStdString();
    // The marks are in the form an attribute has once set. The page's own source writes
    // 'data-onload','1' with a comma, so the unrun scripts in the HTML cannot match.
    for (const char *mark : {"data-onload=\"1\"", "data-inline=\"1\"", "data-onerror=\"1\""})
        EXPECT_FALSE(html.contains(QLatin1String(mark))) << "a page script ran: " << mark;
    EXPECT_FALSE(html.contains(QLatin1String("elsewhere")));
    EXPECT_FALSE(remote.hasPendingConnections());
    // Looks once more at the socket without waiting, for a connection the event loop has not yet
    // taken in.
    EXPECT_FALSE(remote.waitForNewConnection(0));
    // A second completed load would mean that the page had gone elsewhere.
    EXPECT_EQ(completed, 1);
}

TEST_F(DesignEditTest, CommandsChangeThePageAndTheStatusFollows)
{
    load("<html><body><p>abc</p></body></html>");
    EXPECT_FALSE(edit->IsDirty());
    run(decmd::SelectAll);
    EXPECT_EQ(edit->QueryStatus(decmd::Bold), StatusEnabled);
    EXPECT_EQ(edit->QueryStatus(decmd::Copy), StatusEnabled);
    EXPECT_EQ(edit->QueryStatus(decmd::InsertRow), StatusDisabled) << "not in a table";
    run(decmd::Bold);
    EXPECT_EQ(edit->QueryStatus(decmd::Bold), StatusLatched);
    EXPECT_TRUE(edit->DocumentHTML().contains(QLatin1String("<b>abc</b>")));
    EXPECT_TRUE(edit->IsDirty());
    // Questions about the block format go straight to ExecCommand: run() would wait for a display
    // change, which a mere query need not cause.
    EXPECT_EQ(edit->ExecCommand(decmd::GetBlockFmt, OptionDontPrompt).toString(), QStringLiteral("Paragraph"));
    EXPECT_GE(edit->ExecCommand(decmd::GetBlockFmtNames, OptionDontPrompt).toStringList().size(), 13);
    EXPECT_EQ(edit->QueryStatus(12345), StatusNotSupported);
}

TEST_F(DesignEditTest, ATableIsInsertedAndEditedInPlace)
{
    load("<html><body><p>x</p></body></html>");
    run(decmd::SelectAll);
    InsertTableParam param;
    param.NumRows = 3;
    param.NumCols = 4;
    run(decmd::InsertTable, QVariant::fromValue(param));
    QString html = edit->DocumentHTML();
    EXPECT_EQ(html.count(QLatin1String("<tr>")), 3) << html.toStdString();
    // Three rows of four columns make twelve cells.
    EXPECT_EQ(html.count(QLatin1String("<td>")), 12);
    EXPECT_TRUE(html.contains(QLatin1String("border=\"1\"")));

    // The caret is now in the table: rows and columns go in and out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->QueryStatus(decmd::InsertRow) == StatusEnabled; }, 5000))
        << html.toStdString();
    run(decmd::InsertRow);
    EXPECT_EQ(edit->DocumentHTML().count(QLatin1String("<tr>")), 4);
    // After the inserted row there are 4 rows of 4, or 16 cells; taking out the caret's column
    // removes one from each row and leaves 12.
    run(decmd::DeleteCols);
    EXPECT_EQ(edit->DocumentHTML().count(QLatin1String("<td>")), 12);

    // A table without rows is refused with an invalid result. This also bypasses run(), whose wait
    // for a changed display would time out.
    InsertTableParam empty;
    empty.NumRows = 0;
    EXPECT_FALSE(edit->ExecCommand(decmd::InsertTable, OptionDontPrompt, QVariant::fromValue(empty)).isValid());
}

} // namespace
