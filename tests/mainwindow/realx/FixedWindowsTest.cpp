// The fixed-size windows, each opened the way a user opens it, as the window
// manager sees them: they ask for neither minimise nor maximise, and keep
// one size, so that the manager offers no maximise either.
#include "internet/frmFTP.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"
#include "tests/support/realinput/RealInput.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include <csignal>

using namespace pellor::test;
using pellor::platform::AppPaths;

namespace {

// What the window manager made of a window: "" when it offers neither
// minimise nor maximise, else what is wrong.
std::string offerFaults(const realx::WindowOffer &offer)
{
    QStringList faults;
    if (offer.allowed.isEmpty())
        faults << QStringLiteral("not managed");
    if (offer.asksMinimise)
        faults << QStringLiteral("asks for minimise");
    if (offer.asksMaximise)
        faults << QStringLiteral("asks for maximise");
    if (!offer.fixedSize)
        faults << QStringLiteral("can be resized");
    for (const QString &action : offer.allowed)
        if (action.startsWith(QLatin1String("MAXIMIZE")))
            faults << QStringLiteral("manager offers ") + action;
    return faults.join(QStringLiteral(", ")).toStdString();
}

realx::WindowOffer managedOffer(QWidget *window)
{
    realx::WindowOffer offer;
    (void)QTest::qWaitFor([&] { return !(offer = realx::windowOffer(window)).allowed.isEmpty(); }, 5000);
    return offer;
}

class FixedWindows : public FrameFixture
{
protected:
    void SetUp() override
    {
        // A program folder of the test's own with the shipped plug-ins.
        program = TestEnvironment::instance()->makeDir(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/plugins"));
        QFile::link(binDir() + QStringLiteral("/data"), program + QStringLiteral("/data"));
        QFile::link(binDir() + QStringLiteral("/veltobin"), program + QStringLiteral("/veltobin"));
        for (const char *plugin : {"Filequest.so", "Tagsmith.so"})
            QFile::copy(binDir() + QStringLiteral("/plugins/") + QLatin1String(plugin),
                        program + QStringLiteral("/plugins/") + QLatin1String(plugin));
        AppPaths::setProgramFolder(program);
        FrameFixture::SetUp();
        frame->resize(1200, 800);
        ASSERT_TRUE(realx::bringToFront(frame.get()));
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        AppPaths::setProgramFolder(QString());
    }
    // The offer of the modal window that `open` shows; the window is closed after.
    std::string modalFaults(const std::function<void()> &open, const QString &title)
    {
        std::string faults = "never shown";
        whenModalShows<QDialog>([&](QDialog *window) {
            faults = window->windowTitle() == title ? offerFaults(managedOffer(window))
                                                    : "showed " + window->windowTitle().toStdString();
            window->reject();
        });
        open();
        return faults;
    }
    QAction *plugin(const QString &caption) const
    {
        for (QAction *a : frame->menu(QStringLiteral("mnuPlugins"))->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    QString program;
};

} // namespace

TEST_F(FixedWindows, OfferNeitherMinimiseNorMaximise)
{
    // The FTP browser, modeless, from File > Open From FTP.
    ASSERT_TRUE(chooseMenuItem(*frame, QStringLiteral("openftp")));
    auto *browser = frame->findChild<pellor::internet::frmFTP *>();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([browser] { return browser->isVisible(); }, 5000));
    EXPECT_EQ(offerFaults(managedOffer(browser)), "") << "FTP browser";

    // Setup Accounts, from the FTP browser's own menu.
    EXPECT_EQ(modalFaults([browser] { browser->mnuAccounts->trigger(); }, QStringLiteral("Setup Accounts")), "");
    browser->close();

    EXPECT_EQ(modalFaults([this] { chooseMenuItem(*frame, QStringLiteral("mnuConsoleColor")); },
                          QStringLiteral("Console Options")),
              "");

    QAction *filequest = plugin(QStringLiteral("&Search && Open Files.."));
    ASSERT_NE(filequest, nullptr);
    EXPECT_EQ(modalFaults([filequest] { filequest->trigger(); }, QStringLiteral("Search For Files..")), "");
    QAction *tagsmith = plugin(QStringLiteral("&Tagsmith"));
    ASSERT_NE(tagsmith, nullptr);
    EXPECT_EQ(modalFaults([tagsmith] { tagsmith->trigger(); }, QStringLiteral("Tagsmith")), "");

    // The binary editor is a program of its own: its window is found on the screen.
    EXPECT_EQ(frame->ExecM(QStringLiteral("binary_editor")), "");
    realx::ShownWindow binary;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const realx::ShownWindow &shown : realx::shownWindows())
                if (shown.title.startsWith(QLatin1String("Velto Binary Editor")))
                    binary = shown;
            return binary.id != 0;
        },
        10000));
    realx::WindowOffer offer;
    (void)QTest::qWaitFor([&] { return !(offer = realx::windowOffer(binary.id)).allowed.isEmpty(); }, 5000);
    EXPECT_EQ(offerFaults(offer), "") << "binary editor";
    if (binary.pid > 0)
        ::kill(pid_t(binary.pid), SIGTERM);
}
