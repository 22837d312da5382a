#pragma once
// The code editor control: one editor widget for every text editor of the
// program (document windows, the pad, script windows, run-command boxes).
//
// It offers:
//  - the text (Text, SelText, LineCount), selection range, caret, a
//    highlighted line, white space display, auto-indent modes (0 none,
//    1 language indentation, 2 keep the previous line's indentation);
//  - `language`: the name of a language in the process-wide LanguageRegistry,
//    matched without regard to case; "" is plain text; an unknown name is
//    refused (SetLanguage returns false and nothing changes);
//  - OpenFile/SaveFile, byte-exact: a file is held as UTF-8 when it is valid
//    UTF-8, otherwise as Windows-1252, and written back in that encoding with
//    its own line ends (mixed ones included), NUL bytes kept;
//  - ExecuteCmd with the numbered commands (EditorCommand) and the editor's
//    own find, replace, go-to-line and options dialogs; bookmarks; printing;
//  - colours (0..30), font styles (0..11) and options by index, as the
//    stored editor settings use them;
//  - its events as signals: Change, SelChange, MouseDown, GotFocus.
// Change is raised for edits (typing, SelText, commands), not when the
// program replaces the whole text (Text put, OpenFile). Insert and delete
// modifications are reported to QScintilla only before they happen (each
// report after the fact costs a count from the document's start), so
// QScintilla's own textChanged comes before the edit and linesChanged never
// comes: listen to Change.
//
// Large files: a document is styled only where it is shown or changed
// (container lexer with idle styling), is loaded through Scintilla's loader,
// and gets no style storage beyond NoStyleBytes. A file with a line longer
// than EditableLineBytes is shown uncoloured, unwrapped, cut into display
// lines and read-only (laying out such a line again takes longer than a key
// may); its lines are still counted and numbered as the file's own, and
// Text and SaveFile give back its own bytes.
// What it does not do: folding, auto-completion, call tips.

#include "platform/editor/LanguageRegistry.h"
#include "platform/editor/TextEncoding.h"
#include "platform/editor/TextPieces.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pellor::platform {

class CodeLexer;
class FindReplaceDialog;

// Command numbers of ExecuteCmd.
enum EditorCommand {
    CmdUndo = 129,
    CmdSelectLine = 136,
    CmdSelectAll = 137,
    CmdRedo = 139,
    CmdPaste = 140,
    CmdLineDelete = 160,
    CmdLineCut = 161,
    CmdGoToLine = 168,
    CmdReplace = 169,
    CmdFindPrevious = 174,
    CmdFindNext = 176,
    CmdFind = 178,
    CmdDelete = 195,
    CmdCut = 197,
    CmdCopy = 198,
    CmdBookmarkToggle = 204,
    CmdBookmarkPrevious = 205,
    CmdBookmarkNext = 206,
    CmdBookmarkClearAll = 207,
    CmdProperties = 224,
};

// Colour indices (colours are Windows values 0x00BBGGRR; -1 = none of its own).
enum EditorColor {
    ColorWindow = 0, ColorLeftMargin = 1, ColorBookmark = 2, ColorBookmarkBk = 3,
    ColorText = 4, ColorTextBk = 5, ColorNumber = 6, ColorNumberBk = 7,
    ColorKeyword = 8, ColorKeywordBk = 9, ColorOperator = 10, ColorOperatorBk = 11,
    ColorScope = 12, ColorScopeBk = 13, ColorComment = 14, ColorCommentBk = 15,
    ColorString = 16, ColorStringBk = 17, ColorTagText = 18, ColorTagTextBk = 19,
    ColorTagEntity = 20, ColorTagEntityBk = 21, ColorTagElement = 22, ColorTagElementBk = 23,
    ColorTagAttribute = 24, ColorTagAttributeBk = 25, ColorLineNumber = 26, ColorLineNumberBk = 27,
    ColorDivider = 28, ColorVDivider = 29, ColorHighlight = 30,
};
inline constexpr int EditorColorCount = 31;
inline constexpr int EditorFontStyleCount = 12; // style 11 = line numbers
// Font-style codes.
enum EditorFontStyleCode { FontNormal = 0, FontBold = 1, FontItalic = 2, FontBoldItalic = 3, FontUnderline = 4 };

