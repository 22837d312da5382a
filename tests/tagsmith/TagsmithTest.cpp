// The Tagsmith window: each page's fields typed as a user types them, its
// "&Insert" clicked, and the text the host object receives.

#include "frmHTML.h"

#include <PellorComponent.h>

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using tagsmith::frmHTML;

// Records what the plug-in asks of its host.
class RecordingHost : public QObject, public PellorHost
{
    Q_OBJECT
    Q_INTERFACES(PellorHost)
public:
    // Logs each call as the name, a bar and the first argument's text, so a test can compare one
    // string. With an empty argument list value(0) gives an invalid variant, and the entry ends at
    // the bar.
    QVariant callMember(const QString &name, QVariantList &args) override
    {
        calls << name + QLatin1Char('|') + args.value(0).toString();
        return QVariant();
    }
    QStringList calls;
};

// Replaces the text of a line edit or combo box: with everything selected, the first key typed
// overwrites it, where it would otherwise be mixed into the design text. A combo box must be
// editable, since lineEdit() is null otherwise. Other fields get the text at their cursor.
void typeInto(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    if (auto *box = qobject_cast<QComboBox *>(field))
        box->lineEdit()->selectAll();
    QTest::keyClicks(field, text);
}

class TagsmithTest : public ::testing::Test
{
protected:
    TagsmithTest() : window(&host) { window.show(); }

    // Brings up the page by a click on its tab, then returns what that one button click sent to
    // the host. Earlier calls are cleared first, and several calls would be joined by line breaks,
    // so an unexpected second call makes the comparison fail.
    QString insert(int tab, QPushButton *button)
    {
        QTest::mouseClick(window.tbMain, Qt::LeftButton, {}, window.tbMain->tabRect(tab).center());
        EXPECT_TRUE(button->isVisible()) << tab;
        host.calls.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        return host.calls.join(QLatin1Char('\n'));
    }

    // Declared before the window, which is given its address on construction; members are
    // destroyed in reverse order, so the host outlives the window.
    RecordingHost host;
    frmHTML window;
};

TEST_F(TagsmithTest, EachPageInsertsItsTagThroughTheHost)
{
    // Fields the cases type into; the others keep their design texts.
    typeInto(window.txtL1, QStringLiteral("example.com"));
    typeInto(window.txtL2, QStringLiteral("Home"));
    typeInto(window.txtP[0], QStringLiteral("My \"Page\""));
    typeInto(window.txtC[0], QStringLiteral("logo.gif"));
    typeInto(window.txtC[1], QStringLiteral("0"));
    const struct { const char *name; int tab; QPushButton *button; QString inserted; } cases[] = {
        {"link at its design type and target", 0, window.cmdLink,
         R"(<a href="http://example.com" target="_Default" >Home</a>)"},
        {"refresh at its design texts", 2, window.cmdRefresh, R"(<meta http-equiv="refresh" content="0; url=http://">)"},
        {"page with a title only: five lines, a quote kept inside the quotes", 3, window.cmdPage,
         "<head>\r\n<title>\"My \"Page\"\"</title>\r\n</head>\r\n<body leftmargin=\"\" topmargin=\"\">\r\n</body>\r\n"},
        {"image", 4, window.cmdImage, R"(<img border="0" src="logo.gif">)"},
        {"break at its first entry", 6, window.cmdMain, "<br>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(insert(c.tab, c.button), QStringLiteral("execinsertcode|") + c.inserted) << c.name;

    // The entries after the first give a clear attribute and a space after the tag, which the
    // plain break lacks.
    const struct { int entry; const char *inserted; } breaks[] = {
        {1, "<br clear=\"Left\" > "}, {2, "<br clear=\"Right\" > "}, {3, "<br clear=\"Both\" > "}};
    for (const auto &b : breaks) {
        window.cmbBreak->setCurrentIndex(b.entry);
        EXPECT_EQ(insert(6, window.cmdMain), QStringLiteral("execinsertcode|") + QString::fromLatin1(b.inserted));
    }
}

TEST_F(TagsmithTest, InsertingTwiceKeepsTheFieldsAndTheWindow)
{
    typeInto(window.txtS[0], QStringLiteral("a.wav"));
    typeInto(window.txtS[1], QStringLiteral("2"));
    // The first result is the yardstick for the second click: had the insert emptied the fields or
    // hidden the window, the second text would differ or the button would not be visible.
    const QString once = insert(5, window.cmdSound);
    EXPECT_EQ(once, QStringLiteral("execinsertcode|<bgsound src=\"a.wav\" loop=\"2\">\r\n"));
    EXPECT_EQ(insert(5, window.cmdSound), once);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.txtS[0]->text(), QStringLiteral("a.wav"));
}

} // namespace

#include "TagsmithTest.moc"
