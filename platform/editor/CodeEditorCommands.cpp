/*
 * Carries out the editor's numbered commands, plus searching, bookmarks and printing, mostly by
 * sending messages to Scintilla. ExecuteCmd is the dispatcher: it turns a command number into a
 * call on the other methods here, on the widget or on a dialog. Callers count in the file's own
 * lines while Scintilla's markers sit on display lines, so the bookmark code converts between the
 * two. The find text, its two search options and the printer are held once per process, so a
 * choice made in one editor carries over to the others.
 */
#include "platform/editor/CodeEditor.h"

#include "platform/editor/CodeEditorPrivate.h"
#include "platform/editor/EditorDialogs.h"
#include "platform/prompt/Prompt.h"

#include <Qsci/qsciprinter.h>

#include <QPrinterInfo>

namespace pellor::platform {

using namespace editor_detail;

// ---- commands ----

void CodeEditor::SetFocus() { setFocus(Qt::OtherFocusReason); }

namespace {
// Set by each FindText call with a non-empty text and read by find next and find previous, which
// have no options of their own to pass.
bool s_lastMatchCase = false;
bool s_lastWholeWord = false;
} // namespace

QString &CodeEditor::lastFindText()
{
    static QString text;
    return text;
}

// Selects the match and scrolls to it. The text and options are remembered before the search runs,
// so a failed search can also be repeated. An empty text returns false without a message and
// leaves the remembered text alone.
bool CodeEditor::FindText(const QString &what, bool forward, bool matchCase, bool wholeWord, bool quiet)
{
    if (what.isEmpty())
        return false;
    lastFindText() = what;
    s_lastMatchCase = matchCase;
    s_lastWholeWord = wholeWord;
    const QByteArray needle = what.toUtf8();
    const long length = SendScintilla(SCI_GETLENGTH);
    const long selStart = SendScintilla(SCI_GETSELECTIONSTART);
    const long selEnd = SendScintilla(SCI_GETSELECTIONEND);
    const long flags = (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0);
    SendScintilla(SCI_SETSEARCHFLAGS, flags);
    // A target whose start lies after its end makes Scintilla search backwards, so one lambda
    // serves both directions.
    auto search = [&](long from, long to) {
        SendScintilla(SCI_SETTARGETSTART, from);
        SendScintilla(SCI_SETTARGETEND, to);
        return SendScintilla(SCI_SEARCHINTARGET, long(needle.size()), needle.constData());
    };
    // From the selection on, then wrapping round once.
    long found = forward ? search(selEnd, length) : search(selStart, 0);
    // The second pass covers the whole text rather than just the part not yet searched. It
    // therefore also finds a match overlapping the selection, and a sole match that is already
    // selected is found again.
    if (found < 0)
        found = forward ? search(0, length) : search(length, 0);
    if (found < 0) {
        if (!quiet)
            MsgBox(QStringLiteral("Cannot find the text \"%1\".").arg(what), vbInformation, QStringLiteral("Find"));
        return false;
    }
    // A successful search moves the target onto the match, so its end is read before another
    // search can change it.
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, found, end);
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

int CodeEditor::ReplaceAllText(const QString &what, const QString &with, bool matchCase, bool wholeWord)
{
    if (what.isEmpty())
        return 0;
    const ChangeScope scope([this] { flushChange(); });
    lastFindText() = what;
    const QByteArray needle = what.toUtf8();
    const QByteArray replacement = with.toUtf8();
    SendScintilla(SCI_SETSEARCHFLAGS, long((matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0)));
    int count = 0;
    long from = 0;
    // Groups the replacements into one undo step.
    SendScintilla(SCI_BEGINUNDOACTION);
    for (;;) {
        SendScintilla(SCI_SETTARGETSTART, from);
        // The length is asked for again on every pass because each replacement may change it.
        SendScintilla(SCI_SETTARGETEND, SendScintilla(SCI_GETLENGTH));
        if (SendScintilla(SCI_SEARCHINTARGET, long(needle.size()), needle.constData()) < 0)
            break;
        SendScintilla(SCI_REPLACETARGET, long(replacement.size()), replacement.constData());
        // Going on after the inserted text keeps a replacement that contains the search text from
        // being matched again: "a" to "aa" in "aba" continues at 2, then at 5, and gives "aabaa"
        // with a count of 2.
        from = SendScintilla(SCI_GETTARGETEND);
        ++count;
    }
    SendScintilla(SCI_ENDUNDOACTION);
    return count;
}

void CodeEditor::showFindDialog(bool replace)
{
    // The pointer is a QPointer, so it turns null if the dialog is destroyed and a new one is made
    // here.
    if (!m_findDialog)
        m_findDialog = new FindReplaceDialog(this);
    m_findDialog->setReplaceMode(replace);
    const QString selected = SelText();
    // A selection spanning lines is not offered as search text; the last text searched for is used
    // instead.
    m_findDialog->setFindText(!selected.isEmpty() && !selected.contains(QLatin1Char('\n')) ? selected : lastFindText());
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

bool CodeEditor::goToLineDialog()
{
    GoToLineDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SetCaretPos(dialog.line() - 1, 0);
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

// True means the command was carried out, even if it had nothing to change. False comes from an
// unknown number, a cancelled dialog, a failed search or a lack of bookmarks.
bool CodeEditor::ExecuteCmd(int command, const QVariant &data)
{
    const ChangeScope scope([this] { flushChange(); });
    switch (command) {
    case CmdUndo: undo(); return true;
    case CmdRedo: redo(); return true;
    case CmdSelectLine: {
        const int line = CaretLine();
        // The selection runs to the start of the next file line, so it takes in the line end and
        // all display lines of a cut line. The last line has no successor and ends with the text.
        const long end = line + 1 < LineCount() ? SendScintilla(SCI_POSITIONFROMLINE, displayLineOf(line + 1))
                                                : SendScintilla(SCI_GETLENGTH);
        SendScintilla(SCI_SETSEL, SendScintilla(SCI_POSITIONFROMLINE, displayLineOf(line)), end);
        return true;
    }
    case CmdSelectAll: selectAll(true); return true;
    case CmdPaste: paste(); return true;
    case CmdCut: cut(); return true;
    case CmdCopy: copy(); return true;
    case CmdDelete: SendScintilla(SCI_CLEAR); return true;
    case CmdLineCut: SendScintilla(SCI_LINECUT); return true;
    case CmdLineDelete: SendScintilla(SCI_LINEDELETE); return true;
    case CmdGoToLine: {
        bool ok = false;
        const int line = data.toInt(&ok);
        // A line number counts from 1, so 12 goes to line index 11. Missing, non-numeric, zero or
        // negative data opens the dialog instead.
        if (data.isValid() && ok && line > 0) {
            SetCaretPos(line - 1, 0);
            SendScintilla(SCI_SCROLLCARET);
            return true;
        }
        return goToLineDialog();
    }
    case CmdFind: showFindDialog(false); return true;
    case CmdReplace: showFindDialog(true); return true;
    case CmdFindNext:
    case CmdFindPrevious: {
        if (lastFindText().isEmpty()) {
            showFindDialog(false);
            return true;
        }
        return FindText(lastFindText(), command == CmdFindNext, s_lastMatchCase, s_lastWholeWord);
    }
    case CmdBookmarkToggle: ToggleBookmark(CaretLine()); return true;
    case CmdBookmarkNext: return NextBookmark();
    case CmdBookmarkPrevious: return PreviousBookmark();
    case CmdBookmarkClearAll: ClearBookmarks(); return true;
    case CmdProperties: {
        EditorOptionsDialog dialog(this);
        return dialog.exec() == QDialog::Accepted;
    }
    default: return false;
    }
}

// ---- bookmarks ----

void CodeEditor::ToggleBookmark(int line)
{
    if (line < 0 || line >= LineCount())
        return;
    if (HasBookmark(line))
        SendScintilla(SCI_MARKERDELETE, displayLineOf(line), long(MarkerBookmark));
    else
        SendScintilla(SCI_MARKERADD, displayLineOf(line), long(MarkerBookmark));
}

bool CodeEditor::HasBookmark(int line) const
{
    // Scintilla returns one bit per marker number, so other markers on the line do not affect the
    // answer.
    return (SendScintilla(SCI_MARKERGET, displayLineOf(line)) & (1 << MarkerBookmark)) != 0;
}

QList<int> CodeEditor::Bookmarks() const
{
    QList<int> lines;
    // The search includes its starting line, hence the step of one after each hit. The list comes
    // out in ascending order.
    for (long line = SendScintilla(SCI_MARKERNEXT, 0L, long(1 << MarkerBookmark)); line >= 0;
         line = SendScintilla(SCI_MARKERNEXT, line + 1, long(1 << MarkerBookmark)))
        lines << fileLineOf(line);
    return lines;
}

bool CodeEditor::NextBookmark()
{
    const long mask = 1 << MarkerBookmark;
    long line = SendScintilla(SCI_MARKERNEXT, displayLineOf(CaretLine() + 1), mask);
    // Wraps to the top; a sole bookmark on the caret's own line is found this way and counts as
    // success.
    if (line < 0)
        line = SendScintilla(SCI_MARKERNEXT, 0L, mask);
    if (line < 0)
        return false;
    SetCaretPos(fileLineOf(line), 0);
    return true;
}

bool CodeEditor::PreviousBookmark()
{
    const long mask = 1 << MarkerBookmark;
    // On the first line this starts at -1, which finds nothing and leads to the wrap from the last
    // display line.
    long line = SendScintilla(SCI_MARKERPREVIOUS, displayLineOf(CaretLine()) - 1, mask);
    if (line < 0)
        line = SendScintilla(SCI_MARKERPREVIOUS, SendScintilla(SCI_GETLINECOUNT) - 1, mask);
    if (line < 0)
        return false;
    SetCaretPos(fileLineOf(line), 0);
    return true;
}

void CodeEditor::ClearBookmarks() { SendScintilla(SCI_MARKERDELETEALL, long(MarkerBookmark)); }

// ---- printing ----

QString &CodeEditor::printOutputFile()
{
    static QString path;
    return path;
}

bool CodeEditor::PrintContents(int, int flags)
{
    // One printer for every editor: the page set-up chosen once holds for
    // every later print in this run.
    // Never destroyed: a printer must not outlive the application object
    // at exit.
    static QsciPrinter &printer = *new QsciPrinter(QPrinter::HighResolution);
    if (!(flags & PrintNow)) {
        if (!(flags & PrintAsk))
            return false;
        return PromptService::instance().pageSetup(printer, QStringLiteral("Printer Setup"));
    }
    if (!printOutputFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printOutputFile());
    } else {
        // The printer is shared, so a file name left by an earlier PDF print has to be cleared
        // before printing to a device.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            printer.setOutputFileName(QString());
        if (QPrinterInfo::availablePrinters().isEmpty() && !(flags & PrintAsk))
            return false; // nowhere to print to
    }
    if ((flags & PrintAsk) && !PromptService::instance().printSetup(printer, QStringLiteral("Print")))
        return false;
    const long colourMode = (flags & PrintColor) ? SC_PRINT_COLOURONWHITE : SC_PRINT_BLACKONWHITE;
    // The editor keeps this mode, so it is set anew for each print.
    SendScintilla(SCI_SETPRINTCOLOURMODE, colourMode);
    return printer.printRange(this) >= 0;
}

} // namespace pellor::platform
