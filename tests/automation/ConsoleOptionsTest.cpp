// "Console Options" chosen from the menu as the user does: what the dialog
// shows, what it stores in the section "Console", and what the assistant
// pane's output box then shows.

#include "automation/frmConsole.h"
#include "core/modReg.h"
#include "panes/frmOutput.h"
#include "tests/automation/AutomationFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace pellor {
namespace {

// Opens the console options from the menu, works the dialog with mouse clicks, and compares three
// places: the dialog's boxes, the stored "Console" settings and the colours and font of the
// assistant pane. The colour and font dialogs are answered by scripted prompts, which must be
// queued before the button that asks for them is clicked. Settings written by one opening are what
// the next one starts from, so the order of steps within a test matters.
class ConsoleOptionsTest : public test::AutomationTest
{
protected:
    // Opens the dialog from the menu, runs act on it, then presses Done.
    void withOptions(const std::function<void(frmConsole *)> &act)
    {
        // Tells a dialog that came up from a menu command that opened none. Without it a test
        // could pass with act never run.
        bool shown = false;
        // Registered before the menu item is chosen, because a modal dialog keeps that call from
        // returning until it is closed.
        test::whenModalShows<frmConsole>([&](frmConsole *dialog) {
            shown = true;
            act(dialog);
            QTest::mouseClick(dialog->cmdDone, Qt::LeftButton);
        });
        ASSERT_TRUE(test::chooseMenuItem(*frame, QStringLiteral("mnuConsoleColor")));
        ASSERT_TRUE(shown);
    }
    static QString stored(const char *name)
    {
        // The fallback text makes a setting that was never stored differ from one stored empty.
        return GetInterfaceSetting(QStringLiteral("Console"), QString::fromLatin1(name), QStringLiteral("<none>")).toString();
    }
    QPlainTextEdit *output() const { return frame->assistantPane->txtOp; }

    // Box 0 holds the text colour and box 1 the background. Each shows its colour as its own
    // background.
    static QColor boxColor(frmConsole *dialog, int i) { return dialog->txtColor[size_t(i)]->palette().color(QPalette::Base); }
};

// With nothing stored the two sides differ: the pane falls back to Courier New 8 in black on
// white, the dialog to Verdana and the palette's base colour.
TEST_F(ConsoleOptionsTest, DefaultsAndACancelledColourDialog)
{
    frame->assistantPane->UpdateColors();
    EXPECT_EQ(output()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(output()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(output()->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(output()->font().pointSize(), 8);

    const QColor window = QApplication::palette().color(QPalette::Base);
    // One answer for two questions: the first click takes red, and the second finds no answer
    // left, which counts as cancelled.
    prompts->answerColor(QColor(255, 0, 0));
    withOptions([&](frmConsole *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Console Options"));
        EXPECT_EQ(boxColor(dialog, 0), QColor(Qt::black));
        EXPECT_EQ(boxColor(dialog, 1), window);
        EXPECT_EQ(dialog->txtFont->text(), QStringLiteral("Verdana"));
        EXPECT_FALSE(dialog->chkBold->isChecked());
        QTest::mouseClick(dialog->cmdColor[0], Qt::LeftButton); // red chosen
        QTest::mouseClick(dialog->cmdColor[1], Qt::LeftButton); // cancelled
        EXPECT_EQ(boxColor(dialog, 0), QColor(255, 0, 0));
        EXPECT_EQ(boxColor(dialog, 1), window);
    });
    ASSERT_EQ(prompts->askedOf(QStringLiteral("color")).size(), 2);
    EXPECT_EQ(prompts->askedOf(QStringLiteral("color"))[1].title, QStringLiteral("Select Color"));
    // The cancelled box stored its own colour, and the pane takes it for white.
    EXPECT_EQ(stored("0"), QStringLiteral("255"));
    // The stored number keeps red in the lowest byte, so QColor(255, 0, 0) gives 255 above and not
    // 16711680. The expected value for the cancelled box goes through the same conversion.
    EXPECT_EQ(stored("1"), QString::number(frmConsole::toStoredColor(window)));
    EXPECT_EQ(output()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(output()->palette().color(QPalette::Base), window);
    EXPECT_EQ(frame->assistantPane->txtCom->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST_F(ConsoleOptionsTest, TheFontDialogSetsNameBoldAndSize)
{
    QFont bold(QStringLiteral("DejaVu Sans"), 11);
    bold.setBold(true);
    const QFont regular(QStringLiteral("DejaVu Serif"), 10);
    // The size is set on its own because the constructor takes whole points only. It has to
    // survive as the text "9.5".
    QFont half(QStringLiteral("DejaVu Serif"));
    half.setPointSizeF(9.5);
    const struct { const char *name; std::optional<QFont> chosen; const char *font, *boldStored, *size; bool checked; } cases[] = {
        {"a bold font", bold, "DejaVu Sans", "1", "11", true},
        {"a regular font", regular, "DejaVu Serif", "0", "10", false},
        {"a size between whole points", half, "DejaVu Serif", "0", "9.5", false},
        {"cancelled", std::nullopt, "DejaVu Serif", "0", "9.5", false},
    };
    // The cases build on each other: the cancelled one expects the font, weight and size that the
    // case before it stored.
    for (const auto &c : cases) {
        prompts->answerFont(c.chosen);
        withOptions([&](frmConsole *dialog) {
            QTest::mouseClick(dialog->cmdFont, Qt::LeftButton);
            EXPECT_EQ(dialog->txtFont->text(), QString::fromLatin1(c.font)) << c.name;
            EXPECT_EQ(dialog->chkBold->isChecked(), c.checked) << c.name;
        });
        EXPECT_EQ(stored("Font"), QString::fromLatin1(c.font)) << c.name;
        EXPECT_EQ(stored("FontBold"), QString::fromLatin1(c.boldStored)) << c.name;
        EXPECT_EQ(stored("Fontsize"), QString::fromLatin1(c.size)) << c.name;
        // Stored as "FontBold", read back under "Fontbold".
        EXPECT_EQ(output()->font().bold(), c.checked) << c.name;
        EXPECT_EQ(output()->font().family(), QString::fromLatin1(c.font)) << c.name;
        EXPECT_EQ(output()->font().pointSizeF(), QByteArray(c.size).toDouble()) << c.name;
        EXPECT_EQ(frame->assistantPane->txtCom->font().pointSizeF(), QByteArray(c.size).toDouble()) << c.name;
    }

    // The check box alone stores its state.
    withOptions([](frmConsole *dialog) { QTest::mouseClick(dialog->chkBold, Qt::LeftButton); });
    // The last case left bold off, so a single click turns it on, with no font dialog involved.
    EXPECT_EQ(stored("FontBold"), QStringLiteral("1"));
    EXPECT_TRUE(output()->font().bold());
}

} // namespace
} // namespace pellor
