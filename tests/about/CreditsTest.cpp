// The credits: contributors with their mail links, and closing.

#include "core/LabelControl.h"
#include "core/frmCred.h"
#include "tests/about/AboutFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using pellor::test::ShellRecorder;

TEST(Credits, ListsSixContactLinksUnderTwoSections)
{
    frmCred credits;
    EXPECT_EQ(credits.windowTitle(), QStringLiteral("Pellor Credits"));
    EXPECT_EQ(credits.size(), QSize(5910 / 15, 6525 / 15));
    ASSERT_EQ(credits.lblLicense.size(), 6u);
    QStringList roles;
    for (int i = 0; i < 6; ++i) {
        const LabelControl *link = credits.lblLicense[size_t(i)];
        EXPECT_EQ(link->Caption(), QStringLiteral("Contact >>"));
        EXPECT_EQ(link->Index, i);
        EXPECT_TRUE(link->Font().underline());
        EXPECT_EQ(link->ForeColor(), pellor::vbBlue);
        EXPECT_EQ(link->Tag, pellor::Contributors()[size_t(i)].address);
        EXPECT_TRUE(link->Tag.contains(QLatin1Char('@')));
        if (!roles.contains(pellor::Contributors()[size_t(i)].role))
            roles << pellor::Contributors()[size_t(i)].role;
    }
    EXPECT_EQ(roles.size(), 2);
    // Each heading is on the dialog, and the header carries the title.
    for (const QString &role : roles) {
        bool shown = false;
        for (const QLabel *label : credits.findChildren<QLabel *>())
            shown = shown || label->text() == role;
        EXPECT_TRUE(shown) << role.toStdString();
    }
    EXPECT_EQ(credits.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Pellor"));
}

TEST(Credits, ALinkStartsAMailToItsContributorByClickSpaceOrEnter)
{
    frmCred credits;
    credits.show();
    QCoreApplication::processEvents();
    ShellRecorder shell(false); // no mail program: nothing is said
    QTest::mouseClick(credits.lblLicense[0]->lblMain, Qt::LeftButton);
    credits.lblLicense[3]->setFocus();
    QTest::keyClick(credits.lblLicense[3], Qt::Key_Space);
    credits.lblLicense[5]->setFocus();
    QTest::keyClick(credits.lblLicense[5], Qt::Key_Return);
    ASSERT_EQ(shell.opened.size(), 3);
    EXPECT_EQ(shell.opened[0], QUrl(QStringLiteral("mailto:") + pellor::Contributors()[0].address));
    EXPECT_EQ(shell.opened[1], QUrl(QStringLiteral("mailto:") + pellor::Contributors()[3].address));
    EXPECT_EQ(shell.opened[2], QUrl(QStringLiteral("mailto:") + pellor::Contributors()[5].address));
    EXPECT_TRUE(credits.isVisible()); // Enter on a link does not close the credits
}

TEST(Credits, EscAndCloseCloseTheDialog)
{
    frmCred credits;
    credits.show();
    QCoreApplication::processEvents();
    QTest::keyClick(&credits, Qt::Key_Escape);
    EXPECT_FALSE(credits.isVisible());

    credits.show();
    credits.cmdClose->click();
    EXPECT_FALSE(credits.isVisible());
    EXPECT_EQ(credits.cmdClose->text(), QStringLiteral("Close"));
}
