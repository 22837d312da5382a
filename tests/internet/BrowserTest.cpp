// The preview browser in the loaded frame, used through its menu items,
// toolbar, address box and window tab. Pages come from the disk or from a
// web server on 127.0.0.1 started by the test.

#include "automation/IConnect.h"
#include "internet/frmBrowser.h"
#include "platform/webview/BrowserView.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/UserActions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolBar>

namespace pellor {
namespace {

QStringList entries(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

TEST(PreviewAddressTest, FirstLineOfWebInfIsTheBase)
{
    const QString dir = test::TestEnvironment::instance()->makeDir(QStringLiteral("site"));
    const QString page = dir + QStringLiteral("/index.htm");
    const struct { const char *webInf; QString expected; } cases[] = {
        {"http://host/site", QStringLiteral("http://host/site/index.htm")},
        {"http://host/site\r\n", QStringLiteral("http://host/site/index.htm")},
        {"http://host/site\nsecond line", QStringLiteral("http://host/site/index.htm")},
        {"", page},          // an empty file: no base
        {"\r\nhttp://x", page}, // only the first line counts
        {nullptr, page},     // no web.inf
    };
    for (const auto &c : cases) {
        QFile::remove(dir + QStringLiteral("/web.inf"));
        if (c.webInf)
            ASSERT_TRUE(test::writeBytes(dir + QStringLiteral("/web.inf"), c.webInf));
        EXPECT_EQ(internet::PreviewAddress(page), c.expected) << (c.webInf ? c.webInf : "(none)");
    }
}

TEST(UpdateAddressTest, MostRecentFirstAndNoTwoEqualEntries)
{
    QComboBox box;
    box.setEditable(true);
    bool dontNavigate = false;
    QList<bool> flagDuringChange;
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&] { flagDuringChange << dontNavigate; });
    for (const char *visit : {"http://a/", "http://b/", "http://a/", "http://A/"})
        internet::UpdateAddress(&box, QString::fromLatin1(visit), dontNavigate);
    EXPECT_EQ(entries(&box), (QStringList{"http://A/", "http://a/", "http://b/"}));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_FALSE(dontNavigate);
    ASSERT_FALSE(flagDuringChange.isEmpty());
    EXPECT_FALSE(flagDuringChange.contains(false)); // a Click while the list changes navigates nowhere
}

class BrowserTest : public test::FrameFixture
{
protected:
    void TearDown() override
    {
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished();
        }
        FrameFixture::TearDown();
    }

    frmBrowser *browser() const { return frame->browserWindow(); }
    QString caption() const { return browser() ? browser()->windowTitle() : QString(); }
    bool loadedAt(const QString &address) const
    {
        return browser() && browser()->brwWebBrowser->locationUrl().toString() == address && !browser()->brwWebBrowser->busy()
            && frame->cmbAddress->itemText(0) == address;
    }
    QStringList tabKeys() const
    {
        QStringList keys;
        for (int i = 0; i < frame->tbFiles->count(); ++i)
            keys << frame->tbFiles->tabData(i).toString();
        return keys;
    }
    bool browserInFront() const
    {
        const QMdiSubWindow *child = frame->mdiArea->activeSubWindow();
        return browser() && child && child->widget() == browser() && child->isMaximized()
            && frame->tbFiles->tabData(frame->tbFiles->currentIndex()) == QStringLiteral("Browser");
    }
    // Types into the address box and presses Enter there.
    void typeAddress(const QString &text)
    {
        QLineEdit *edit = frame->cmbAddress->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A web server on 127.0.0.1 serving the test's folder; its address.
    QString serveFolder()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                      QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), dir});
        const bool up = QTest::qWaitFor([port] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(100);
        }, 10000);
        EXPECT_TRUE(up) << "the web server did not start";
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

    QProcess server;
};

TEST_F(BrowserTest, AnUntitledDocumentIsNotPreviewedAndNoBrowserIsMade)
{
    frmDoc *doc = CreateNewDocument(QStringLiteral("html"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(test::chooseMenuItem(*frame, QStringLiteral("inbrowser")));
    const auto boxes = prompts->askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Kindly save the document before trying to preview it."));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Not Saved"));
    EXPECT_EQ(boxes[0].style, platform::vbInformation);
    EXPECT_EQ(browser(), nullptr);
    EXPECT_EQ(frame->findChild<QWidget *>(QStringLiteral("frmBrowser")), nullptr);
}

