/*
 * Builds a fixed-size dialog entirely in code and turns what the user typed into HTML text for the
 * host. The constructor lays out a tab bar and seven overlapping frames, one per tab, then wires
 * the signals and shows the first page. A tab change runs tbMain_Click, which leaves just one
 * frame visible. An insert button's handler reads its page's fields, joins them into one string
 * and passes it to InsertText, the one place where the host object is called. Tab order and the
 * order of the fr array must agree, because the tab's index picks the frame.
 */
#include "frmHTML.h"

#include <PellorComponent.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

namespace tagsmith {

namespace {

constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel, for the non-negative lengths used here: 105 gives (105 + 7) / 15 =
// 7, and 5025 gives 335. Left, top, width and height are each rounded on their own in twipsRect.
int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

const QString kCrLf = QStringLiteral("\r\n");
const QChar kDq = QLatin1Char('"');

// Adopts a field created without a parent, so the page owns and deletes it, and adds its caption
// label. The field comes back with its own type, so the constructor can create, place and store it
// in one statement.
template <typename Field>
Field *place(Field *field, QWidget *page, const char *name, const QString &caption, QRect where)
{
    field->setParent(page);
    field->setObjectName(QString::fromLatin1(name));
    // Set after setParent, because reparenting moves a widget to the page's origin.
    field->setGeometry(where);
    // The caption's width follows from the field's left edge. For a field at 1500 twips, which is
    // pixel 100, the label starts at 7 and is 100 - 10 = 90 wide, ending 3 pixels before the
    // field. qMax keeps the width from going negative for a field close to the edge.
    auto *label = new QLabel(caption, page);
    label->setObjectName(QStringLiteral("lblCap"));
    label->setBuddy(field);
    // The caption stands to the left of its field, on its first line.
    label->setGeometry(px(105), where.top(), qMax(0, where.left() - px(150)), px(285));
    return field;
}

QPushButton *insertButton(QWidget *page, const char *name, QRect where)
{
    auto *button = new QPushButton(QStringLiteral("&Insert"), page);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(where);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a line edit
    // would then press one. Close and About are set the same way below.
    button->setAutoDefault(false);
    return button;
}

QLineEdit *lineEdit(const QString &text = QString())
{
    auto *edit = new QLineEdit;
    edit->setText(text);
    return edit;
}

QComboBox *comboBox(bool editable, const QStringList &items)
{
    auto *box = new QComboBox;
    box->setEditable(editable);
    box->addItems(items);
    return box;
}

} // namespace

frmHTML::frmHTML(QObject *connector, QWidget *parent) : QDialog(parent), m_connector(connector)
{
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("Tagsmith"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setFixedSize(px(5025), px(3630));

    tbMain = new QTabBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setGeometry(twipsRect(60, 75, 4905, 315));
    // The first name belongs to fr[0], the last to fr[6]; a new tab needs its frame at the same
    // index.
    for (const char *tab : {"Link", "Meta", "Refresh", "Page", "Image", "Sound", "Break"})
        tbMain->addTab(QString::fromLatin1(tab));
    auto *border = new QFrame(this);
    border->setFrameShape(QFrame::StyledPanel);
    border->setGeometry(twipsRect(60, 360, 4905, 2715));
    // The border starts at pixel 24 while the tab bar reaches down to pixel 25, so it goes to the
    // bottom of the stack to stay behind the tabs and pages.
    border->lower();
    for (size_t i = 0; i < fr.size(); ++i) {
        fr[i] = new QFrame(this);
        fr[i]->setObjectName(QStringLiteral("fr%1").arg(i));
        fr[i]->setGeometry(twipsRect(150, 390, 4740, i == 0 ? 2580 : 2565));
    }

    // Link
    cmbL1 = place(comboBox(true, {QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("mailto:")}),
                  fr[0], "cmbL1", QStringLiteral("Type :"), twipsRect(1050, 270, 1320, 315));
    cmbL1->setEditText(QStringLiteral("http://"));
    cmbL2 = place(comboBox(true, {QStringLiteral("_Self"), QStringLiteral("Top")}), fr[0], "cmbL2",
                  QStringLiteral("Target :"), twipsRect(1050, 690, 1335, 315));
    // This text is not among the list's entries; the editable box shows it anyway, and
    // cmdLink_Click writes it out unless the user changes it.
    cmbL2->setEditText(QStringLiteral("_Default"));
    txtL1 = place(lineEdit(), fr[0], "txtL1", QStringLiteral("Link :"), twipsRect(1065, 1125, 3255, 285));
    txtL2 = place(lineEdit(), fr[0], "txtL2", QStringLiteral("Text :"), twipsRect(1050, 1515, 3255, 285));
    cmdLink = insertButton(fr[0], "cmdLink", twipsRect(3180, 1980, 1110, 345));

    // Meta
    txtM1 = place(lineEdit(), fr[1], "txtM1", QStringLiteral("Tag Name :"), twipsRect(1155, 300, 3315, 285));
    txtM2 = place(new QPlainTextEdit, fr[1], "txtM2", QStringLiteral("Content    :"), twipsRect(1170, 810, 3315, 1080));
    txtM2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box for the next control instead of typing a tab character into the content.
    txtM2->setTabChangesFocus(true);
    cmdMetatag = insertButton(fr[1], "cmdMetatag", twipsRect(3360, 2085, 1110, 345));

    // Refresh
    txtR1 = place(lineEdit(QStringLiteral("http://")), fr[2], "txtR1", QStringLiteral("Refresh URL :"),
                  twipsRect(1440, 330, 2865, 285));
    txtR2 = place(lineEdit(QStringLiteral("0")), fr[2], "txtR2", QStringLiteral("Delay (Sec)  :"),
                  twipsRect(1425, 780, 2880, 285));
    cmdRefresh = insertButton(fr[2], "cmdRefresh", twipsRect(3180, 1350, 1110, 345));

    // Page
    const char *pageCaptions[] = {"Title  :", "Base URL :", "Margin Width  :", "Margin Height :"};
    const int pageTops[] = {240, 675, 1140, 1575};
    // Captions and tops are matched by index, so both arrays need an entry for each element of
    // txtP. cmdPage_Click relies on the same indexes.
    for (size_t i = 0; i < txtP.size(); ++i)
        txtP[i] = place(lineEdit(), fr[3], "txtP", QString::fromLatin1(pageCaptions[i]),
                        twipsRect(1500, pageTops[i], 3075, 285));
    cmdPage = insertButton(fr[3], "cmdPage", twipsRect(3450, 2025, 1110, 345));

    // Image
    txtC[0] = place(lineEdit(), fr[4], "txtC", QStringLiteral("Image Path :"), twipsRect(1440, 315, 3075, 285));
    txtC[1] = place(lineEdit(), fr[4], "txtC", QStringLiteral("Border :"), twipsRect(1440, 720, 3075, 285));
    cmdImage = insertButton(fr[4], "cmdImage", twipsRect(3360, 1275, 1110, 345));

    // Sound
    txtS[0] = place(lineEdit(), fr[5], "txtS", QStringLiteral("Sound Path :"), twipsRect(1410, 315, 3075, 285));
    txtS[1] = place(lineEdit(), fr[5], "txtS", QStringLiteral("Loop  :"), twipsRect(1410, 720, 3075, 285));
    cmdSound = insertButton(fr[5], "cmdSound", twipsRect(3330, 1215, 1110, 345));

    // Break
    cmbBreak = place(comboBox(false, {QStringLiteral("Normal Break"), QStringLiteral("Break Clearing Left Margin"),
                                      QStringLiteral("Break Clearing Right Margin"),
                                      QStringLiteral("Break Clearing Both Margins")}),
                     fr[6], "cmbBreak", QStringLiteral("Break Type :"), twipsRect(1305, 465, 3225, 315));
    cmdMain = insertButton(fr[6], "cmdMain", twipsRect(3405, 1005, 1110, 345));

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twipsRect(2325, 3150, 1260, 420));
    cmdClose->setAutoDefault(false);
    cmdAbout = new QPushButton(QStringLiteral("&About"), this);
    cmdAbout->setObjectName(QStringLiteral("cmdAbout"));
    cmdAbout->setGeometry(twipsRect(3690, 3150, 1260, 420));
    cmdAbout->setAutoDefault(false);

    // Connected only now: adding the first tab already changes the current index, and tbMain_Click
    // would then have run on frames that did not exist yet.
    connect(tbMain, &QTabBar::currentChanged, this, &frmHTML::tbMain_Click);
    connect(cmdLink, &QPushButton::clicked, this, &frmHTML::cmdLink_Click);
    connect(cmdMetatag, &QPushButton::clicked, this, &frmHTML::cmdMetatag_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmHTML::cmdRefresh_Click);
    connect(cmdPage, &QPushButton::clicked, this, &frmHTML::cmdPage_Click);
    connect(cmdImage, &QPushButton::clicked, this, &frmHTML::cmdImage_Click);
    connect(cmdSound, &QPushButton::clicked, this, &frmHTML::cmdSound_Click);
    connect(cmdMain, &QPushButton::clicked, this, &frmHTML::cmdMain_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &frmHTML::cmdAbout_Click);
    // Close and Escape alike.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // All seven tabs in view: at a larger font than the design's the window
    // grows instead of hiding tabs behind scroll buttons.
    const int extra = qMax(0, tbMain->sizeHint().width() - tbMain->width());
    // With a size hint of 360 against the bar's 327 pixels, extra is 33: the window grows from 335
    // to 368, and Close moves from 155 to 188. The fields inside the pages keep their place and
    // size.
    if (extra > 0) {
        setFixedSize(width() + extra, height());
        tbMain->resize(tbMain->width() + extra, tbMain->height());
        border->resize(border->width() + extra, border->height());
        for (QFrame *page : fr)
            page->resize(page->width() + extra, page->height());
        for (QPushButton *button : {cmdClose, cmdAbout})
            button->move(button->x() + extra, button->y());
    }

    cmbBreak->setCurrentIndex(0);
    // The first tab became current before the signal was connected, so the first page has to be
    // selected by hand.
    tbMain_Click();
}

QVariant frmHTML::InsertText(const QString &Str)
{
    // The QPointer turns null once the host object is destroyed, and an insert then does nothing.
    // Callers get an empty QVariant in either case.
    if (m_connector)
        pellorCall(m_connector, QStringLiteral("execinsertcode"), {Str});
    return QVariant();
}

// An empty text still yields a pair of quotes, so the attribute is written with an empty value.
QString frmHTML::QT(const QString &Str) { return kDq + Str + kDq; }

void frmHTML::tbMain_Click()
{
    for (QFrame *page : fr)
        page->hide();
    // A current index of -1, which means no tab, is bounded to 0 and shows the first page.
    QFrame *page = fr[size_t(qBound(0, tbMain->currentIndex(), int(fr.size()) - 1))];
    page->move(fr[0]->pos());
    page->show();
}

void frmHTML::cmdLink_Click()
{
    // Type and link are joined with nothing between them. With the type cleared, link a.htm and
    // target Top, the attributes read href="a.htm" target="Top".
    InsertText(QStringLiteral("<a href=") + kDq + cmbL1->currentText() + txtL1->text() + kDq + QStringLiteral(" target=")
               + kDq + cmbL2->currentText() + kDq + QStringLiteral(" >") + txtL2->text() + QStringLiteral("</a>"));
}

void frmHTML::cmdMetatag_Click()
{
    // The content box keeps its lines as CR LF, as the document's text does.
    QString content = txtM2->toPlainText();
    // toPlainText separates lines with a bare LF, so this replacement cannot double a CR.
    content.replace(QLatin1Char('\n'), kCrLf);
    InsertText(QStringLiteral("<meta name=") + QT(txtM1->text()) + QStringLiteral(" content=") + QT(content)
               + QStringLiteral(">"));
}

void frmHTML::cmdRefresh_Click()
{
    // Delay 5 and URL a.htm give content="5; url=a.htm"; the delay is not checked to be a number.
    InsertText(QStringLiteral("<meta http-equiv=") + kDq + QStringLiteral("refresh") + kDq + QStringLiteral(" content=")
               + kDq + txtR2->text() + QStringLiteral("; url=") + txtR1->text() + kDq + QStringLiteral(">"));
}

void frmHTML::cmdPage_Click()
{
    // Margin width becomes leftmargin and margin height topmargin. Each of the five lines ends in
    // CR LF, the last included, so text after the insert starts on a new line.
    InsertText(QStringLiteral("<head>") + kCrLf + QStringLiteral("<title>") + QT(txtP[0]->text())
               + QStringLiteral("</title>") + kCrLf + QStringLiteral("</head>") + kCrLf
               + QStringLiteral("<body leftmargin=") + QT(txtP[2]->text()) + QStringLiteral(" topmargin=")
               + QT(txtP[3]->text()) + QStringLiteral(">") + kCrLf + QStringLiteral("</body>") + kCrLf);
}

void frmHTML::cmdImage_Click()
{
    // The border, second on the page, comes first in the tag: border="0" src="a.gif".
    InsertText(QStringLiteral("<img border=") + QT(txtC[1]->text()) + QStringLiteral(" src=") + QT(txtC[0]->text())
               + QStringLiteral(">"));
}

void frmHTML::cmdSound_Click()
{
    InsertText(QStringLiteral("<bgsound src=") + kDq + txtS[0]->text() + kDq + QStringLiteral(" loop=") + kDq
               + txtS[1]->text() + kDq + QStringLiteral(">") + kCrLf);
}

void frmHTML::cmdMain_Click()
{
    // The choice is recognised by its wording, so these strings must match the entries given to
    // cmbBreak in the constructor exactly.
    const QString entry = cmbBreak->currentText();
    if (entry == QLatin1String("Normal Break")) {
        InsertText(QStringLiteral("<br>"));
        return;
    }
    const char *side = entry == QLatin1String("Break Clearing Left Margin")    ? "Left"
                       : entry == QLatin1String("Break Clearing Right Margin") ? "Right"
                       : entry == QLatin1String("Break Clearing Both Margins") ? "Both"
                                                                               : nullptr;
    // An entry that matches none of the texts leaves side null, and nothing is inserted.
    if (side)
        InsertText(QStringLiteral("<br clear=") + kDq + QString::fromLatin1(side) + kDq + QStringLiteral(" > "));
}

void frmHTML::cmdAbout_Click()
{
    // Modal: the call returns when the user dismisses the box, and the window stays open behind
    // it.
    QMessageBox::information(this, QStringLiteral("About.."),
                             QStringLiteral("Tagsmith Plugin 1.0\r\nHTML snippets for the active document."));
}

} // namespace tagsmith
