#include "platform/editor/CodeEditor.h"

#include "platform/editor/CodeEditorPrivate.h"
#include "platform/savefile/RegularFile.h"
#include "platform/savefile/SaveFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace pellor::platform {

using namespace editor_detail;

// ---- files ----

bool CodeEditor::OpenFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!OpenRegularFileForReading(file, error))
        return false;
    if (file.size() > StreamedLoadBlockBytes) {
        switch (loadUtf8InBlocks(file, error)) {
        case BlockLoad::Loaded:
            return true;
        case BlockLoad::Failed:
            return false;
        case BlockLoad::NotPlainUtf8:
            if (!file.seek(0)) {
                if (error)
                    *error = file.errorString();
                return false;
            }
            break;
        }
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    m_encoding = DetectEncoding(bytes);
    const QByteArray utf8 = ToUtf8(bytes, m_encoding);

    // New lines take the file's first line end; a file without one keeps the
    // editor's setting.
    const auto eol = std::find_if(utf8.cbegin(), utf8.cend(), [](char c) { return c == '\n' || c == '\r'; });
    const qsizetype firstEol = eol == utf8.cend() ? -1 : qsizetype(eol - utf8.cbegin());
    if (firstEol >= 0) {
        if (utf8.at(firstEol) == '\n')
            setEolMode(EolUnix);
        else if (firstEol + 1 < utf8.size() && utf8.at(firstEol + 1) == '\n')
            setEolMode(EolWindows);
        else
            setEolMode(EolMac);
    }

    // A file too large for style storage, or with a line too long to lay out
    // quickly, is shown without colouring and without wrapping.
    const bool noStyles = utf8.size() > NoStyleBytes;
    const bool longLines = LongestLine(utf8) > EditableLineBytes;
    m_plainOnly = noStyles || longLines;
    if (m_plainOnly)
        setWrapMode(WrapNone);
    setLongLineView(QByteArray());
    std::vector<LineCut> cuts;
    loadBytes(longLines ? BreakLongLines(utf8, DisplayChunkBytes, &cuts) : utf8, noStyles);
    // Read-only belongs to the document, so it is set on the loaded one.
    setLongLineView(longLines ? utf8 : QByteArray(), std::move(cuts));
    applyLexerLanguage();
    return true;
}

void CodeEditor::setLongLineView(const QByteArray &original, std::vector<LineCut> cuts)
{
    // Laying out one line of megabytes takes seconds on every paint and every
    // edit. Such a file is shown cut into display lines and kept read-only;
    // its own bytes are what Text and SaveFile give back.
    m_longLineOriginal = original;
    m_longLineView = !original.isNull();
    m_lineCuts = std::move(cuts);
    setReadOnly(m_longLineView);
    // The number margin numbers the file's lines, leaving the display lines
    // that go on with a line blank.
    SetLineNumbering(m_lineNumbering);
}

qsizetype LongestLine(const QByteArray &bytes)
{
    // Line feeds are found with memchr; only a stretch longer than the
    // longest so far is looked at again for carriage returns.
    qsizetype longest = 0;
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    auto stretch = [&longest](const char *from, const char *to) {
        if (to - from <= longest)
            return;
        const char *s = from;
        while (s < to) {
            const auto *cr = static_cast<const char *>(std::memchr(s, '\r', size_t(to - s)));
            const char *lineEnd = cr ? cr : to;
            longest = std::max<qsizetype>(longest, lineEnd - s);
            s = cr ? cr + 1 : to;
        }
    };
    const char *from = p;
    while (from < end) {
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', size_t(end - from)));
        const char *to = lf ? lf : end;
        stretch(from, to);
        from = lf ? lf + 1 : end;
    }
    return longest;
}

QByteArray BreakLongLines(const QByteArray &bytes, qsizetype chunk, std::vector<LineCut> *cuts)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / std::max<qsizetype>(chunk, 1) + 1);
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype run = 0;
    long displayLine = 0;
    int fileLine = 0;
    qint64 column = 0; // characters since the file's line began
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (c == '\n' || c == '\r') {
            run = 0;
            column = 0;
            // CR LF ends one line.
            if (c == '\r' || i == 0 || p[i - 1] != '\r') {
                ++displayLine;
                ++fileLine;
            }
        } else if (run >= chunk && !continuation) {
            out.append('\n'); // never inside a UTF-8 sequence
            run = 0;
            ++displayLine;
            if (cuts)
                cuts->push_back({displayLine, fileLine, column});
        }
        out.append(c);
        if (c != '\n' && c != '\r') {
            ++run;
            if (!continuation)
                ++column;
        }
    }
    return out;
}

