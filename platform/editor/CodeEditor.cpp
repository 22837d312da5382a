#include "platform/editor/CodeEditor.h"
#include "platform/editor/MouseArgs.h"

#include "platform/editor/CodeEditorPrivate.h"

#include "platform/editor/CodeLexer.h"
#include "platform/editor/EditorDialogs.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QToolTip>

#include <cstring>
#include <functional>

namespace pellor::platform {

using namespace editor_detail;


namespace {


// While no assistive technology is active the editor gets a plain accessible
// object: QScintilla's own one counts characters from the document's start on
// every repaint, which makes each keystroke cost time in proportion to the
// caret's offset.
QAccessibleInterface *plainEditorAccessible(const QString &, QObject *object)
{
    if (QAccessible::isActive())
        return nullptr;
    if (auto *editor = qobject_cast<QsciScintillaBase *>(object))
        return new QAccessibleWidget(editor, QAccessible::EditableText);
    return nullptr;
}

constexpr int kDefaultColors[EditorColorCount] = {
    -1, 8421504, -1, -1, 0, -1, 0, -1, 16711680, -1, 255, -1, 16711680, -1, 32768, -1,
    8388736, -1, 0, -1, 16711680, -1, 128, -1, 16711680, -1, 16777215, 8421504, -1, -1, 65535};
constexpr int kDefaultFontStyles[EditorFontStyleCount] = {0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0};

QsciCommand::Command qsciCommandOf(int command)
{
    switch (command) {
    case CmdCut: return QsciCommand::SelectionCut;
    case CmdPaste: return QsciCommand::Paste;
    case CmdCopy: return QsciCommand::SelectionCopy;
    case CmdLineCut: return QsciCommand::LineCut;
    case CmdUndo: return QsciCommand::Undo;
    case CmdRedo: return QsciCommand::Redo;
    case CmdLineDelete: return QsciCommand::LineDelete;
    case CmdSelectAll: return QsciCommand::SelectAll;
    default: return QsciCommand::Command(0);
    }
}

// Every character folded on its own, as Qt's comparison without regard to
// case folds them: words that compare equal that way share a key.
QString caseFoldedKey(const QString &word)
{
    QList<uint> ucs4 = word.toUcs4();
    for (uint &c : ucs4)
        c = QChar::toCaseFolded(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(ucs4.constData()), ucs4.size());
}


} // namespace


// ---- key map ----

EditorKeyMap::EditorKeyMap()
{
    // QScintilla's own defaults (key, then alternate key), written out: a
    // throw-away editor to read them from cost a noticeable part of a start.
    // A test holds this table to what the editor itself binds.
    const int ctrl = int(Qt::CTRL), shift = int(Qt::SHIFT), alt = int(Qt::ALT);
    m_bindings = {
        {CmdCut, {ctrl | Qt::Key_X, shift | Qt::Key_Delete}},
        {CmdPaste, {ctrl | Qt::Key_V, shift | Qt::Key_Insert}},
        {CmdCopy, {ctrl | Qt::Key_C, ctrl | Qt::Key_Insert}},
        {CmdLineCut, {ctrl | Qt::Key_L}},
        {CmdUndo, {ctrl | Qt::Key_Z, alt | Qt::Key_Backspace}},
        {CmdRedo, {ctrl | Qt::Key_Y}},
        {CmdLineDelete, {ctrl | shift | Qt::Key_L}},
        {CmdSelectAll, {ctrl | Qt::Key_A}},
    };
}

EditorKeyMap &EditorKeyMap::instance()
{
    static EditorKeyMap map;
    return map;
}

int EditorKeyMap::count(int command) const { return int(m_bindings.value(command).size()); }

int EditorKeyMap::binding(int command, int index) const { return m_bindings.value(command).value(index, 0); }

bool EditorKeyMap::unregisterBinding(int command, int key)
{
    auto it = m_bindings.find(command);
    if (it == m_bindings.end() || !it->removeOne(key))
        return false;
    emit changed();
    return true;
}

QList<int> EditorKeyMap::commands() const { return m_bindings.keys(); }

// ---- editor ----

CodeEditor::CodeEditor(QWidget *parent) : QsciScintilla(parent)
{
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        // Installed after QScintilla's own factory, so it is asked first.
        QAccessible::installFactory(plainEditorAccessible);
        factoryInstalled = true;
    }
    // Inserts and deletes are reported only before they happen: QScintilla
    // answers every after-the-fact report by counting characters from the
    // document's start. The before-reports still raise SCEN_CHANGE; Change
    // itself is raised once the edit is done (flushChange).
    SendScintilla(SCI_SETMODEVENTMASK, long(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CHANGEFOLD));
    SendScintilla(SCI_SETIDLESTYLING, long(SC_IDLESTYLING_TOVISIBLE));
    SendScintilla(SCI_SETLAYOUTCACHE, long(SC_CACHE_PAGE));
    // Each line is drawn off screen and copied into the text area: drawn
    // straight onto the window, the marks that stand for control characters
    // (a binary file's NUL bytes) spill over the margins when the text is
    // scrolled sideways.
    SendScintilla(SCI_SETBUFFEREDDRAW, 1L);
    setUtf8(true);
    setEolMode(EolUnix);
    setWrapMode(WrapNone);

    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), m_colors.begin());
    std::copy(std::begin(kDefaultFontStyles), std::end(kDefaultFontStyles), m_fontStyles.begin());
    m_fontName = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();

    // The lexer is set before any text arrives and stays: setting a lexer on
    // a loaded document styles all of it at once.
    m_lexer = new CodeLexer(this);
    setLexer(m_lexer);

    setMarginType(MarginNumbers, NumberMargin);
    setMarginType(MarginSymbols, SymbolMargin);
    SendScintilla(SCI_SETMARGINMASKN, MarginNumbers, 0L);
    SendScintilla(SCI_SETMARGINMASKN, MarginSymbols, long(1 << MarkerBookmark));
    SendScintilla(SCI_MARKERDEFINE, MarkerBookmark, long(SC_MARK_ROUNDRECT));
    SendScintilla(SCI_MARKERDEFINE, MarkerHighlight, long(SC_MARK_BACKGROUND));
    setMarginSensitivity(MarginSymbols, true);
    connect(this, &QsciScintilla::marginClicked, this,
            [this](int, int line, Qt::KeyboardModifiers) { ToggleBookmark(fileLineOf(line)); });

    applyStyles();
    SetLineNumbering(true);
    SetDisplayLeftMargin(true);
    SetSelBounds(true);

    connect(this, &QsciScintillaBase::SCEN_CHANGE, this, [this] {
        if (m_suppressChange || m_changePending)
            return;
        m_changePending = true;
        // Edits that no handler below finishes are reported from the event loop.
        QMetaObject::invokeMethod(this, &CodeEditor::flushChange, Qt::QueuedConnection);
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &CodeEditor::onUpdateUi);
    // Positions come as the low 32 bits of Scintilla's: exact for any
    // document under 4 GB, which is more than a document may hold.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int position, int modification, const char *, int length) {
        if (m_sliceCopy && (modification & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
            sliceCopyEdited(qsizetype(quint32(position)), modification, qsizetype(quint32(length)));
    });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &CodeEditor::onCharAdded);
    connect(&LanguageRegistry::instance(), &LanguageRegistry::languageChanged, this, [this](const QString &lower) {
        if (!m_language.isEmpty() && m_language.toLower() == lower)
            applyLexerLanguage();
    });
    connect(&EditorKeyMap::instance(), &EditorKeyMap::changed, this, &CodeEditor::applyKeyBindings);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this] {
        if (!m_lineToolTips)
            return;
        const long first = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
        QToolTip::showText(QCursor::pos(), QStringLiteral("Line %1").arg(lineNumberText(fileLineOf(first))), this);
    });
    applyKeyBindings();
    updateLineNumberWidth();
}