// Print flags of PrintContents.
// PrintNow prints; PrintAsk asks first, through the print dialog when
// printing and through the page set-up dialog otherwise (the choice is kept
// for the next print); PrintColor prints the text colours as shown, else
// black on white. The File menu passes 13 (ask, print in colour) and 12
// (page set-up only).
enum EditorPrintFlag { PrintNow = 0x1, PrintAsk = 0x4, PrintColor = 0x8 };

struct EditorRange
{
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
    bool isEmpty() const { return startLine == endLine && startColumn == endColumn; }
};

// A display line that goes on with a line of the file: the file's line and
// the character column it starts at.
struct LineCut
{
    long displayLine = 0;
    int fileLine = 0;
    qint64 column = 0;
};

class CodeEditor : public QsciScintilla
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ crlfText WRITE setCrlfText)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
    Q_PROPERTY(QString language READ language WRITE setLanguageProperty)
    Q_PROPERTY(int LineCount READ LineCount)
    Q_PROPERTY(bool DisplayWhitespace READ DisplayWhitespace WRITE SetDisplayWhitespace)

public:
    static constexpr qint64 NoStyleBytes = 256LL * 1024 * 1024;
    // The largest file a document window opens (bench_largefile: up to this
    // size a file takes at most about twice its size in memory and no key
    // stalls for a tenth of a second). Edit positions come to the program
    // as 32-bit numbers, so a text must stay well under 4 GB in any case.
    static constexpr qint64 LargestFileBytes = 2048LL * 1024 * 1024;
    // A file with a longer line opens read-only. Scintilla lays out the whole
    // line again after every key that changes it, at about half a
    // millisecond per kilobyte (bench_editor: about 1 s per key in a 2 MB
    // line, 6 s in 10 MB), so a line stays editable only while a key takes
    // well under a tenth of a second.
    static constexpr qint64 EditableLineBytes = 128 * 1024;
    // Length of the display lines a file with longer lines is cut into.
    static constexpr qint64 DisplayChunkBytes = 1024;
    // Files from this size on are loaded with typing room (see loadBytes).
    static constexpr qint64 TypingRoomFromBytes = 1024 * 1024;
    static constexpr qint64 TypingRoomBytes = 64 * 1024;
    // A file larger than this is read a block of this size at a time.
    static constexpr qint64 StreamedLoadBlockBytes = 4 * 1024 * 1024;

    explicit CodeEditor(QWidget *parent = nullptr);
    ~CodeEditor() override;

    // --- text ---
    QString Text() const;
    void SetText(const QString &text);
    // The text as scripts see it, every line break as CR LF. Put back, each
    // CR LF becomes the document's own line end, and a text that reads as
    // the present one leaves the document's bytes (mixed line ends too) alone.
    QString crlfText() const;
    void setCrlfText(const QString &text);
    QString SelText() const;
    // Replaces the selection, or inserts at the caret; the caret ends after it.
    void SetSelText(const QString &text);
    int LineCount() const;
    // The document's bytes as held (UTF-8).
    QByteArray utf8Bytes() const;
    // The same bytes where the editor holds them, in their two parts around
    // its gap, which stays where it is (a move costs up to the whole text
    // while the user types). Valid until the next edit.
    TextPieces textInPlace() const;
    // A copy of the text that never holds typing: the bytes are copied from
    // the event loop a slice of a few milliseconds at a time, growing from
    // the start and from the end towards the caret, where typing goes;
    // what is typed or deleted meanwhile is copied too. `done` gets the text
    // as it is when the last slice is copied, on this thread (at once, from
    // within the call, when the first slice takes all of it). `storage` is a
    // buffer to fill again: a copy into pages that are already there costs
    // a fraction of one into fresh ones (a buffer still shared elsewhere is
    // left alone). A copy under way is dropped for the new one. Each slice
    // copies at least one step of 256 KB and goes on until `sliceNanoseconds`
    // have passed.
    void copyTextInSlices(QByteArray storage, std::function<void(TextPieces)> done,
                          qint64 sliceNanoseconds = CopySliceNanoseconds);
    bool isCopyingText() const { return m_sliceCopy != nullptr; }
    // Copies the rest at once, `done` included (a caller that cannot wait).
    void finishTextCopy();
    // Drops the copy under way: its `done` is never called.
    void cancelTextCopy();
    // Time one slice of such a copy may take.
    static constexpr qint64 CopySliceNanoseconds = 4000000;
    // Whether the selection, or the whole text, holds a character that
    // QString::trimmed() would keep. Read in place, without a copy: the
    // caret handler asks at every keystroke.
    bool selectionHasNonBlank() const;
    bool hasNonBlank() const;

    // --- language ---
    QString language() const { return m_language; }
    Q_INVOKABLE bool SetLanguage(const QString &name);
    void setLanguageProperty(const QString &name) { SetLanguage(name); }
    // The style at a byte position (tests and tools); styles what is needed first.
    int styleAt(int position);

    // --- selection, caret, highlighted line ---
    EditorRange GetSel(bool normalized = true) const;
    void SetSel(const EditorRange &range);
    Q_INVOKABLE void SetCaretPos(int line, int column);
    int CaretLine() const;
    int CaretColumn() const;
    int HighlightedLine() const;
    void SetHighlightedLine(int line);
    bool DisplayWhitespace() const;
    void SetDisplayWhitespace(bool show);
    int AutoIndentMode() const { return m_autoIndentMode; }
    void SetAutoIndentMode(int mode);

    // --- files ---
    // Loads the file in place of the text; false (text unchanged) when it
    // cannot be read, with the reason in *error.
    bool OpenFile(const QString &path, QString *error = nullptr);
    // Writes the text (save flag True: the document then counts as saved;
    // False, as autosave passes: the modified state stays).
    bool SaveFile(const QString &path, bool markSaved = true, QString *error = nullptr);
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }
    // True when the last OpenFile found the file too large or its lines too
    // long to colour.
    bool isPlainLoaded() const { return m_plainOnly; }
    // True while a file with lines longer than EditableLineBytes is shown:
    // read-only and cut into display lines, its own bytes kept for Text and
    // SaveFile. Line numbers, LineCount, the caret's line and column and the
    // number margin still count the file's own lines.
    bool isLongLineView() const { return m_longLineView; }
    // Counts the documents loaded into the editor (a load replaces the text
    // without reporting edits), so a holder of the text can tell it changed.
    quint64 loadCount() const { return m_loads; }

    // --- commands ---
    Q_INVOKABLE bool ExecuteCmd(int command, const QVariant &data = QVariant());
    Q_INVOKABLE void Cut() { cut(); }
    Q_INVOKABLE void Copy() { copy(); }
    Q_INVOKABLE void SetFocus();
    // Finds text from the selection on; false (and a message) when absent.
    bool FindText(const QString &text, bool forward, bool matchCase, bool wholeWord, bool quiet = false);
    // Replaces every occurrence; returns the count.
    int ReplaceAllText(const QString &text, const QString &with, bool matchCase, bool wholeWord);
    // The text the find commands look for (shared by every editor).
    static QString &lastFindText();

    // --- bookmarks ---
    void ToggleBookmark(int line);
    bool HasBookmark(int line) const;
    QList<int> Bookmarks() const;
    bool NextBookmark();
    bool PreviousBookmark();
    void ClearBookmarks();

    // --- printing ---
    // Prints the text as shown (fonts and font styles always), or only sets
    // up the page, as the flags say (EditorPrintFlag); the device context is
    // not used. Every editor shares one printer, so a page set-up holds for
    // the next print. False when cancelled, when there is no printer, or
    // when it fails.
    Q_INVOKABLE bool PrintContents(int deviceContext, int flags);
    // When set, printing writes a PDF to this path instead of a printer.
    static QString &printOutputFile();

    // --- colours, font styles, options ---
    int GetColor(int index) const;
    void SetColor(int index, int color);
    int GetFontStyle(int index) const;
    void SetFontStyle(int index, int style);
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString &name);
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double points);
    bool SelBounds() const { return m_selBounds; }
    void SetSelBounds(bool on);
    bool LineToolTips() const { return m_lineToolTips; }
    void SetLineToolTips(bool on) { m_lineToolTips = on; }
    int LineNumberStyle() const { return m_lineNumberStyle; }
    // 1 decimal (the margin's own numbers), 2 hexadecimal, 3 octal, 0 binary.
    void SetLineNumberStyle(int style);
    int LineNumberStart() const { return m_lineNumberStart; }
    void SetLineNumberStart(int start);
    bool LineNumbering() const { return m_lineNumbering; }
    void SetLineNumbering(bool on);
    bool DisplayLeftMargin() const { return m_leftMargin; }
    void SetDisplayLeftMargin(bool on);
    bool ColorSyntax() const { return m_colorSyntax; }
    void SetColorSyntax(bool on);
    bool CrLf() const { return m_crlf; }
    void SetCrLf(bool on);
    bool ExpandTabs() const { return m_expandTabs; }
    void SetExpandTabs(bool on);
    bool NormalizeCase() const { return m_normalizeCase; }
    // Keywords typed in a language without case sensitivity take the
    // spelling of the keyword list when the word ends.
    void SetNormalizeCase(bool on) { m_normalizeCase = on; }
    // The text shown for line `line` (from 0) in the line number margin.
    QString lineNumberText(int line) const;
    // The width of the line number margin in pixels. The width follows the
    // digits and the margin's font before the next paint; this measures it
    // now if it is still to be measured.
    int lineNumberMarginWidth();

    // The colour and font style an editor starts with (-1 and 0 for an index
    // out of range); stored settings fall back to them.
    static int defaultColor(int index);
    static int defaultFontStyle(int index);

    // Windows colour value <-> QColor (-1 gives an invalid QColor).
    static QColor toQColor(int color);
    static int fromQColor(const QColor &color);

