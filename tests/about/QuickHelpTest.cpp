// The quick-help window on local pages, offscreen.

#include "core/frmQuickHelp.h"
#include "tests/about/AboutFixture.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Loads a page and waits until the browser has it; returns what it shows.
QString showAndRead(frmQuickHelp &help, const QString &path, const QString &name, bool *ok = nullptr)
{
    QSignalSpy loaded(&help, &frmQuickHelp::pageLoaded);
    help.loadDoc(path, name);
    help.show();
    if (loaded.isEmpty() && !loaded.wait(30000))
        return QStringLiteral("<never loaded>");
    if (ok)
        *ok = loaded.last().at(0).toBool();
    QString text = QStringLiteral("<no text>");
    bool got = false;
    help.pageText([&](const QString &shown) {
        text = shown;
        got = true;
    });
    if (!QTest::qWaitFor([&] { return got; }, 10000))
        return QStringLiteral("<text never came>");
    return text;
}

} // namespace

TEST(QuickHelp, ShowsALocalPageUnderItsCaption)
{
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("pages"));
    const QString page = dir + QStringLiteral("/compile.htm");
    pellor::test::writeBytes(page, "<html><body><h1>Compiling</h1><p>Choose a compiler first.</p></body></html>");

    frmQuickHelp help;
    bool ok = false;
    const QString text = showAndRead(help, page, QString(), &ok);
    EXPECT_TRUE(frmQuickHelp::hasWebEngine()) << "the web engine component did not load";
    EXPECT_TRUE(ok);
    EXPECT_TRUE(text.contains(QStringLiteral("Choose a compiler first."))) << text.toStdString();
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Quick Help"));
    EXPECT_EQ(help.currentUrl(), QUrl::fromLocalFile(page));

    frmQuickHelp named;
    showAndRead(named, page, QStringLiteral("License.."));
    EXPECT_EQ(named.windowTitle(), QStringLiteral("License.."));
}

TEST(QuickHelp, AMissingPageShowsTheBrowsersOwnErrorInTheWindow)
{
    frmQuickHelp help;
    bool ok = true;
    showAndRead(help, pellor::test::TestEnvironment::instance()->home() + QStringLiteral("/none.htm"), QString(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(help.isVisible());
}

TEST(QuickHelp, ShowDocIsModalAndReturnsWhenClosed)
{
    frmQuickHelp help;
    bool wasModal = false;
    pellor::test::whenModalShows<frmQuickHelp>([&](frmQuickHelp *shown) {
        wasModal = shown == &help;
        QTest::mouseClick(shown->cmdClose, Qt::LeftButton);
    });
    help.ShowDoc(pellor::test::TestEnvironment::instance()->home() + QStringLiteral("/none.htm"), QString());
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(help.cmdClose->text(), QStringLiteral("&Close"));
}

TEST(QuickHelp, ResizingKeepsTheCloseStripRightUnderTheBrowserAtTheLeft)
{
    frmQuickHelp help;
    EXPECT_EQ(help.size(), QSize(4680 / 15, 6300 / 15));
    help.show();
    for (const QSize size : {QSize(500, 600), QSize(200, 150), QSize(640, 90)}) {
        help.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(help.wb->geometry(), QRect(0, 0, help.width(), help.height() - help.picMain->height()));
        EXPECT_EQ(help.picMain->pos(), QPoint(0, help.wb->y() + help.wb->height()));
        EXPECT_EQ(help.picMain->width(), 4680 / 15); // the strip keeps its width
        EXPECT_EQ(help.cmdClose->parentWidget(), help.picMain);
    }
}