CodeEditor::~CodeEditor()
{
    cancelTextCopy();
    if (m_firstDocument)
        SendScintilla(SCI_RELEASEDOCUMENT, 0L, m_firstDocument);
}

QColor CodeEditor::toQColor(int color)
{
    if (color < 0)
        return QColor();
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int CodeEditor::fromQColor(const QColor &color)
{
    if (!color.isValid())
        return -1;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// ---- text ----

QByteArray CodeEditor::utf8Bytes() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArray(data, length);
}

namespace {

// Whether the editor's bytes from `from` to `to` hold a character that
// QString::trimmed() would keep. Read in place, around the editor's gap
// without moving it.
bool hasNonBlankText(const CodeEditor *rt, long from, long to)
{
    using Sci = QsciScintillaBase;
    const long length = rt->SendScintilla(Sci::SCI_GETLENGTH);
    to = qBound(0L, to, length);
    long gap = qBound(0L, long(rt->SendScintilla(Sci::SCI_GETGAPPOSITION)), length);
    auto *before = reinterpret_cast<const char *>(rt->SendScintilla(Sci::SCI_GETRANGEPOINTER, 0UL, gap));
    const auto *after = reinterpret_cast<const char *>(rt->SendScintilla(Sci::SCI_GETRANGEPOINTER, gap, length - gap));
    if ((gap > 0 && !before) || (length - gap > 0 && !after)) {
        before = reinterpret_cast<const char *>(rt->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
        gap = length;
    }
    const auto byteAt = [&](long i) { return i < gap ? before[i] : after[i - gap]; };
    for (long i = qMax(0L, from); i < to;) {
        const auto lead = static_cast<unsigned char>(byteAt(i));
        if (lead < 0x80) {
            if (!QChar::isSpace(char32_t(lead)))
                return true;
            ++i;
            continue;
        }
        // A sequence decodes as it would in the whole text; a broken one
        // gives a replacement character, which is no white space.
        char sequence[4];
        const long wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        long n = 0;
        for (; n < wanted && i + n < to; ++n)
            sequence[n] = byteAt(i + n);
        const QString decoded = QString::fromUtf8(sequence, n);
        if (decoded.size() != 1 || !decoded.at(0).isSpace())
            return true;
        i += n;
    }
    return false;
}

} // namespace

TextPieces CodeEditor::textInPlace() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length == 0)
        return {};
    const long gap = qBound(0L, long(SendScintilla(SCI_GETGAPPOSITION)), length);
    const auto *before = gap > 0 ? reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, gap)) : nullptr;
    const auto *after = gap < length ? reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, gap, length - gap))
                                     : nullptr;
    if ((gap > 0 && !before) || (gap < length && !after))
        return TextPieces::whole(utf8Bytes());
    if (!before)
        return {QByteArray::fromRawData(after, length), 0, length};
    if (!after)
        return {QByteArray::fromRawData(before, length), length, 0};
    if (after < before + gap)
        return TextPieces::whole(utf8Bytes());
    // One buffer from the start of the text to the end of the part after
    // the gap: the gap lies between the two pieces.
    return {QByteArray::fromRawData(before, qsizetype(after - before) + (length - gap)), gap, length - gap};
}

