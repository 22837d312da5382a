// The search line (characters or hex bytes, each going on from its last hit)
// and the go-to line.
#include "Code/Hexedit/BinInput.h"
#include "Code/Hexedit/frmBin.h"

#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>


using namespace pellor::platform;
using namespace veltobin;

namespace {

const QColor kHitBox(0, 255, 255);
const QColor kHitText(255, 0, 0);
const QColor kGoToBox(255, 255, 0);
const QColor kGoToText(0, 0, 255);

// How long the search runs before it lets the window answer again.
constexpr qint64 kSearchSliceMs = 50;

QString endMessage(const QString &searchText)
{
    return searchText + QStringLiteral("\n\nSearched till the end of the file.");
}

} // namespace

void frmBin::resetSearches()
{
    m_textFoundPos = 0;
    LastFoundPos = 0;
}

void frmBin::optSearchClicked(int index)
{
    resetSearches();
    if (index == 1) {
        ckbCaseSensitive->setChecked(true);
        return;
    }
    ckbCaseSensitive->setChecked(false);
    if (!txbSearch->text().isEmpty())
        txbSearch->setText(txbSearch->text().remove(QLatin1Char(' ')).toUpper());
}

void frmBin::cmdSearchFromStart_Click()
{
    resetSearches();
    cmdSearchOrFindNext_Click();
}

void frmBin::cmdSearchOrFindNext_Click()
{
    if (!loaded() || m_searching)
        return;
    const QString text = txbSearch->text();
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("Kindly enter the search text, and then try the search again."), vbInformation, kTitle);
        txbSearch->setFocus();
        return;
    }
    picHexDisp->setFocus();
    if (OptSearch[1]->isChecked()) {
        FindText();
        return;
    }
    static const QRegularExpression hexDigits(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    if (!hexDigits.match(text).hasMatch()) {
        MsgBox(QStringLiteral("Incorrect hex value entered. Kindly enter a valid hex value"), vbInformation, kTitle);
        return;
    }
    FindHexBytes();
}

void frmBin::FindText()
{
    const QString text = txbSearch->text();
    const bool matchCase = ckbCaseSensitive->isChecked();
    const auto &fold = UpperFold();
    // The characters as the character pane shows them; a character that no
    // byte shows cannot be found.
    const QByteArray pattern = TextSearchPattern(text, matchCase);

    const qint64 pos = pattern.isEmpty() ? 0 : runSearch(pattern, m_textFoundPos + 1, matchCase ? nullptr : fold.data());
    if (pos < 0)
        return; // stopped by the user or by a part that cannot be read
    m_textFoundPos = pos;
    if (pos == 0) {
        MsgBox(endMessage(text), vbInformation, kTitle);
        return;
    }
    showHit(pos, pattern.size(), kHitBox, kHitText);
}

void frmBin::FindHexBytes()
{
    const QString text = txbSearch->text();
    const QByteArray pattern = HexSearchPattern(text);
    const qint64 pos = runSearch(pattern, LastFoundPos + 1, nullptr);
    if (pos < 0)
        return;
    LastFoundPos = pos;
    if (pos == 0) {
        MsgBox(endMessage(text), vbOKOnly, kTitle);
        return;
    }
    showHit(pos, pattern.size(), kHitBox, kHitText);
}

qint64 frmBin::runSearch(const QByteArray &pattern, qint64 from, const unsigned char *fold)
{
    m_searching = true;
    m_cancelSearch = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer slice;
    slice.start();
    bool yielded = false;
    qint64 pos = -1;
    QString failure;
    while (pos == -1 && !m_cancelSearch) {
        pos = FileData.find(pattern, from, 1, fold, &failure);
        if (pos != -1 || slice.elapsed() < kSearchSliceMs)
            continue;
        if (!yielded) {
            // A long search: the window keeps drawing, and Esc stops it.
            yielded = true;
            centralWidget()->setEnabled(false);
            menuBar()->setEnabled(false);
            m_panels[4]->setText(QStringLiteral("Searching... (Esc stops)"));
        }
        QCoreApplication::processEvents();
        slice.restart();
    }
    if (yielded) {
        centralWidget()->setEnabled(true);
        menuBar()->setEnabled(true);
        m_panels[4]->setText(QStringLiteral("Edit Mode"));
        txbEdit->setFocus();
    }
    QApplication::restoreOverrideCursor();
    m_searching = false;
    if (m_closeAfterSearch) {
        m_closeAfterSearch = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
    if (m_cancelSearch)
        return -1;
    if (pos == FileBuffer::kUnreadable) {
        // The search cannot go past what the file no longer gives; the last
        // hit stays, so the next search starts from it again.
        MsgBox(QStringLiteral("The search stopped at byte ") + QString::number(from)
                   + QStringLiteral(", which cannot be read: ") + failure,
               vbExclamation, kTitle);
        return -1;
    }
    return pos;
}

void frmBin::showHit(qint64 pos, qint64 length, QColor box, QColor text)
{
    // Digits pending in the box belong to the byte it stands on now, not to
    // the byte under it on the page about to be shown.
    CommitCellEdit();
    Page.pageStart = pageHolding(pos);
    Page.cutToFile();
    DrawPage(true, pos, std::min(pos + length - 1, Page.pageEnd), box, text);
}

void frmBin::cmdGoTo_Click()
{
    if (!loaded() || m_searching)
        return;
    const QString text = txbGoTo->text().trimmed();
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("No byte position entered yet. Kindly enter the byte position"), vbInformation, kTitle);
        txbGoTo->setFocus();
        return;
    }
    // The leading digits are the position.
    const std::optional<qint64> position = GoToPosition(text, FileData.size());
    if (!position) {
        MsgBox(QStringLiteral("Entry exceeds file size. Kindly provide a valid entry"), vbCritical, kTitle);
        txbGoTo->setFocus();
        return;
    }
    const qint64 v = *position;
    if (v == 0) {
        CommitCellEdit();
        Page.pageStart = 1;
        Page.cutToFile();
        DrawPage();
        return;
    }
    showHit(v, 1, kGoToBox, kGoToText);
}
