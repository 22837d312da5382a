// Cell editing and movement: the edit box over one hex cell, what it stores,
// and the buttons, menu items, keys and clicks that move it and the page.
#include "Code/Hexedit/frmBin.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>

using namespace veltobin;

namespace {

// The key filter of the hex boxes: hex digits pass (lower-case letters turned
// to upper case), every other character is dropped. 0 = drop.
QChar hexKey(QChar c)
{
    if (c.isDigit() && c.unicode() < 128)
        return c;
    const QChar upper = c.toUpper();
    if (upper >= QLatin1Char('A') && upper <= QLatin1Char('F'))
        return upper;
    return QChar();
}

// A key that types a character (as opposed to a movement or control key).
bool typesCharacter(const QKeyEvent *key)
{
    return key->text().size() == 1 && key->text().at(0).isPrint()
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

bool frmBin::isCellMove(bool (PageState::*command)())
{
    return command == &PageState::left || command == &PageState::right || command == &PageState::up
           || command == &PageState::down;
}

void frmBin::refillBox()
{
    const qint64 p = Page.current();
    bool readable = false;
    const unsigned char value = p <= Page.pageEnd ? FileData.at(p, &readable) : 0;
    // A byte the file cannot give has no value to show: the box is empty
    // until the user types one.
    txbEdit->setText(readable ? hexText(value) : QString());
    txbEdit->setCursorPosition(0); // typed digits overwrite from the first one
    EntryText = txbEdit->text();
    if (readable)
        DoUpdate();
}

void frmBin::StoreCellValue(qint64 position)
{
    const QString text = txbEdit->text();
    if (text.isEmpty() || position < 1 || position > FileData.size())
        return;
    bool ok = false;
    const unsigned value = text.toUInt(&ok, 16);
    bool readable = false;
    const unsigned char own = FileData.at(position, &readable);
    if (!ok || value > 0xFF || (readable && value == own))
        return; // nothing changes, and the file stays unmodified
    FileData.set(position, static_cast<unsigned char>(value));
    Modified = true;
}

bool frmBin::CommitCellEdit()
{
    if (!loaded() || txbEdit->isHidden())
        return false;
    const QString text = txbEdit->text().remove(QLatin1Char(' '));
    if (text.size() != 2 || text == EntryText)
        return false;
    StoreCellValue(Page.current());
    EntryText = txbEdit->text();
    return true;
}

void frmBin::move(bool (PageState::*command)(), bool markCurrent)
{
    if (!loaded() || m_searching)
        return;
    const bool stored = CommitCellEdit();
    const qint64 pageStart = Page.pageStart;
    if (!(Page.*command)()) {
        if (stored)
            DrawPage();
        return;
    }
    // A move within the page marks the byte it lands on; a scroll or a
    // stored byte redraws plainly.
    if (markCurrent && !stored && pageStart == Page.pageStart)
        DrawPage(true, Page.current(), Page.current(), txbEdit->palette().color(QPalette::Base), Qt::black);
    else
        DrawPage();
}

void frmBin::hexPaneReleased(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        popUpOverwriteMenu();
        return;
    }
    if (!loaded() || m_searching)
        return;
    const int col = int(event->position().x()) / HexCellWidth;
    const int row = int(event->position().y()) / HexRowHeight;
    if (col >= kRowBytes || row >= kPageRows || event->position().x() < 0 || event->position().y() < 0)
        return; // beside or below the cells
    const bool stored = CommitCellEdit();
    if (!Page.click(row, col)) {
        if (stored)
            DrawPage();
        return;
    }
    if (stored)
        DrawPage();
    else
        DrawPage(true, Page.current(), Page.current(), txbEdit->palette().color(QPalette::Base), Qt::black);
}

void frmBin::popUpOverwriteMenu() { mnuPopOverWrite->popup(QCursor::pos()); }

void frmBin::showOverwriteIndicator()
{
    const bool boxShown = txbEdit->isEnabled() && !txbEdit->isHidden();
    imgOverWriteOn->setVisible(boxShown && PopUpOverWrite->isChecked());
    imgOverwriteOff->setVisible(boxShown && !PopUpOverWrite->isChecked());
    if (boxShown)
        txbEdit->setFocus();
}

bool frmBin::handleKey(QKeyEvent *key)
{
    if (!loaded())
        return false;
    const bool modifier = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_PageUp:
        modifier ? move(&PageState::toPageFirstByte, true) : move(&PageState::pageUp, false);
        return true;
    case Qt::Key_PageDown:
        modifier ? move(&PageState::toPageLastByte, true) : move(&PageState::pageDown, false);
        return true;
    case Qt::Key_End:
        move(&PageState::last, false);
        return true;
    case Qt::Key_Home:
        move(&PageState::first, false);
        return true;
    case Qt::Key_Left:
        move(&PageState::left, true);
        return true;
    case Qt::Key_Up:
        move(&PageState::up, true);
        return true;
    case Qt::Key_Right:
        move(&PageState::right, true);
        return true;
    case Qt::Key_Down:
        move(&PageState::down, true);
        return true;
    case Qt::Key_Delete:
        txbEdit->setFocus();
        return true;
    default:
        return false;
    }
}

bool frmBin::filterEditKey(QKeyEvent *key)
{
    if (!typesCharacter(key))
        return false; // backspace and the editing keys work as usual
    const QChar digit = hexKey(key->text().at(0));
    if (digit.isNull())
        return true;
    if (PopUpOverWrite->isChecked()) {
        // The digit replaces the character at the caret (the last one when
        // the caret is at the end).
        const int end = txbEdit->hasSelectedText() ? txbEdit->selectionEnd() : txbEdit->cursorPosition();
        const int at = std::min(end, 1);
        if (at < txbEdit->text().size())
            txbEdit->setSelection(at, 1);
    } else if (txbEdit->text().size() >= 2 && !txbEdit->hasSelectedText()) {
        return true; // full until a digit is removed
    }
    txbEdit->insert(QString(digit));
    DoUpdate();
    return true;
}

bool frmBin::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this)
        return false;

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        QWidget *focus = QApplication::focusWidget();
        // Act once per key: where it first arrives, not again as it travels
        // up to the parents.
        if (widget != focus && !(widget == this && (!focus || focus->window() != this)))
            return false;
        if (m_searching) {
            if (key->key() == Qt::Key_Escape)
                m_cancelSearch = true;
            return true;
        }
        // The window sees every key first: the movement keys act wherever
        // the focus is.
        if (handleKey(key))
            return true;
        if (widget == txbEdit)
            return filterEditKey(key);
        if (widget == txbSearch && OptSearch[0]->isChecked() && typesCharacter(key)) {
            const QChar digit = hexKey(key->text().at(0));
            if (!digit.isNull())
                txbSearch->insert(QString(digit));
            return true;
        }
        if (widget == txbGoTo && typesCharacter(key)) {
            const QChar c = key->text().at(0);
            return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        }
        return false;
    }
    case QEvent::FocusOut:
        // The box hands its digits to its byte when the user moves to
        // another control; a single digit is that byte's value.
        if (widget == txbEdit && loaded() && !m_searching) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                StoreCellValue(Page.current());
        }
        return false;
    case QEvent::MouseButtonPress:
        if (widget == txbEdit && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            popUpOverwriteMenu();
            return true;
        }
        return false;
    default:
        return false;
    }
}