bool CodeEditor::selectionHasNonBlank() const
{
    return hasNonBlankText(this, SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND));
}

bool CodeEditor::hasNonBlank() const { return hasNonBlankText(this, 0, SendScintilla(SCI_GETLENGTH)); }

QString CodeEditor::Text() const
{
    return QString::fromUtf8(m_longLineView ? m_longLineOriginal : utf8Bytes());
}

void CodeEditor::SetText(const QString &text)
{
    setLongLineView(QByteArray());
    const QByteArray bytes = text.toUtf8();
    ++m_suppressChange;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, long(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    --m_suppressChange;
    SendScintilla(SCI_GOTOPOS, 0L);
    updateLineNumberWidth();
}

QString CodeEditor::crlfText() const
{
    const QString text = Text();
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void CodeEditor::setCrlfText(const QString &text)
{
    if (text == crlfText())
        return;
    const QLatin1String own = eolMode() == EolUnix ? QLatin1String("\n")
                              : eolMode() == EolMac ? QLatin1String("\r")
                                                    : QLatin1String("\r\n");
    SetText(QString(text).replace(QStringLiteral("\r\n"), own));
}

QString CodeEditor::SelText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const auto *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    return QString::fromUtf8(data, end - start);
}

void CodeEditor::SetSelText(const QString &text)
{
    const ChangeScope scope([this] { flushChange(); });
    const QByteArray bytes = text.toUtf8();
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, long(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, start + long(bytes.size()));
}

int CodeEditor::LineCount() const { return int(SendScintilla(SCI_GETLINECOUNT) - long(m_lineCuts.size())); }

int CodeEditor::fileLineOf(long displayLine) const
{
    // Every cut up to the display line takes one from its number.
    const auto after = std::upper_bound(m_lineCuts.begin(), m_lineCuts.end(), displayLine,
                                        [](long line, const LineCut &cut) { return line < cut.displayLine; });
    return int(displayLine - long(after - m_lineCuts.begin()));
}

long CodeEditor::displayLineOf(int fileLine) const
{
    // Every cut in an earlier line of the file adds one display line.
    const auto first = std::lower_bound(m_lineCuts.begin(), m_lineCuts.end(), fileLine,
                                        [](const LineCut &cut, int line) { return cut.fileLine < line; });
    return fileLine + long(first - m_lineCuts.begin());
}

void CodeEditor::fileLineColumnOf(long position, int &line, int &column) const
{
    const long display = SendScintilla(SCI_LINEFROMPOSITION, position);
    const auto after = std::upper_bound(m_lineCuts.begin(), m_lineCuts.end(), display,
                                        [](long l, const LineCut &cut) { return l < cut.displayLine; });
    line = int(display - long(after - m_lineCuts.begin()));
    // A display line that goes on with a line starts at its cut's column.
    const qint64 start = (after != m_lineCuts.begin() && (after - 1)->displayLine == display) ? (after - 1)->column : 0;
    column = int(start + SendScintilla(SCI_COUNTCHARACTERS, SendScintilla(SCI_POSITIONFROMLINE, display), position));
}

// ---- language ----

bool CodeEditor::SetLanguage(const QString &name)
{
    std::shared_ptr<const CodeLanguage> object;
    if (!name.isEmpty()) {
        object = LanguageRegistry::instance().language(name);
        if (!object)
            return false;
    }
    const bool changed = m_language != name;
    m_language = name;
    applyLexerLanguage();
    if (changed)
        emit LanguageChanged();
    return true;
}

void CodeEditor::applyLexerLanguage()
{
    auto object = m_language.isEmpty() ? nullptr : LanguageRegistry::instance().language(m_language);
    if (object != m_languageObject) {
        m_languageObject = std::move(object);
        m_keywordSpellings.reset();
    }
    auto compiled = (m_colorSyntax && !m_plainOnly && !m_language.isEmpty())
        ? LanguageRegistry::instance().compiled(m_language)
        : nullptr;
    if (compiled == m_lexer->compiledLanguage())
        return;
    m_lexer->setLanguage(std::move(compiled));
    restyle();
}

void CodeEditor::restyle()
{
    // Everything after position 0 counts as unstyled again; what is shown is
    // styled on the next paint and the rest only when it is shown.
    SendScintilla(SCI_STARTSTYLING, 0L, 0L);
    viewport()->update();
}

int CodeEditor::styleAt(int position)
{
    if (SendScintilla(SCI_GETENDSTYLED) <= position)
        SendScintilla(SCI_COLOURISE, long(SendScintilla(SCI_GETENDSTYLED)), long(position + 1));
    return int(SendScintilla(SCI_GETSTYLEAT, long(position)));
}

// ---- selection and caret ----

long CodeEditor::positionOf(int line, int column) const
{
    line = std::clamp(line, 0, LineCount() - 1);
    long display = displayLineOf(line);
    if (!m_lineCuts.empty()) {
        // The display line of the file's line that holds the column.
        const auto first = std::lower_bound(m_lineCuts.begin(), m_lineCuts.end(), line,
                                            [](const LineCut &cut, int l) { return cut.fileLine < l; });
        auto last = first;
        while (last != m_lineCuts.end() && last->fileLine == line && last->column <= column)
            ++last;
        if (last != first) {
            display = (last - 1)->displayLine;
            column -= int((last - 1)->column);
        }
    }
    const long start = SendScintilla(SCI_POSITIONFROMLINE, display);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, display);
    // Columns count characters, not bytes.
    long pos = SendScintilla(SCI_POSITIONRELATIVE, start, long(std::max(column, 0)));
    if (pos == 0 && column > 0)
        pos = end;
    return std::min(pos, end);
}