signals:
    void Change();
    void SelChange();
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
    void MouseDown(int button, int shift, int x, int y);
    void GotFocus();
    // SetLanguage put another language in place.
    void LanguageChanged();

public:
    void undo() override;
    void redo() override;
    void cut() override;
    void paste() override;

    // The editor's own right-click menu (undo, cut, copy, ...). A host that
    // pops up menus of its own on MouseDown switches it off, so one click
    // shows one menu and every edit goes through the host's commands.
    void setBuiltInContextMenu(bool on) { m_builtInContextMenu = on; }

protected:
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Whether a command of the window (a menu item, a tool button, a key of
    // the window's own) has this key, and whether that command is enabled:
    // such a key is the command's, not the editor's.
    enum class KeyOwner { None, Enabled, Disabled };
    KeyOwner windowKeyOwner(const QKeyEvent *event) const;
    // Raises Change for an edit reported earlier, once the edit is done.
    void flushChange();
    void applyStyles();
    void applyColors();
    void applyStyleColor(int style);
    void applyMarginColors();
    void applyFonts();
    QFont fontFor(int fontStyleCode) const;
    QColor windowColor() const;
    QColor textColor() const;
    void invalidateMarginWidth();
    void applyMarginWidth();
    void applyLexerLanguage();
    void restyle();
    void updateLineNumberWidth();
    void applyDocumentSettings(EolMode eol);
    void applyKeyBindings();
    void onCharAdded(int ch);
    void onUpdateUi(int updated);
    struct SliceCopy;
    // Copies until the text is whole or `budgetNanoseconds` (-1: none) are spent.
    void copySlice(qint64 budgetNanoseconds);
    void sliceCopyEdited(qsizetype position, int modification, qsizetype length);
    void updateLineNumberTexts();
    bool customLineNumbers() const { return m_lineNumberStart != 1 || m_lineNumberStyle != 1 || !m_lineCuts.empty(); }
    void normalizeWordBefore(long position);
    void loadBytes(const QByteArray &utf8, bool noStyles);
    // A large UTF-8 file goes into the editor a block at a time, never held
    // whole beside the editor's own copy.
    enum class BlockLoad { Loaded, NotPlainUtf8, Failed };
    BlockLoad loadUtf8InBlocks(QFile &file, QString *error);
    void *createLoader(qint64 size, bool noStyles); // Scintilla's ILoader, or null
    // Puts a document made by a loader in place (the load's last steps).
    void installDocument(void *document);
    void finishLoad();
    void setLongLineView(const QByteArray &original, std::vector<LineCut> cuts = {});
    bool goToLineDialog();
    void showFindDialog(bool replace);
    long positionOf(int line, int column) const;
    // The file's own line of a display line, and the first display line of
    // one of the file's lines (the same outside the long-line view).
    int fileLineOf(long displayLine) const;
    long displayLineOf(int fileLine) const;
    // The file's line and character column of a position.
    void fileLineColumnOf(long position, int &line, int &column) const;

    CodeLexer *m_lexer = nullptr;
    QString m_language;
    std::shared_ptr<const CodeLanguage> m_languageObject;
    // The keywords of m_languageObject by their case-folded form, each with its
    // spellings in list order; made when first needed.
    std::optional<QHash<QString, QStringList>> m_keywordSpellings;
    std::array<int, EditorColorCount> m_colors{};
    std::array<int, EditorFontStyleCount> m_fontStyles{};
    QString m_fontName;
    double m_fontSize = 10;
    bool m_builtInContextMenu = true;
    bool m_selBounds = true;
    bool m_lineToolTips = true;
    int m_lineNumberStyle = 1;
    int m_lineNumberStart = 1;
    bool m_lineNumbering = true;
    bool m_leftMargin = true;
    bool m_colorSyntax = true;
    bool m_crlf = false; // new lines end as this platform's text files do
    bool m_expandTabs = false;
    bool m_normalizeCase = false;
    int m_autoIndentMode = 0;
    int m_lineNumberDigits = 0;
    bool m_marginWidthPending = false;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_plainOnly = false;
    bool m_longLineView = false;
    void *m_firstDocument = nullptr;
    QByteArray m_longLineOriginal;
    std::vector<LineCut> m_lineCuts; // in display-line order
    int m_suppressChange = 0;
    quint64 m_loads = 0;
    bool m_changePending = false;
    // The display line that last got the highlight marker (-1: none). The
    // marker moves with edits; where it is no longer there, it is looked for.
    long m_highlightLine = -1;
    bool highlightMarkerAt(long line) const;
    QPointer<FindReplaceDialog> m_findDialog;
    std::unique_ptr<SliceCopy> m_sliceCopy;
    QTimer *m_copyTimer = nullptr;
};

// The longest line of the bytes (lines end at CR, LF or CR LF).
qsizetype LongestLine(const QByteArray &bytes);
// The bytes with a line feed put after every `chunk` bytes of a line, never
// inside a UTF-8 sequence; each cut is listed in *cuts when given.
QByteArray BreakLongLines(const QByteArray &bytes, qsizetype chunk, std::vector<LineCut> *cuts = nullptr);

// Key bindings of the editor commands, one map for the whole process: every
// editor takes it when created and follows later changes. A binding is a
// key code with modifiers (Qt::Key | Qt::KeyboardModifier), as QsciCommand uses.
class EditorKeyMap : public QObject
{
    Q_OBJECT
public:
    static EditorKeyMap &instance();
    int count(int command) const;
    // The binding with that index (from 0); 0 when there is none.
    int binding(int command, int index) const;
    // Removes one binding of a command; false when there is no such binding.
    bool unregisterBinding(int command, int key);
    // The commands the map covers (command numbers of ExecuteCmd).
    QList<int> commands() const;

signals:
    void changed();

private:
    EditorKeyMap();
    QMap<int, QList<int>> m_bindings;
};

} // namespace pellor::platform
