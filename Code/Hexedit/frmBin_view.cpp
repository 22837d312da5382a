// The page view: the offset column, the column header, the hex and
// character panes, and the status panels that describe the current byte.
#include "Code/Hexedit/Cp437.h"
#include "Code/Hexedit/frmBin.h"

#include "platform/prompt/Prompt.h"

#include <QBitArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

using namespace pellor::platform;
using namespace veltobin;

namespace {

// What the panes show for a byte the file cannot give.
const QString kUnreadableHex = QStringLiteral("??");
constexpr QChar kUnreadableChar = QLatin1Char('?');

} // namespace

void frmBin::DrawPage(bool highlight, qint64 first, qint64 last, QColor box, QColor text)
{
    if (!loaded())
        return;
    m_panels[1]->setText(QStringLiteral("Hex : "));
    m_panels[2]->setText(QStringLiteral("Bin : "));
    Page.repair();

    // A range that does not lie wholly on the page is not shown at all;
    // callers cut it to the page.
    if (first > 0 && first < Page.pageStart)
        first = 0;
    if (last > 0 && last > Page.pageEnd)
        last = 0;
    m_highlight = Highlight{highlight && first >= 1 && last >= 1, first, last, box, text};

    for (QWidget *pane : {picOffSet1, picOffset2, picHexDisp, picChrDisp})
        pane->update();

    // The edit box stands on its cell and shows that byte.
    txbEdit->move(Page.col * HexCellWidth, Page.row * HexRowHeight);
    refillBox();
    txbEdit->setFocus();

    // Bytes the file can no longer give show as "??"; the first time a page
    // holds such bytes the window says why, once for the file.
    QString failure;
    pageBytes(nullptr, &failure);
    if (!failure.isEmpty() && !m_toldUnreadable) {
        m_toldUnreadable = true;
        MsgBox(QStringLiteral("Part of the file cannot be read: ") + failure
                   + QStringLiteral("\n\nThose bytes show as ?? and the file cannot be saved. Your changes are kept."),
               vbExclamation, kTitle);
    }
}

QByteArray frmBin::pageBytes(QBitArray *unreadable, QString *failure) const
{
    return FileData.bytes(Page.pageStart, Page.pageEnd - Page.pageStart + 1, unreadable, failure);
}

bool frmBin::highlighted(qint64 pos) const
{
    return m_highlight.on && pos >= m_highlight.first && pos <= m_highlight.last;
}

void frmBin::paintHeader(QPainter &p)
{
    if (!loaded())
        return;
    p.setFont(m_font);
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < kRowBytes; ++i)
        p.drawText(i * HexCellWidth, 3 + m_ascent, QStringLiteral("%1").arg(i, 2));
}

void frmBin::paintOffsets(QPainter &p)
{
    if (!loaded())
        return;
    p.setFont(m_font);
    p.setPen(palette().color(QPalette::WindowText));
    // Seven places, or as many as the file's size needs.
    const int width = std::max<int>(7, int(QString::number(FileData.size()).size()));
    int y = m_ascent;
    for (qint64 r = Page.pageStart; r <= Page.pageEnd; r += kRowBytes, y += HexRowHeight)
        p.drawText(0, y, QLatin1Char(' ') + QStringLiteral("%1").arg(r, width));
}

void frmBin::paintHex(QPainter &p)
{
    if (!loaded())
        return;
    p.setFont(m_font);
    QBitArray unreadable;
    const QByteArray bytes = pageBytes(&unreadable);
    const int boxWidth = int(std::lround(2.8 * CharWidth));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const qint64 pos = Page.pageStart + i;
        const int x = int(i % kRowBytes) * HexCellWidth;
        const int y = int(i / kRowBytes) * HexRowHeight;
        if (highlighted(pos)) {
            const int x1 = int(std::lround(x - 0.4 * CharWidth));
            p.fillRect(x1, y, boxWidth, m_charHeight, m_highlight.box);
            p.setPen(m_highlight.text);
        } else {
            p.setPen(Qt::black);
        }
        p.drawText(x, y + m_ascent,
                   unreadable.testBit(i) ? kUnreadableHex : hexText(static_cast<unsigned char>(bytes[i])));
    }
    // Ticks over the columns 4, 8 and 12.
    p.setPen(QColor(0, 0, 255));
    const int h = picHexDisp->height();
    for (int k = 1; k <= 3; ++k) {
        const int x = int(std::lround(4 * k * HexCellWidth - 0.6 * CharWidth));
        p.drawLine(x, 0, x, 3);
        p.drawLine(x, h - 4, x, h);
    }
}

void frmBin::paintChars(QPainter &p)
{
    if (!loaded())
        return;
    p.setFont(m_font);
    QBitArray unreadable;
    const QByteArray bytes = pageBytes(&unreadable);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const qint64 pos = Page.pageStart + i;
        const int x = int(i % kRowBytes) * ChrCellWidth;
        const int y = int(i / kRowBytes) * HexRowHeight;
        if (highlighted(pos)) {
            p.fillRect(x, y, CharWidth, m_charHeight, m_highlight.box);
            p.setPen(m_highlight.text);
        } else {
            p.setPen(Qt::black);
        }
        p.drawText(x, y + m_ascent,
                   unreadable.testBit(i) ? QString(kUnreadableChar)
                                         : QString(QChar(cp437Glyph(static_cast<unsigned char>(bytes[i])))));
    }
}

void frmBin::DoUpdate()
{
    QString t = txbEdit->text();
    if (t.size() < 2)
        t.prepend(QLatin1Char('0'));
    const unsigned value = t.toUInt(nullptr, 16);
    m_panels[1]->setText(QStringLiteral("Hex : ") + QString::number(value));
    m_panels[2]->setText(QStringLiteral("Bin : ") + binaryText(static_cast<unsigned char>(value)));
}