EditorRange CodeEditor::GetSel(bool normalized) const
{
    long anchor = SendScintilla(SCI_GETANCHOR);
    long caret = SendScintilla(SCI_GETCURRENTPOS);
    if (normalized && anchor > caret)
        std::swap(anchor, caret);
    EditorRange range;
    fileLineColumnOf(anchor, range.startLine, range.startColumn);
    fileLineColumnOf(caret, range.endLine, range.endColumn);
    return range;
}

void CodeEditor::SetSel(const EditorRange &range)
{
    SendScintilla(SCI_SETSEL, positionOf(range.startLine, range.startColumn), positionOf(range.endLine, range.endColumn));
}

void CodeEditor::SetCaretPos(int line, int column)
{
    SendScintilla(SCI_GOTOPOS, positionOf(line, column));
}

int CodeEditor::CaretLine() const { return fileLineOf(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))); }

int CodeEditor::CaretColumn() const
{
    int line = 0, column = 0;
    fileLineColumnOf(SendScintilla(SCI_GETCURRENTPOS), line, column);
    return column;
}

bool CodeEditor::highlightMarkerAt(long line) const
{
    return line >= 0 && (SendScintilla(SCI_MARKERGET, line) & (1L << MarkerHighlight));
}

int CodeEditor::HighlightedLine() const
{
    // Looking through every line's markers costs in proportion to the
    // document: where the marker was put is looked at first.
    const long line = highlightMarkerAt(m_highlightLine) ? m_highlightLine
                                                         : SendScintilla(SCI_MARKERNEXT, 0L, long(1 << MarkerHighlight));
    return line < 0 ? -1 : fileLineOf(line);
}

