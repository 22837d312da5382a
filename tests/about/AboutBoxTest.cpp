// The about box: its texts, its buttons and keys, its links, and the system
// information program.

#include "core/LabelControl.h"
#include "core/frmAbout.h"
#include "core/frmCred.h"
#include "core/frmQuickHelp.h"
#include "core/modMain.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/RegistryStore.h"
#include "tests/about/AboutFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using pellor::platform::RegistryStore;
using pellor::platform::RegValue;
using pellor::platform::ScriptedPrompts;
using pellor::test::ShellRecorder;
using pellor::test::whenModalShows;

namespace {

// A shown about box whose modal children are closed by the test.
struct ShownAbout
{
    ShownAbout()
    {
        box.show();
        box.activateWindow();
        QCoreApplication::processEvents();
    }
    frmAbout box;
};

} // namespace

TEST(AboutBox, VersionTextIsMajorMinorRevisionInDecimal)
{
    struct Case
    {
        int major, minor, revision;
        const char *text;
    } cases[] = {{2, 0, 7, "Version 2.0.7"}, {10, 12, 0, "Version 10.12.0"}, {1, 5, 102, "Version 1.5.102"}};
    for (const Case &c : cases)
        EXPECT_EQ(pellor::VersionText(c.major, c.minor, c.revision), QString::fromLatin1(c.text)) << c.text;
    EXPECT_TRUE(pellor::ProgramVersionText().startsWith(QStringLiteral("Version 2.0.")));
}

TEST(AboutBox, ShowsTitleVersionCaptionAndItsButtons)
{
    frmAbout unshown;
    EXPECT_EQ(unshown.lblVersion->text(), pellor::ProgramVersionText()); // filled at load

    ShownAbout about;
    frmAbout &box = about.box;
    EXPECT_EQ(box.lblTitle->text(), QStringLiteral("Pellor"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Pellor"));
    EXPECT_EQ(box.lblTitle->font().bold(), true);
    EXPECT_EQ(box.size(), QSize(7080 / 15, 5340 / 15));
    EXPECT_EQ(box.cmdWeb->text(), QStringLiteral("&On the web.."));
    EXPECT_EQ(box.cmdLic->text(), QStringLiteral("&License"));
    EXPECT_EQ(box.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    EXPECT_EQ(box.cmdCred->text(), QStringLiteral("Credits"));
    EXPECT_EQ(box.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.cmdOK->isDefault());
    // The buttons stand one above the other at the right.
    EXPECT_EQ(box.cmdWeb->x(), box.cmdOK->x());
    EXPECT_LT(box.cmdWeb->y(), box.cmdLic->y());
    EXPECT_LT(box.cmdCred->y(), box.cmdOK->y());
    EXPECT_GT(box.cmdOK->x(), box.width() / 2);
    // The two links have no text but take the focus.
    for (LabelControl *link : box.lblLicense) {
        EXPECT_EQ(link->Caption(), QString());
        EXPECT_EQ(link->focusPolicy(), Qt::StrongFocus);
    }
}

TEST(AboutBox, EnterClosesTheBox)
{
    ShownAbout about;
    QTest::keyClick(&about.box, Qt::Key_Return);
    EXPECT_FALSE(about.box.isVisible());
    EXPECT_EQ(about.box.result(), QDialog::Accepted);
}

TEST(AboutBox, EscOpensTheCreditsAndLeavesTheBoxOpen)
{
    ShownAbout about;
    QString caption;
    whenModalShows<frmCred>([&](frmCred *credits) {
        caption = credits->windowTitle();
        credits->cmdClose->click();
    });
    QTest::keyClick(&about.box, Qt::Key_Escape);
    EXPECT_EQ(caption, QStringLiteral("Pellor Credits"));
    EXPECT_TRUE(about.box.isVisible());
}

TEST(AboutBox, TheLinksDoWhatLicenseAndCreditsDo)
{
    ShownAbout about;
    QString helpCaption;
    QUrl helpPage;
    whenModalShows<frmQuickHelp>([&](frmQuickHelp *help) {
        helpCaption = help->windowTitle();
        helpPage = help->currentUrl();
        help->cmdClose->click();
    });
    about.box.lblLicense[0]->setFocus();
    QTest::keyClick(about.box.lblLicense[0], Qt::Key_Return);
    EXPECT_EQ(helpCaption, QStringLiteral("License.."));
    EXPECT_EQ(helpPage.toLocalFile(),
              pellor::platform::AppPaths::docsFolder() + QStringLiteral("/hc/pages/i_license.htm"));
    EXPECT_TRUE(about.box.isVisible()); // Enter on the link is not OK

    bool credits = false;
    whenModalShows<frmCred>([&](frmCred *window) {
        credits = true;
        window->reject();
    });
    about.box.lblLicense[1]->setFocus();
    QTest::keyClick(about.box.lblLicense[1], Qt::Key_Space);
    EXPECT_TRUE(credits);
}

TEST(AboutBox, LicenseButtonShowsTheShippedLicencePage)
{
    pellor::platform::AppPaths::setProgramFolder(pellor::test::binDir());
    ASSERT_TRUE(pellor::platform::AppPaths::seedDataRoot());
    ShownAbout about;
    QString text;
    whenModalShows<frmQuickHelp>([&](frmQuickHelp *help) {
        auto read = [help, &text] {
            help->pageText([help, &text](const QString &shown) {
                text = shown;
                help->cmdClose->click();
            });
        };
        if (help->isLoaded())
            read();
        else
            QObject::connect(help, &frmQuickHelp::pageLoaded, help, read);
    });
    about.box.cmdLic->click();
    pellor::platform::AppPaths::setProgramFolder(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Pellor License Agreement"))) << text.toStdString();
}

TEST(AboutBox, WebButtonAndStripOpenTheProductAndMakerPages)
{
    ShownAbout about;
    ShellRecorder shell(false); // a desktop that cannot open them: still no message
    about.box.cmdWeb->click();
    QTest::mouseClick(about.box.picAnim, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 2);
    EXPECT_EQ(shell.opened[0], QUrl(pellor::ProductWebAddress));
    EXPECT_EQ(shell.opened[1], QUrl(pellor::MakerWebAddress));
    auto &prompts = static_cast<ScriptedPrompts &>(pellor::platform::PromptService::instance());
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// ---- the system information program ----

namespace {

struct SysInfo : ::testing::Test
{
    void SetUp() override
    {
        prompts = &ScriptedPrompts::installNew();
        dir = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("machine"));
        machine = std::make_unique<RegistryStore>(dir + QStringLiteral("/machine.reg"));
        pellor::SetSysInfoStarter([this](const QString &program, const QStringList &arguments) {
            started << (QStringList{program} + arguments);
            return startAnswer;
        });
    }
    void TearDown() override
    {
        pellor::SetMachineRegistry(nullptr);
        pellor::SetSysInfoStarter({});
    }
    int unavailableBoxes() const
    {
        int n = 0;
        for (const auto &asked : prompts->askedOf(QStringLiteral("messageBox"))) {
            EXPECT_EQ(asked.text, QStringLiteral("System Information Is Unavailable At This Time"));
            EXPECT_EQ(asked.title, QStringLiteral("Pellor"));
            EXPECT_EQ(asked.style, pellor::platform::vbOKOnly);
            ++n;
        }
        return n;
    }

    ScriptedPrompts *prompts = nullptr;
    QString dir;
    std::unique_ptr<RegistryStore> machine;
    QList<QStringList> started;
    bool startAnswer = true;
    frmAbout box;
};

const QString kPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

} // namespace

TEST_F(SysInfo, WithoutAMachineRegistryTheProgramIsUnavailable)
{
    box.cmdSysInfo->click();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(unavailableBoxes(), 1);
}

TEST_F(SysInfo, TheRegisteredPathStartsAsACommandLine)
{
    pellor::SetMachineRegistry(machine.get());
    machine->setValue(kPathKey, QStringLiteral("PATH"), RegValue::text(QStringLiteral("/opt/info/sysinfo --all")));
    box.StartSysInfo();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], (QStringList{"/opt/info/sysinfo", "--all"}));
    EXPECT_EQ(unavailableBoxes(), 0);

    // A path with blanks, registered unquoted, names one program.
    const QString spaced = dir + QStringLiteral("/System Info/info");
    QDir().mkpath(dir + QStringLiteral("/System Info"));
    QFile(spaced).open(QIODevice::WriteOnly);
    machine->setValue(kPathKey, QStringLiteral("PATH"), RegValue::text(spaced));
    box.StartSysInfo();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1], QStringList{spaced});

    // A start that fails is told like a missing program.
    startAnswer = false;
    box.StartSysInfo();
    EXPECT_EQ(unavailableBoxes(), 1);
}

