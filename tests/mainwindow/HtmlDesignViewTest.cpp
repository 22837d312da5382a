// The HTML toolbar and menus on a real design view: the page is the web
// engine's, switched to with the document's Design tab, and the frame
// follows what the page reports.

#include "mainwindow/HtmlTools.h"
#include "tests/documents/DocumentFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/UserActions.h"

#include "documents/HtmlDialogs.h"
#include "platform/webview/DesignEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace dc = pellor::platform::decmd;
using pellor::test::DocumentTest;

namespace {

class HtmlDesignViewTest : public DocumentTest
{
protected:
    // The document in its design view, the first paragraph's text selected.
    frmDoc *designWithFirstLineSelected()
    {
        frmDoc *doc = openDoc("page.html", "<html><body>\r\n<p>First line</p>\r\n<p>Second</p>\r\n</body></html>\r\n");
        if (!doc)
            return nullptr;
        EXPECT_NE(doc->tabMain, nullptr);
        QTest::mouseClick(doc->tabMain, Qt::LeftButton, {}, doc->tabMain->tabRect(1).center());
        if (!QTest::qWaitFor([&] { return doc->designViewReady(); }, 30000)) {
            ADD_FAILURE() << "the page never loaded";
            return nullptr;
        }
        pellor::platform::DesignEdit *page = doc->designControl();
        const bool focused = QTest::qWaitFor([&] {
            QWidget *focus = QApplication::focusWidget();
            return focus && doc->dhEdit->isAncestorOf(focus);
        });
        EXPECT_TRUE(focused) << "the page does not have the keyboard";
        QTest::mouseClick(QApplication::focusWidget(), Qt::LeftButton, {}, QPoint(20, 25)); // on the first line
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->SelectionType() == QLatin1String("Text"); })) << "no caret";
        pellor::test::press(Qt::Key_Home, Qt::ControlModifier);
        pellor::test::press(Qt::Key_End, Qt::ShiftModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->QueryStatus(dc::Copy) == 3; })) << "nothing selected";
        return doc;
    }
};

} // namespace

TEST_F(HtmlDesignViewTest, TheBarFollowsThePageAndBoldsItsSelection)
{
    frmDoc *doc = designWithFirstLineSelected();
    ASSERT_NE(doc, nullptr);
    pellor::platform::DesignEdit *page = doc->designControl();

    // The page's block formats fill the style combo and the Format menu.
    ASSERT_GE(frame->cmbStyle->count(), 10);
    EXPECT_EQ(frame->cmbStyle->itemText(0), frame->menuItem("FormatSub", 0)->text());
    EXPECT_TRUE(frame->menu("Format")->menuAction()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->statusPanel(1)->text() == QLatin1String("Paragraph"); }));
    EXPECT_EQ(frame->cmbStyle->currentText(), "Paragraph");

    // Bold from the toolbar: the page makes it so, and the button shows it.
    QAction *bold = frame->htmlButton("Bold");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bold->isEnabled(); }));
    EXPECT_FALSE(bold->isChecked());
    QTest::mouseClick(frame->tbMain->widgetForAction(bold), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->QueryStatus(dc::Bold) == 7 && bold->isChecked(); }));
    EXPECT_TRUE(page->DocumentHTML().contains(QLatin1String("<b>First line</b>")));
    EXPECT_TRUE(doc->DChanged);

    // Heading 1 from the style combo.
    const int heading = frame->cmbStyle->findText(QStringLiteral("Heading 1"));
    ASSERT_GE(heading, 0);
    frame->cmbStyle->setFocus(Qt::MouseFocusReason);
    frame->cmbStyle->showPopup();
    QTest::keyClick(frame->cmbStyle->view(), Qt::Key_Home);
    for (int i = 0; i < heading; ++i)
        QTest::keyClick(frame->cmbStyle->view(), Qt::Key_Down);
    QTest::keyClick(frame->cmbStyle->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->DocumentHTML().contains(QLatin1String("<h1><b>First line</b></h1>")); }))
        << page->DocumentHTML().toStdString();
}

TEST_F(HtmlDesignViewTest, KeysTypedRightAfterTheSwitchGoToTheTopOfThePage)
{
    // No click into the page first: the switch alone must leave a caret
    // where typing lands, and the bar must follow it.
    frmDoc *doc = openDoc("start.html", "<html><head><title>T</title><style>p{}</style></head><body>\r\n"
                                        "<p>First line</p>\r\n<p>Second</p>\r\n</body></html>\r\n");
    ASSERT_NE(doc, nullptr);
    QTest::mouseClick(doc->tabMain, Qt::LeftButton, {}, doc->tabMain->tabRect(1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->designViewReady(); }, 30000)) << "the page never loaded";
    pellor::platform::DesignEdit *page = doc->designControl();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QWidget *focus = QApplication::focusWidget();
        return focus && doc->dhEdit->isAncestorOf(focus);
    })) << "the page does not have the keyboard";
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->SelectionType() == QLatin1String("Text"); })) << "no caret";
    QAction *bold = frame->htmlButton("Bold");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bold->isEnabled(); })) << "the bar stays off";

    pellor::test::typeKeys(QStringLiteral("New "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->DocumentHTML().contains(QLatin1String("<p>New First line</p>")); }))
        << page->DocumentHTML().toStdString();
    EXPECT_TRUE(doc->DChanged);
}

TEST_F(HtmlDesignViewTest, InsertTablePutsARealTableIntoThePage)
{
    frmDoc *doc = designWithFirstLineSelected();
    ASSERT_NE(doc, nullptr);
    pellor::platform::DesignEdit *page = doc->designControl();

    pellor::test::whenModalShows<pellor::documents::frmTable>([](pellor::documents::frmTable *dialog) {
        dialog->Rows->setText(QStringLiteral("3"));
        dialog->Cols->setText(QStringLiteral("4"));
        QTest::mouseClick(dialog->OkCmd, Qt::LeftButton);
    });
    ASSERT_TRUE(pellor::test::chooseMenuItem(*frame, "TableSub", 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->DocumentHTML().contains(QLatin1String("<table")); }, 10000));
    const QString html = page->DocumentHTML();
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<td")), 12) << html.toStdString();

    // Back in the code the table is there too.
    QTest::mouseClick(doc->tabMain, Qt::LeftButton, {}, doc->tabMain->tabRect(0).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->ViewMode == 0; }));
    EXPECT_EQ(doc->rt->Text().count(QStringLiteral("<td")), 12);
    EXPECT_TRUE(frame->htmlButton("Bold")->isEnabled()); // the code view's tags again
}