void CodeEditor::SetHighlightedLine(int line)
{
    // Called at every caret move: it touches the line that has the marker
    // and the line that gets it, never every line of the document.
    const long wanted = line >= 0 && line < LineCount() ? long(displayLineOf(line)) : -1L;
    const bool markedThere = highlightMarkerAt(m_highlightLine);
    if (markedThere && m_highlightLine == wanted)
        return;
    if (markedThere)
        SendScintilla(SCI_MARKERDELETE, m_highlightLine, long(MarkerHighlight));
    else if (m_highlightLine >= 0 || wanted >= 0)
        SendScintilla(SCI_MARKERDELETEALL, long(MarkerHighlight)); // an edit moved it, or a new text came
    m_highlightLine = -1;
    if (wanted >= 0 && SendScintilla(SCI_MARKERADD, wanted, long(MarkerHighlight)) >= 0)
        m_highlightLine = wanted;
}

bool CodeEditor::DisplayWhitespace() const { return whitespaceVisibility() != WsInvisible; }

void CodeEditor::SetDisplayWhitespace(bool show) { setWhitespaceVisibility(show ? WsVisible : WsInvisible); }

void CodeEditor::SetAutoIndentMode(int mode)
{
    m_autoIndentMode = std::clamp(mode, 0, 2);
    setAutoIndent(m_autoIndentMode != 0);
}

void CodeEditor::onCharAdded(int ch)
{
    if (m_normalizeCase && !(ch >= 0x80 || QChar(ch).isLetterOrNumber() || ch == '_')) {
        const long pos = SendScintilla(SCI_GETCURRENTPOS);
        const long before = SendScintilla(SCI_POSITIONBEFORE, pos);
        normalizeWordBefore(before);
    }
    if (ch != '\n' && ch != '\r')
        return;
    if (ch == '\r' && SendScintilla(SCI_GETEOLMODE) == SC_EOL_CRLF)
        return; // the LF that follows does the work
    if (m_autoIndentMode != 1 || !m_languageObject)
        return;
    // Language indentation: one more level after a line that ends with a
    // scope-opening keyword.
    const int line = CaretLine();
    if (line == 0)
        return;
    const QString previous = text(line - 1).trimmed();
    const Qt::CaseSensitivity cs = m_languageObject->caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    bool opens = false;
    for (const QString &mark : m_languageObject->lists[ListScopeOpen].split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (previous.endsWith(mark, cs)) {
            const qsizetype before = previous.size() - mark.size() - 1;
            const bool wordMark = mark.front().isLetterOrNumber();
            if (!wordMark || before < 0 || !previous.at(before).isLetterOrNumber()) {
                opens = true;
                break;
            }
        }
    }
    if (!opens)
        return;
    const int indent = indentation(line - 1) + indentationWidth();
    setIndentation(line, indent);
    SendScintilla(SCI_GOTOPOS, SendScintilla(SCI_GETLINEINDENTPOSITION, long(line)));
}

void CodeEditor::onUpdateUi(int updated)
{
    if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT))
        emit SelChange();
    if (customLineNumbers() && (updated & (SC_UPDATE_CONTENT | SC_UPDATE_V_SCROLL)))
        updateLineNumberTexts();
}

QString CodeEditor::lineNumberText(int line) const
{
    const qint64 number = qint64(line) + m_lineNumberStart;
    const int base = m_lineNumberStyle == 2 ? 16 : m_lineNumberStyle == 3 ? 8 : m_lineNumberStyle == 0 ? 2 : 10;
    const QString digits = QString::number(number < 0 ? -number : number, base).toUpper();
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

void CodeEditor::updateLineNumberTexts()
{
    // Only the lines on the screen get their text: the cost stays the same
    // whatever the document's length.
    const long first = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const long count = SendScintilla(SCI_LINESONSCREEN) + 2;
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    for (long line = first; line < std::min(lines, first + count); ++line) {
        // A display line that goes on with the line above gets no number.
        const bool cut = std::binary_search(m_lineCuts.begin(), m_lineCuts.end(), LineCut{line},
                                            [](const LineCut &a, const LineCut &b) { return a.displayLine < b.displayLine; });
        const QByteArray text = cut ? QByteArray() : lineNumberText(fileLineOf(line)).toLatin1();
        SendScintilla(SCI_MARGINSETTEXT, line, text.constData());
        SendScintilla(SCI_MARGINSETSTYLE, line, long(STYLE_LINENUMBER));
    }
}

void CodeEditor::SetLineNumberStyle(int style)
{
    m_lineNumberStyle = style;
    SetLineNumbering(m_lineNumbering);
}

void CodeEditor::SetLineNumberStart(int start)
{
    m_lineNumberStart = start;
    SetLineNumbering(m_lineNumbering);
}

void CodeEditor::normalizeWordBefore(long position)
{
    if (!m_languageObject || m_languageObject->caseSensitive)
        return;
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, position, 1L);
    if (start >= position)
        return;
    const auto *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, position - start));
    const QString word = QString::fromUtf8(data, position - start);
    if (!m_keywordSpellings) {
        // Made once per language: splitting the keyword list at every word end
        // costs time in proportion to the list.
        m_keywordSpellings.emplace();
        for (const QString &keyword : m_languageObject->lists[ListKeywords].split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            (*m_keywordSpellings)[caseFoldedKey(keyword)].append(keyword);
    }
    const auto spellings = m_keywordSpellings->constFind(caseFoldedKey(word));
    if (spellings == m_keywordSpellings->constEnd())
        return;
    for (const QString &keyword : *spellings) {
        if (keyword.compare(word, Qt::CaseInsensitive) != 0 || keyword == word)
            continue;
        const QByteArray bytes = keyword.toUtf8();
        if (bytes.size() != position - start)
            return; // a spelling of another length would move the caret
        SendScintilla(SCI_SETTARGETSTART, start);
        SendScintilla(SCI_SETTARGETEND, position);
        SendScintilla(SCI_REPLACETARGET, long(bytes.size()), bytes.constData());
        return;
    }
}