TEST_F(SysInfo, TheRegisteredFolderNeedsItsProgramFile)
{
    pellor::SetMachineRegistry(machine.get());
    machine->setValue(kFolderKey, QStringLiteral("MSINFO"), RegValue::text(dir));
    box.StartSysInfo();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(unavailableBoxes(), 1);

    QFile(dir + QStringLiteral("/MSINFO32.EXE")).open(QIODevice::WriteOnly);
    box.StartSysInfo();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], QStringList{dir + QStringLiteral("/MSINFO32.EXE")});
    EXPECT_EQ(unavailableBoxes(), 1);
}

TEST_F(SysInfo, GetKeyValueReadsTextAndDwordsAndFailsWithAnEmptyValue)
{
    machine->setValue(QStringLiteral("K"), QStringLiteral("text"), RegValue::text(QStringLiteral("C:\\info.exe")));
    machine->setValue(QStringLiteral("K"), QStringLiteral("nul"), {RegValue::Type::Text, QByteArray("abc\0", 4)});
    machine->setValue(QStringLiteral("K"), QStringLiteral("dword"), RegValue::dword(0x0102A0FF));
    machine->setValue(QStringLiteral("K"), QStringLiteral("expand"), {RegValue::Type::ExpandText, "%HOME%"});
    machine->setValue(QStringLiteral("K"), QStringLiteral("long"), RegValue::text(QString(1024, QLatin1Char('x'))));
    machine->setValue(QStringLiteral("K"), QStringLiteral("fits"), RegValue::text(QString(1023, QLatin1Char('x'))));

    struct Case
    {
        const char *key, *name;
        bool ok;
        QString value;
    } cases[] = {
        {"K", "text", true, QStringLiteral("C:\\info.exe")},
        {"K", "nul", true, QStringLiteral("abc")},
        {"K", "dword", true, QStringLiteral("0102A0FF")},
        {"K", "expand", true, QStringLiteral("kept")}, // not text: the caller's value stays
        {"K", "long", false, QString()},                // does not fit the 1,024 bytes
        {"K", "fits", true, QString(1023, QLatin1Char('x'))},
        {"K", "missing", false, QString()},
        {"Missing", "text", false, QString()},
    };
    for (const Case &c : cases) {
        QString value = QStringLiteral("kept");
        EXPECT_EQ(frmAbout::GetKeyValue(machine.get(), QString::fromLatin1(c.key), QString::fromLatin1(c.name), value),
                  c.ok)
            << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    QString value = QStringLiteral("kept");
    EXPECT_FALSE(frmAbout::GetKeyValue(nullptr, QStringLiteral("K"), QStringLiteral("text"), value));
    EXPECT_EQ(value, QString());
}