TEST_F(BrowserTest, ASavedPageIsPreviewedFromTheDiskWithoutAProjectAddress)
{
    ASSERT_NE(openDoc(QStringLiteral("index.htm"), "<html><head><title>Local Page</title></head><body>hi</body></html>"),
              nullptr);
    ASSERT_TRUE(test::chooseMenuItem(*frame, QStringLiteral("inbrowser")));
    ASSERT_NE(browser(), nullptr);
    EXPECT_TRUE(browserInFront());
    const QString address = QUrl::fromLocalFile(dir + QStringLiteral("/index.htm")).toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadedAt(address); }, 20000)) << caption().toStdString();
    EXPECT_EQ(caption(), QStringLiteral("Local Page"));
    EXPECT_EQ(tabKeys().first(), QStringLiteral("Browser"));
}

TEST_F(BrowserTest, BackOnTheDocumentTheStatusBarNamesItWhateverThePageStillSays)
{
    frmDoc *doc = openDoc(QStringLiteral("index.html"), "<html><body>hi</body></html>");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(test::chooseMenuItem(*frame, QStringLiteral("inbrowser")));
    const QString address = QUrl::fromLocalFile(dir + QStringLiteral("/index.html")).toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadedAt(address); }, 20000)) << caption().toStdString();

    const int tab = tabKeys().indexOf(QStringLiteral("key") + doc->Tag());
    ASSERT_GE(tab, 0);
    QTest::mouseClick(frame->tbFiles, Qt::LeftButton, {}, frame->tbFiles->tabRect(tab).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() == doc; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->statusPanel(1)->text(), QStringLiteral("Editing index.html"));
    // The page goes on reporting (a late load, an error address): the
    // document in front keeps the panel.
    emit browser()->StatusTextChange(QStringLiteral("chrome-error://chromewebdata/"));
    EXPECT_EQ(frame->statusPanel(1)->text(), QStringLiteral("Editing index.html"));
}

TEST_F(BrowserTest, AProjectWithWebInfIsPreviewedThroughItsAddress)
{
    const QString base = serveFolder();
    file(QStringLiteral("web.inf"), base.toUtf8() + "\r\n");
    ASSERT_NE(openDoc(QStringLiteral("page.htm"), "<html><head><title>Served Page</title></head></html>"), nullptr);
    // The host object's ExecURLOpen with "" previews the active document too.
    IConnect host;
    QVariantList args{QString()};
    host.callMember(QStringLiteral("execurlopen"), args);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadedAt(base + QStringLiteral("/page.htm")); }, 20000))
        << (browser() ? browser()->brwWebBrowser->locationUrl().toString().toStdString() : "no browser");
    EXPECT_EQ(caption(), QStringLiteral("Served Page"));
    EXPECT_TRUE(browserInFront());
}

TEST_F(BrowserTest, TheAddressBoxKeepsOneEntryPerAddressMostRecentFirst)
{
    const QString one = file(QStringLiteral("one.htm"), "<title>One</title>");
    const QString two = file(QStringLiteral("two.htm"), "<title>Two</title>");
    const QString oneUrl = QUrl::fromLocalFile(one).toString(), twoUrl = QUrl::fromLocalFile(two).toString();
    for (const QString &visit : {one, two, one}) {
        typeAddress(visit);
        const QString url = QUrl::fromLocalFile(visit).toString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loadedAt(url); }, 20000)) << visit.toStdString();
    }
    // (the first "about:blank" may give way to the first page before it has loaded)
    EXPECT_EQ(entries(frame->cmbAddress).mid(0, 2).join(u' '), QStringList({oneUrl, twoUrl}).join(u' '));
    EXPECT_EQ(entries(frame->cmbAddress).count(oneUrl), 1);
    EXPECT_TRUE(browserInFront());

    // Choosing an entry from the list goes there.
    frame->cmbAddress->showPopup();
    QAbstractItemView *list = frame->cmbAddress->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 2000));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadedAt(twoUrl); }, 20000));
    EXPECT_EQ(entries(frame->cmbAddress).mid(0, 2).join(u' '), QStringList({twoUrl, oneUrl}).join(u' '));
    EXPECT_EQ(entries(frame->cmbAddress).count(twoUrl), 1);

    // Esc empties the box and goes nowhere.
    frame->cmbAddress->lineEdit()->setFocus();
    QTest::keyClicks(frame->cmbAddress->lineEdit(), QStringLiteral("/somewhere"));
    QTest::keyClick(frame->cmbAddress->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(frame->cmbAddress->currentText(), QString());
    QTest::qWait(50);
    EXPECT_EQ(browser()->brwWebBrowser->locationUrl().toString(), twoUrl);
}