// ---- colours, fonts, options ----

int CodeEditor::defaultColor(int index)
{
    return (index >= 0 && index < EditorColorCount) ? kDefaultColors[index] : -1;
}

int CodeEditor::defaultFontStyle(int index)
{
    return (index >= 0 && index < EditorFontStyleCount) ? kDefaultFontStyles[index] : 0;
}

int CodeEditor::GetColor(int index) const { return (index >= 0 && index < EditorColorCount) ? m_colors[index] : -1; }

void CodeEditor::SetColor(int index, int color)
{
    if (index < 0 || index >= EditorColorCount)
        return;
    m_colors[index] = color < 0 ? -1 : (color & 0xFFFFFF);
    // Stored settings put every colour one by one: each puts only what it
    // colours. The window and text colours stand in for every colour left
    // unset, so they repaint all.
    if (index == ColorWindow || index == ColorText || index == ColorTextBk)
        applyColors();
    else if (index >= ColorNumber && index < ColorNumber + 2 * (CodeStyleCount - 1))
        applyStyleColor((index - ColorText) / 2);
    else
        applyMarginColors();
}

int CodeEditor::GetFontStyle(int index) const
{
    return (index >= 0 && index < EditorFontStyleCount) ? m_fontStyles[index] : 0;
}

void CodeEditor::SetFontStyle(int index, int style)
{
    if (index < 0 || index >= EditorFontStyleCount)
        return;
    m_fontStyles[index] = style;
    if (index < CodeStyleCount) {
        m_lexer->setFont(fontFor(style), index);
    } else {
        setMarginsFont(fontFor(style));
        invalidateMarginWidth();
    }
}

void CodeEditor::SetFontName(const QString &name)
{
    if (name.isEmpty())
        return;
    m_fontName = name;
    applyFonts();
}

void CodeEditor::SetFontSize(double points)
{
    if (!(points > 0) || points > 1638)
        return;
    m_fontSize = points;
    applyFonts();
}

QFont CodeEditor::fontFor(int code) const
{
    QFont font(m_fontName);
    font.setPointSizeF(m_fontSize);
    font.setBold(code & FontBold);
    font.setItalic(code & FontItalic);
    font.setUnderline(code & FontUnderline);
    return font;
}

QColor CodeEditor::windowColor() const
{
    const QColor window = toQColor(m_colors[ColorWindow]);
    return window.isValid() ? window : QColor(Qt::white);
}

QColor CodeEditor::textColor() const
{
    const QColor text = toQColor(m_colors[ColorText]);
    return text.isValid() ? text : QColor(Qt::black);
}

void CodeEditor::applyStyles()
{
    applyColors();
    applyFonts();
}

void CodeEditor::applyColors()
{
    const QColor window = windowColor();
    const QColor textFg = textColor();
    m_lexer->setDefaultColor(textFg);
    m_lexer->setDefaultPaper(window);
    SendScintilla(SCI_STYLESETFORE, long(STYLE_DEFAULT), long(fromQColor(textFg)));
    SendScintilla(SCI_STYLESETBACK, long(STYLE_DEFAULT), long(fromQColor(window)));
    for (int s = 0; s < CodeStyleCount; ++s)
        applyStyleColor(s);
    setCaretForegroundColor(textFg);
    applyMarginColors();
}

