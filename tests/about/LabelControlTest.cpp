// The link label: focus colours, Space/Enter/click, sizing to its text and
// its saved properties.

#include "core/LabelControl.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown form holding a button and two links, the first link focused.
struct Form
{
    Form()
    {
        dialog.resize(300, 200);
        button = new QPushButton(QStringLiteral("OK"), &dialog);
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
        first = new LabelControl(&dialog);
        first->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Open Document")}});
        second = new LabelControl(&dialog);
        second->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Cancel")}});
        second->move(0, 40);
        QWidget::setTabOrder(first, second);
        QWidget::setTabOrder(second, button);
        dialog.show();
        dialog.activateWindow();
        first->setFocus();
        QCoreApplication::processEvents();
    }
    QDialog dialog;
    QPushButton *button = nullptr;
    LabelControl *first = nullptr;
    LabelControl *second = nullptr;
};

} // namespace

TEST(LabelControl, ALinkSavedWithOnlyItsFontLoadsEmptyWithDefaultsAndFitsTheEmptyLabel)
{
    QWidget form;
    QFont font = form.font();
    font.setPointSize(font.pointSize() + 3);
    LabelControl link(&form);
    link.resize(200, 40); // the designer's size counts for nothing
    link.ReadProperties({{QStringLiteral("Font"), font.toString()}});

    EXPECT_EQ(link.Caption(), QString());
    EXPECT_EQ(link.BackColor(), pellor::vbButtonFace);
    EXPECT_EQ(link.ForeColor(), pellor::vbButtonText);
    EXPECT_EQ(link.BorderStyle(), 0);
    EXPECT_EQ(link.BackStyle(), 0);
    EXPECT_TRUE(link.Enabled());
    EXPECT_TRUE(link.Picture().isNull());
    EXPECT_EQ(link.Font().pointSize(), font.pointSize());
    EXPECT_EQ(link.size(), link.lblMain->size());
    EXPECT_EQ(link.lblMain->pos(), QPoint(0, 0));
    EXPECT_LT(link.width(), 20);
    // Only the font differs from the defaults, so only the font is saved.
    EXPECT_EQ(link.WriteProperties().keys(), QStringList{QStringLiteral("Font")});
}

