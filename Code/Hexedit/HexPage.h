#pragma once
// The page arithmetic of the binary editor, kept apart from the window: which
// 512 bytes are shown, where the edit box stands on them, and how every
// movement command changes both. Positions are 1-based; a page starts at
// 1 + 16k and holds 32 rows of 16 bytes.

#include <QString>
#include <QtGlobal>

namespace veltobin {

inline constexpr int kRowBytes = 16;
inline constexpr int kPageRows = 32;
inline constexpr qint64 kPageBytes = kRowBytes * kPageRows;

// First byte of the page that holds position p (page 1 for p < 1).
inline qint64 pageHolding(qint64 p) { return p < 1 ? 1 : 1 + kPageBytes * ((p - 1) / kPageBytes); }

// The byte as eight binary digits, most significant first.
QString binaryText(unsigned char value);
// The byte as two upper-case hex digits.
QString hexText(unsigned char value);

struct PageState
{
    qint64 fileSize = 0;
    qint64 pageStart = 0; // 0 while nothing is loaded
    qint64 pageEnd = 0;
    int row = 0;          // the edit box's cell, 0..31
    int col = 0;          // 0..15

    qint64 current() const { return pageStart + kRowBytes * row + col; }
    qint64 positionAt(int r, int c) const { return pageStart + kRowBytes * r + c; }

    // The page ends 511 bytes after its start, or at the file's end.
    void cutToFile();
    // What every redraw does first: a short file is one page, a page that
    // runs past the file becomes the file's last page, and a box whose cell
    // lies past the page moves to the page's last byte.
    void repair();
    void boxToPageEnd();

    // The movement commands. Each returns false when it cannot move (and then
    // changes nothing); on true the caller redraws.
    bool pageDown();
    bool pageUp();
    bool down();
    bool up();
    bool left();
    bool right();
    bool first();
    bool last();
    bool toPageFirstByte();
    bool toPageLastByte();
    // Puts the box on a cell; false for a cell past the page.
    bool click(int r, int c);

private:
    // Scrolls the page by one row; false (nothing changed) when the new start
    // would pass the file.
    bool scrollDown();
};

} // namespace veltobin