TEST_F(BrowserTest, EscInTheAddressBoxMakesNoBrowser)
{
    frame->cmbAddress->lineEdit()->setFocus();
    QTest::keyClicks(frame->cmbAddress->lineEdit(), QStringLiteral("http://example"));
    QTest::keyClick(frame->cmbAddress->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(frame->cmbAddress->currentText(), QString());
    EXPECT_EQ(browser(), nullptr);
}

TEST_F(BrowserTest, CaptionShowsWorkingWhileAPageLoadsUntilStop)
{
    // A server that accepts and never answers: the page stays loading.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    typeAddress(QStringLiteral("http://127.0.0.1:%1/slow.htm").arg(silent.serverPort()));
    ASSERT_NE(browser(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption() == QStringLiteral("Working..."); }, 20000))
        << caption().toStdString() << " busy " << browser()->brwWebBrowser->busy() << " timer "
        << browser()->timTimer.isActive() << " url " << browser()->brwWebBrowser->locationUrl().toString().toStdString();
    QTest::qWait(100);
    EXPECT_EQ(caption(), QStringLiteral("Working..."));
    frame->tNetbar->findChild<QAction *>(QStringLiteral("tNetbar_Stop"))->trigger();
    EXPECT_NE(caption(), QStringLiteral("Working..."));
    EXPECT_FALSE(browser()->timTimer.isActive());
}

TEST_F(BrowserTest, NavigationWithNoHistoryOnlyMakesAndShowsTheBrowser)
{
    // The menu's Go Back makes the window (which shows it) and changes nothing else.
    ASSERT_TRUE(test::chooseMenuItem(*frame, QStringLiteral("mnuBack")));
    ASSERT_NE(browser(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadedAt(QStringLiteral("about:blank")); }, 20000));
    EXPECT_TRUE(browser()->isVisible());
    EXPECT_FALSE(browser()->timTimer.isActive());

    // The toolbar's Back shows the window; the first tick finds nothing
    // loading, stops the timer and names the page.
    browser()->setWindowTitle(QString());
    frame->tNetbar->findChild<QAction *>(QStringLiteral("tNetbar_Back"))->trigger();
    EXPECT_TRUE(browser()->timTimer.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser()->timTimer.isActive(); }, 5000));
    EXPECT_EQ(caption(), QStringLiteral("about:blank"));
    EXPECT_EQ(browser()->brwWebBrowser->locationUrl().toString(), QStringLiteral("about:blank"));
}

TEST_F(BrowserTest, ActivationBringsTheBrowserBarsAndClosingTakesTheTab)
{
    frame->tNetbar->hide();
    frame->addressBand->hide();
    ASSERT_TRUE(test::chooseMenuItem(*frame, QStringLiteral("mnuBrowser")));
    ASSERT_NE(browser(), nullptr);
    EXPECT_TRUE(frame->tNetbar->isVisible());
    EXPECT_TRUE(frame->addressBand->isVisible());
    EXPECT_TRUE(frame->menuItem(QStringLiteral("tb"), 1)->isChecked());
    EXPECT_TRUE(frame->menuItem(QStringLiteral("tb"), 2)->isChecked());
    EXPECT_FALSE(frame->menuItem(QStringLiteral("inbrowser"))->isEnabled()); // document commands are off
    EXPECT_EQ(frame->statusPanel(1)->text(), QStringLiteral("Ready"));
    EXPECT_EQ(tabKeys(), QStringList{QStringLiteral("Browser")});
    EXPECT_TRUE(frame->picFiles->isVisible());

    frame->mdiArea->activeSubWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser(); }, 5000));
    EXPECT_TRUE(tabKeys().isEmpty());
    EXPECT_FALSE(frame->picFiles->isVisible());
    EXPECT_TRUE(frame->mdiArea->subWindowList().isEmpty());

    // The next use makes a new one; closing all windows takes it too.
    ASSERT_TRUE(test::chooseMenuItem(*frame, QStringLiteral("mnuBrowser")));
    ASSERT_NE(browser(), nullptr);
    frame->ExecM(QStringLiteral("close_all_windows"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mdiArea->subWindowList().isEmpty(); }, 5000));
    EXPECT_TRUE(tabKeys().isEmpty());
}

} // namespace
} // namespace pellor
