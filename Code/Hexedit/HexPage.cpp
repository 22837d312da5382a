#include "Code/Hexedit/HexPage.h"

#include <algorithm>

namespace veltobin {

QString binaryText(unsigned char value) { return QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0')); }

QString hexText(unsigned char value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

void PageState::cutToFile() { pageEnd = std::min(pageStart + kPageBytes - 1, fileSize); }

void PageState::boxToPageEnd()
{
    row = int((pageEnd - pageStart) / kRowBytes);
    col = int((pageEnd - pageStart) % kRowBytes);
}

void PageState::repair()
{
    if (fileSize <= kPageBytes) {
        pageStart = 1;
        pageEnd = fileSize;
    } else {
        if (pageStart < 1) {
            pageStart = 1;
            pageEnd = kPageBytes;
        }
        if (pageEnd > fileSize) {
            pageStart = pageHolding(fileSize);
            cutToFile();
        }
    }
    if (current() > pageEnd)
        boxToPageEnd();
}

bool PageState::pageDown()
{
    if (fileSize <= kPageBytes || pageEnd == fileSize)
        return false;
    pageStart += kPageBytes;
    cutToFile();
    if (current() > pageEnd)
        boxToPageEnd();
    return true;
}

bool PageState::pageUp()
{
    if (fileSize <= kPageBytes || pageStart == 1)
        return false;
    pageStart = std::max<qint64>(pageStart - kPageBytes, 1);
    cutToFile();
    return true;
}

bool PageState::scrollDown()
{
    if (pageStart + kRowBytes > fileSize)
        return false;
    pageStart += kRowBytes;
    cutToFile();
    repair();
    return true;
}

bool PageState::down()
{
    if (current() >= fileSize)
        return false;
    // No byte below the box, or the box in the last row: the page scrolls
    // under the box instead.
    if (current() + kRowBytes > fileSize || row == kPageRows - 1)
        return scrollDown();
    ++row;
    return true;
}

bool PageState::up()
{
    if (current() <= 1)
        return false;
    if (row == 0) {
        if (pageStart - kRowBytes <= 0)
            return false;
        pageStart -= kRowBytes;
        cutToFile();
        return true;
    }
    --row;
    return true;
}

bool PageState::left()
{
    const qint64 p = current();
    if (p <= 1)
        return false;
    if (col > 0) {
        --col;
    } else if (p == pageStart) {
        pageStart -= kRowBytes;
        cutToFile();
        col = kRowBytes - 1;
    } else {
        col = kRowBytes - 1;
        --row;
    }
    return true;
}

bool PageState::right()
{
    const qint64 p = current();
    if (p >= fileSize)
        return false;
    if (col < kRowBytes - 1) {
        ++col;
    } else if (p == pageEnd) {
        pageStart += kRowBytes;
        cutToFile();
        col = 0;
    } else {
        col = 0;
        ++row;
    }
    return true;
}

bool PageState::first()
{
    pageStart = 1;
    cutToFile();
    row = col = 0;
    return true;
}

bool PageState::last()
{
    if (pageEnd == fileSize && current() < pageEnd) {
        boxToPageEnd();
        return true;
    }
    pageStart = pageHolding(fileSize);
    cutToFile();
    repair();
    return true;
}

bool PageState::toPageFirstByte()
{
    if (row == 0 && col == 0)
        return false;
    row = col = 0;
    return true;
}

bool PageState::toPageLastByte()
{
    if (current() == pageEnd)
        return false;
    boxToPageEnd();
    return true;
}

bool PageState::click(int r, int c)
{
    if (r < 0 || c < 0 || positionAt(r, c) > pageEnd)
        return false;
    row = r;
    col = c;
    return true;
}

} // namespace veltobin