void CodeEditor::applyStyleColor(int style)
{
    // A colour of -1 falls back to the text colour (foreground) or the
    // window colour (background).
    const QColor fg = toQColor(m_colors[ColorText + 2 * style]);
    const QColor bg = toQColor(m_colors[ColorTextBk + 2 * style]);
    m_lexer->setColor(fg.isValid() ? fg : textColor(), style);
    m_lexer->setPaper(bg.isValid() ? bg : windowColor(), style);
}

void CodeEditor::applyMarginColors()
{
    const QColor numberFg = toQColor(m_colors[ColorLineNumber]);
    const QColor numberBg = toQColor(m_colors[ColorLineNumberBk]);
    setMarginsForegroundColor(numberFg.isValid() ? numberFg : textColor());
    setMarginsBackgroundColor(numberBg.isValid() ? numberBg : QColor(Qt::lightGray));
    if (m_colors[ColorLeftMargin] >= 0) {
        SendScintilla(SCI_SETMARGINTYPEN, MarginSymbols, long(SC_MARGIN_COLOUR));
        SendScintilla(SCI_SETMARGINBACKN, MarginSymbols, long(m_colors[ColorLeftMargin]));
    } else {
        SendScintilla(SCI_SETMARGINTYPEN, MarginSymbols, long(SC_MARGIN_SYMBOL));
    }
    SendScintilla(SCI_MARKERSETFORE, MarkerBookmark, long(m_colors[ColorBookmark] >= 0 ? m_colors[ColorBookmark] : 0x800000));
    SendScintilla(SCI_MARKERSETBACK, MarkerBookmark, long(m_colors[ColorBookmarkBk] >= 0 ? m_colors[ColorBookmarkBk] : 0xFF8080));
    SendScintilla(SCI_MARKERSETBACK, MarkerHighlight, long(m_colors[ColorHighlight] >= 0 ? m_colors[ColorHighlight] : 0x80FFFF));
}

void CodeEditor::applyFonts()
{
    m_lexer->setDefaultFont(fontFor(FontNormal));
    for (int s = 0; s < CodeStyleCount; ++s)
        m_lexer->setFont(fontFor(m_fontStyles[s]), s);
    setMarginsFont(fontFor(m_fontStyles[11]));
    invalidateMarginWidth();
}

void CodeEditor::invalidateMarginWidth()
{
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
}

void CodeEditor::updateLineNumberWidth()
{
    if (!m_lineNumbering) {
        setMarginWidth(MarginNumbers, 0);
        m_lineNumberDigits = 0;
        m_marginWidthPending = false;
        return;
    }
    const int digits = std::max({3, int(QString::number(LineCount()).size()), int(lineNumberText(LineCount()).size())});
    if (customLineNumbers())
        updateLineNumberTexts();
    if (digits == m_lineNumberDigits)
        return;
    m_lineNumberDigits = digits;
    // Measuring the digits makes Scintilla realise every style's font, which
    // costs far more than all the rest of a style change: the width is
    // measured once, before the next paint, however many settings change.
    if (m_marginWidthPending)
        return;
    m_marginWidthPending = true;
    QMetaObject::invokeMethod(this, &CodeEditor::applyMarginWidth, Qt::QueuedConnection);
}

void CodeEditor::applyMarginWidth()
{
    if (!m_marginWidthPending)
        return;
    m_marginWidthPending = false;
    if (m_lineNumbering && m_lineNumberDigits > 0)
        setMarginWidth(MarginNumbers, QString(m_lineNumberDigits + 1, QLatin1Char('9')));
}

int CodeEditor::lineNumberMarginWidth()
{
    applyMarginWidth();
    return int(SendScintilla(SCI_GETMARGINWIDTHN, long(MarginNumbers)));
}

void CodeEditor::paintEvent(QPaintEvent *event)
{
    applyMarginWidth();
    QsciScintilla::paintEvent(event);
}

void CodeEditor::SetSelBounds(bool on)
{
    m_selBounds = on;
    // Unbounded selections may reach past the ends of lines.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, on ? 0L : long(SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE));
}

void CodeEditor::SetLineNumbering(bool on)
{
    m_lineNumbering = on;
    // Setting a margin's type makes Scintilla measure every style again, even
    // for the type it already has.
    const MarginType numberType = customLineNumbers() ? TextMarginRightJustified : NumberMargin;
    if (marginType(MarginNumbers) != numberType)
        setMarginType(MarginNumbers, numberType);
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
}

void CodeEditor::SetDisplayLeftMargin(bool on)
{
    m_leftMargin = on;
    setMarginWidth(MarginSymbols, on ? 16 : 0);
}

void CodeEditor::SetColorSyntax(bool on)
{
    m_colorSyntax = on;
    applyLexerLanguage();
}