namespace {

// Whether a UTF-8 sequence that starts `back` bytes before the end of
// `data` goes on past it: how many of the last bytes begin a sequence that
// the next block finishes (0 when the block ends with a whole character).
int unfinishedTail(const char *data, qsizetype size)
{
    for (int back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(data[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

void *CodeEditor::createLoader(qint64 size, bool noStyles)
{
    long options = noStyles ? long(SC_DOCUMENTOPTION_STYLES_NONE) : long(SC_DOCUMENTOPTION_DEFAULT);
    if (size > 0x7FFFFFFF / 2)
        options |= SC_DOCUMENTOPTION_TEXT_LARGE;
    // Room beyond the text: Scintilla grows its text and style buffers when
    // an insert fills the room left, by copying both into buffers a third
    // larger. Left with one spare byte, a 50 MB file paid that copy (a few
    // hundred milliseconds) on its first typed key, and the growth stayed
    // with the document for good. Typing room in proportion to the file,
    // capped, keeps keys quick at little memory; small files get one byte,
    // as their growth costs next to nothing.
    const long room = size >= TypingRoomFromBytes ? long(std::min<qint64>(size / 64, TypingRoomBytes)) : 1L;
    return reinterpret_cast<void *>(SendScintilla(SCI_CREATELOADER, long(size) + room, options));
}

CodeEditor::BlockLoad CodeEditor::loadUtf8InBlocks(QFile &file, QString *error)
{
    // Only plain UTF-8 text with lines short enough to edit: a mark, the
    // NUL bytes of UTF-16 at the start, a byte that is no UTF-8 or a line
    // too long are left to the whole-file load, which handles them all.
    const QByteArray start = file.peek(4096);
    if (start.startsWith("\xEF\xBB\xBF") || start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")
        || start.contains('\0'))
        return BlockLoad::NotPlainUtf8;
    const qint64 size = file.size();
    const bool noStyles = size > NoStyleBytes;
    auto *loader = reinterpret_cast<ILoader *>(createLoader(size, noStyles));
    if (!loader)
        return BlockLoad::NotPlainUtf8;

    QByteArray block(StreamedLoadBlockBytes, Qt::Uninitialized);
    QByteArray unfinished; // a character cut by the end of the last block
    qint64 run = 0;        // bytes of the line that goes on into the next block
    enum { NoEnd, CarriageReturn, Found } endState = NoEnd;
    EolMode eol = eolMode();
    const auto fail = [&](BlockLoad result) {
        loader->Release();
        return result;
    };
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) {
            if (error)
                *error = file.errorString();
            return fail(BlockLoad::Failed);
        }
        if (got == 0)
            break;
        const char *data = block.constData();
        // UTF-8, whole characters at a time across the blocks.
        qsizetype from = 0;
        if (!unfinished.isEmpty()) {
            const auto lead = static_cast<unsigned char>(unfinished[0]);
            const qsizetype wanted = (lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2) - unfinished.size();
            from = std::min<qsizetype>(wanted, got);
            unfinished.append(data, from);
            if (from == wanted && !IsValidUtf8(unfinished))
                return fail(BlockLoad::NotPlainUtf8);
            if (from == wanted)
                unfinished.clear();
        }
        const qsizetype tail = unfinished.isEmpty() ? unfinishedTail(data + from, got - from) : 0;
        if (!IsValidUtf8(data + from, got - from - tail))
            return fail(BlockLoad::NotPlainUtf8);
        if (tail > 0)
            unfinished = QByteArray(data + got - tail, tail);

        // The first line end sets the end of new lines, as for a whole file.
        if (endState != Found) {
            const char *end = data + got;
            const char *p = data;
            if (endState == CarriageReturn) {
                eol = *p == '\n' ? EolWindows : EolMac;
                endState = Found;
            } else {
                const auto isEnd = [](char c) { return c == '\n' || c == '\r'; };
                const char *first = std::find_if(p, end, isEnd);
                if (first != end) {
                    if (*first == '\n') {
                        eol = EolUnix;
                        endState = Found;
                    } else if (first + 1 < end) {
                        eol = first[1] == '\n' ? EolWindows : EolMac;
                        endState = Found;
                    } else {
                        endState = CarriageReturn;
                    }
                }
            }
        }

        // No line longer than an editable one.
        const char *p = data;
        const char *end = data + got;
        while (p < end) {
            const auto *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            const char *to = lf ? lf : end;
            if (run + (to - p) > EditableLineBytes) {
                // Maybe cut by carriage returns into shorter lines.
                for (const char *s = p; s < to;) {
                    const auto *cr = static_cast<const char *>(std::memchr(s, '\r', size_t(to - s)));
                    run += (cr ? cr : to) - s;
                    if (run > EditableLineBytes)
                        return fail(BlockLoad::NotPlainUtf8);
                    if (cr)
                        run = 0;
                    s = cr ? cr + 1 : to;
                }
            } else {
                run += to - p;
            }
            if (lf)
                run = 0;
            p = lf ? lf + 1 : end;
        }

        if (loader->AddData(data, got) != SC_STATUS_OK) {
            if (error)
                *error = QStringLiteral("Not enough memory to hold the file");
            return fail(BlockLoad::Failed);
        }
    }
    if (!unfinished.isEmpty())
        return fail(BlockLoad::NotPlainUtf8);
    if (endState == CarriageReturn)
        eol = EolMac;
    void *document = loader->ConvertToDocument();
    if (!document)
        return BlockLoad::NotPlainUtf8;

    m_encoding = TextEncoding::Utf8;
    setEolMode(eol);
    m_plainOnly = noStyles;
    if (m_plainOnly)
        setWrapMode(WrapNone);
    setLongLineView(QByteArray());
    ++m_loads;
    if (m_sliceCopy) // none of the copy so far is the new text
        m_sliceCopy->head = m_sliceCopy->tail = 0;
    ++m_suppressChange;
    installDocument(document);
    setLongLineView(QByteArray());
    applyLexerLanguage();
    return BlockLoad::Loaded;
}

void CodeEditor::loadBytes(const QByteArray &utf8, bool noStyles)
{
    ++m_loads;
    if (m_sliceCopy) // none of the copy so far is the new text
        m_sliceCopy->head = m_sliceCopy->tail = 0;
    ++m_suppressChange;
    auto *loader = reinterpret_cast<ILoader *>(createLoader(utf8.size(), noStyles));
    void *document = nullptr;
    if (loader) {
        if (loader->AddData(utf8.constData(), utf8.size()) == SC_STATUS_OK)
            document = loader->ConvertToDocument();
        else
            loader->Release();
    }
    if (document) {
        installDocument(document);
        return;
    }
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, long(utf8.size()), utf8.constData());
    finishLoad();
}

void CodeEditor::installDocument(void *document)
{
    // The loader builds the document without undo history or per-insert
    // notifications; the editor then holds the only reference.
    // QScintilla's own document handle keeps pointing at the first
    // document; that one is kept alive until the editor goes.
    // Line-end mode lives in the document: the file's, set above on the
    // document being replaced, is carried over.
    const EolMode eol = eolMode();
    if (!m_firstDocument) {
        m_firstDocument = reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER));
        SendScintilla(SCI_ADDREFDOCUMENT, 0L, m_firstDocument);
    }
    SendScintilla(SCI_SETDOCPOINTER, 0L, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0L, document);
    // The loader leaves undo collection off, and with it the save point.
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    applyDocumentSettings(eol);
    finishLoad();
}

void CodeEditor::finishLoad()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0L);
    --m_suppressChange;
    updateLineNumberWidth();
}

void CodeEditor::applyDocumentSettings(EolMode eol)
{
    // Code page, line-end mode and tab settings belong to the document.
    SendScintilla(SCI_SETCODEPAGE, long(SC_CP_UTF8));
    setEolMode(eol);
    setIndentationsUseTabs(!m_expandTabs);
    setTabWidth(tabWidth());
}

bool CodeEditor::SaveFile(const QString &path, bool markSaved, QString *error)
{
    // Written from where the editor holds the text: a copy of a large
    // document would double what it takes.
    const TextPieces text = m_longLineView ? TextPieces::whole(m_longLineOriginal) : textInPlace();
    if (!WriteTextPieces(path, text, m_encoding, error))
        return false;
    if (markSaved)
        SendScintilla(SCI_SETSAVEPOINT);
    return true;
}

} // namespace pellor::platform