TEST(LabelControl, SavedPropertiesComeBackAndDefaultsAreLeftOut)
{
    QWidget form;
    LabelControl link(&form);
    link.ReadProperties({});
    EXPECT_TRUE(link.WriteProperties().isEmpty());

    QPixmap picture(4, 4);
    picture.fill(Qt::green);
    link.setBackColor(0xFFFFFF);
    link.setForeColor(pellor::vbBlue);
    link.setEnabledProperty(false);
    link.setBackStyle(1);
    link.setBorderStyle(1);
    link.setPicture(picture);
    link.setCaption(QStringLiteral("Contact >>"));
    link.setMousePointer(99);
    const QVariantMap saved = link.WriteProperties();
    EXPECT_EQ(saved.size(), 8); // all but the font and the mouse icon

    LabelControl again(&form);
    again.ReadProperties(saved);
    EXPECT_EQ(again.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(again.ForeColor(), pellor::vbBlue);
    EXPECT_FALSE(again.Enabled());
    EXPECT_EQ(again.BackStyle(), 1);
    EXPECT_EQ(again.BorderStyle(), 1);
    EXPECT_EQ(again.Picture().size(), QSize(4, 4));
    EXPECT_EQ(again.Caption(), QStringLiteral("Contact >>"));
    EXPECT_EQ(again.MousePointer(), 99);
    EXPECT_EQ(again.WriteProperties(), saved);

    // Broken values fall back to their defaults.
    LabelControl broken(&form);
    broken.ReadProperties({{QStringLiteral("BackColor"), QStringLiteral("green")},
                           {QStringLiteral("BorderStyle"), QStringLiteral("x")},
                           {QStringLiteral("Picture"), QByteArray("not a picture")}});
    EXPECT_EQ(broken.BackColor(), pellor::vbButtonFace);
    EXPECT_EQ(broken.BorderStyle(), 0);
    EXPECT_TRUE(broken.Picture().isNull());
}

TEST(LabelControl, FocusTurnsTheTextRedAndLeavingItBlueWhateverWasDesigned)
{
    Form form;
    ASSERT_TRUE(form.first->hasFocus());
    EXPECT_EQ(form.first->ForeColor(), pellor::vbRed);
    EXPECT_EQ(form.first->lblMain->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(form.second->ForeColor(), pellor::vbButtonText); // never focused yet

    QTest::keyClick(form.first, Qt::Key_Tab);
    ASSERT_TRUE(form.second->hasFocus());
    EXPECT_EQ(form.first->ForeColor(), pellor::vbBlue);
    EXPECT_EQ(form.first->lblMain->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(form.second->ForeColor(), pellor::vbRed);
}

TEST(LabelControl, SpaceAndEnterClickOncePerPressAndOtherKeysDoNothing)
{
    Form form;
    QSignalSpy clicks(form.first, &LabelControl::Click);
    QSignalSpy keyDowns(form.first, &LabelControl::KeyDown);
    QSignalSpy defaultButton(form.button, &QPushButton::clicked);

    QTest::keyClick(form.first, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(form.first, Qt::Key_Return);
    QTest::keyClick(form.first, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 3);
    // A held key repeats, and each repeat is a press.
    QTest::sendKeyEvent(QTest::KeyAction::Press, form.first, Qt::Key_Space, ' ', Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(form.first, &repeat);
    EXPECT_EQ(clicks.count(), 5);

    // Enter was the link's: the form's default button saw none of it.
    EXPECT_EQ(defaultButton.count(), 0);
    EXPECT_TRUE(form.dialog.isVisible());

    // Other keys pass on to the form (Esc closes it) and click nothing.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_F1, Qt::Key_Delete, Qt::Key_Escape})
        QTest::keyClick(form.first, key);
    EXPECT_EQ(clicks.count(), 5);
    EXPECT_EQ(keyDowns.count(), 0);
    EXPECT_FALSE(form.dialog.isVisible());
}

TEST(LabelControl, AClickOnTheTextIsAClickAndTheMouseEventsCarryTwips)
{
    Form form;
    QSignalSpy clicks(form.second, &LabelControl::Click);
    QSignalSpy downs(form.second, &LabelControl::MouseDown);
    QSignalSpy doubles(form.second, &LabelControl::DblClick);

    QTest::mouseClick(form.second->lblMain, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 3));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].value<short>(), 1);
    EXPECT_EQ(downs[0][1].value<short>(), 1);
    EXPECT_FLOAT_EQ(downs[0][2].toFloat(), 30.0f);
    EXPECT_FLOAT_EQ(downs[0][3].toFloat(), 45.0f);
    EXPECT_TRUE(form.second->hasFocus());

    QTest::mouseClick(form.second->lblMain, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 1); // only the left button clicks
    QTest::mouseDClick(form.second->lblMain, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 1);
}

TEST(LabelControl, CaptionFontAndBorderResizeButTheMousePointerDoesNot)
{
    QWidget form;
    LabelControl link(&form);
    link.ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Help")}});
    QSignalSpy changed(&link, &LabelControl::PropertyChanged);
    const QSize small = link.size();

    link.setCaption(QStringLiteral("Help && Support, and much more"));
    EXPECT_GT(link.width(), small.width());
    EXPECT_EQ(link.size(), link.lblMain->size());
    const QSize wide = link.size();

    QPixmap icon(8, 8);
    icon.fill(Qt::black);
    link.setMouseIcon(icon);
    link.setMousePointer(99);
    EXPECT_EQ(link.size(), wide);
    EXPECT_EQ(link.lblMain->cursor().shape(), Qt::BitmapCursor);

    QFont big = link.Font();
    big.setPointSize(big.pointSize() * 2);
    link.setFontProperty(big);
    EXPECT_GT(link.height(), wide.height());

    form.show();
    link.resize(500, 300); // whoever resizes it, it goes back to its text
    EXPECT_EQ(link.size(), link.lblMain->size());

    QStringList names;
    for (const auto &call : changed)
        names << call[0].toString();
    EXPECT_EQ(names, (QStringList{"Caption", "MouseIcon", "MousePointer", "Font"}));
}