void CodeEditor::SetCrLf(bool on)
{
    m_crlf = on;
    setEolMode(on ? EolWindows : EolUnix);
}

void CodeEditor::SetExpandTabs(bool on)
{
    m_expandTabs = on;
    setIndentationsUseTabs(!on);
}

void CodeEditor::applyKeyBindings()
{
    const EditorKeyMap &map = EditorKeyMap::instance();
    for (int command : map.commands()) {
        QsciCommand *c = standardCommands()->find(qsciCommandOf(command));
        if (!c)
            continue;
        c->setKey(map.binding(command, 0));
        c->setAlternateKey(map.binding(command, 1));
    }
}

// ---- events ----

void CodeEditor::flushChange()
{
    if (!m_changePending)
        return;
    m_changePending = false;
    updateLineNumberWidth();
    emit Change();
}

void CodeEditor::undo()
{
    QsciScintilla::undo();
    flushChange();
}

void CodeEditor::redo()
{
    QsciScintilla::redo();
    flushChange();
}

void CodeEditor::cut()
{
    QsciScintilla::cut();
    flushChange();
}

void CodeEditor::paste()
{
    QsciScintilla::paste();
    flushChange();
}

CodeEditor::KeyOwner CodeEditor::windowKeyOwner(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int code = event->key();
    // Typed text is the editor's; a command key is Ctrl/Alt with any key, or
    // a key that types nothing (Del, Ins, F3, ...).
    const bool commandKey = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || code >= Qt::Key_Escape;
    if (!commandKey || code == 0 || code == Qt::Key_unknown || (code >= Qt::Key_Shift && code <= Qt::Key_ScrollLock))
        return KeyOwner::None;
    const QKeySequence key(QKeyCombination(modifiers, Qt::Key(code)));
    // A key acts where its command's context reaches: the whole window, or
    // the widget it belongs to and (for some) what that widget holds.
    auto reaches = [this](Qt::ShortcutContext context, const QList<QObject *> &owners) {
        if (context == Qt::WindowShortcut || context == Qt::ApplicationShortcut)
            return true;
        for (QObject *owner : owners) {
            auto *widget = qobject_cast<QWidget *>(owner);
            if (widget == this || (context == Qt::WidgetWithChildrenShortcut && widget && widget->isAncestorOf(this)))
                return true;
        }
        return false;
    };
    KeyOwner owner = KeyOwner::None;
    QWidget *top = window();
    for (const QAction *action : top->findChildren<QAction *>()) {
        if (action->isVisible() && action->shortcuts().contains(key)
            && reaches(action->shortcutContext(), action->associatedObjects())) {
            if (action->isEnabled())
                return KeyOwner::Enabled;
            owner = KeyOwner::Disabled;
        }
    }
    for (const QShortcut *shortcut : top->findChildren<QShortcut *>()) {
        if (shortcut->keys().contains(key) && reaches(shortcut->context(), {shortcut->parent()})) {
            if (shortcut->isEnabled())
                return KeyOwner::Enabled;
            owner = KeyOwner::Disabled;
        }
    }
    return owner;
}

bool CodeEditor::event(QEvent *event)
{
    // The editor's own key map claims every key it binds (Ctrl+T swaps two
    // lines, Ctrl+D doubles one, ...); a key that a command of the window
    // has is left to that command.
    if (event->type() == QEvent::ShortcutOverride
        && windowKeyOwner(static_cast<QKeyEvent *>(event)) == KeyOwner::Enabled) {
        event->ignore();
        return true;
    }
    return QsciScintilla::event(event);
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    // A Ctrl or Alt key of a command reaches the editor only while the
    // command is disabled: it then does nothing, as the command would.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && windowKeyOwner(event) != KeyOwner::None) {
        event->ignore();
        return;
    }
    QsciScintilla::keyPressEvent(event);
    flushChange();
}

void CodeEditor::inputMethodEvent(QInputMethodEvent *event)
{
    QsciScintilla::inputMethodEvent(event);
    flushChange();
}

void CodeEditor::dropEvent(QDropEvent *event)
{
    QsciScintilla::dropEvent(event);
    flushChange();
}

void CodeEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QsciScintilla::mouseReleaseEvent(event);
    flushChange();
}

void CodeEditor::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_builtInContextMenu)
        QsciScintilla::contextMenuEvent(event);
    else
        event->accept(); // the host shows its own menu from MouseDown
}

void CodeEditor::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit MouseDown(mouseButtonCode(event->button()), shiftCode(event->modifiers()), p.x(), p.y());
    QsciScintilla::mousePressEvent(event);
}

void CodeEditor::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    emit GotFocus();
}

} // namespace pellor::platform
