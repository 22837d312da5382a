// A copy of the editor's text made a slice at a time from the event loop.
//
// The copy is a gap buffer of its own: a head copied from the text's start
// and a tail copied from its end, growing towards each other. An edit keeps
// whatever of both it leaves untouched (the head before it, the tail after
// it), so typing at one place costs the copy nothing but the bytes typed,
// and the copy grows towards the caret, where typing goes. The editor's
// bytes are read in place around its gap, only here on its own thread and
// only between edits.

#include "platform/editor/CodeEditor.h"
#include "platform/editor/CodeEditorPrivate.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace pellor::platform {

namespace {
// Bytes copied between two looks at the clock.
constexpr qsizetype kStep = 256 * 1024;

// Room for what is typed while the copy is made, so that the buffer need
// not be made again.
qsizetype roomFor(qsizetype length) { return length / 64 + 64 * 1024; }
} // namespace

void CodeEditor::copyTextInSlices(QByteArray storage, std::function<void(TextPieces)> done, qint64 sliceNanoseconds)
{
    cancelTextCopy();
    m_sliceCopy = std::make_unique<SliceCopy>();
    m_sliceCopy->buffer = std::move(storage);
    m_sliceCopy->done = std::move(done);
    m_sliceCopy->sliceNanoseconds = sliceNanoseconds;
    copySlice(sliceNanoseconds);
    if (!m_sliceCopy)
        return; // done at once
    if (!m_copyTimer) {
        // Zero time: a slice runs each time the event loop has nothing else
        // to do, so keys and paints go first.
        m_copyTimer = new QTimer(this);
        m_copyTimer->setInterval(0);
        connect(m_copyTimer, &QTimer::timeout, this, [this] {
            if (m_sliceCopy)
                copySlice(m_sliceCopy->sliceNanoseconds);
            if (!m_sliceCopy)
                m_copyTimer->stop();
        });
    }
    m_copyTimer->start();
}

void CodeEditor::finishTextCopy()
{
    if (m_sliceCopy)
        copySlice(-1);
}

void CodeEditor::cancelTextCopy()
{
    m_sliceCopy.reset();
    if (m_copyTimer)
        m_copyTimer->stop();
}

void CodeEditor::sliceCopyEdited(qsizetype position, int modification, qsizetype length)
{
    // Told before the edit: the length is still the old one.
    SliceCopy &copy = *m_sliceCopy;
    const qsizetype textLength = SendScintilla(SCI_GETLENGTH);
    const qsizetype keptFrom = (modification & SC_MOD_BEFOREDELETE) ? position + length : position;
    copy.head = std::min(copy.head, position);
    copy.tail = std::min(copy.tail, std::max<qsizetype>(0, textLength - keptFrom));
}

void CodeEditor::copySlice(qint64 budgetNanoseconds)
{
    SliceCopy &copy = *m_sliceCopy;
    if (m_longLineView) {
        // A read-only view of a file's own bytes: those are the text.
        const TextPieces text = TextPieces::whole(m_longLineOriginal);
        auto done = std::move(copy.done);
        m_sliceCopy.reset();
        done(text);
        return;
    }
    const qsizetype length = SendScintilla(SCI_GETLENGTH);
    // A buffer that the text outgrew, one held elsewhere (written to, it
    // would first be copied whole), or one far too large is made again.
    if (copy.buffer.size() < length || !copy.buffer.isDetached() || copy.buffer.size() > 2 * (length + roomFor(length))) {
        copy.buffer = QByteArray(length + roomFor(length), Qt::Uninitialized);
        copy.head = copy.tail = 0;
    }
    char *out = copy.buffer.data();
    const qsizetype capacity = copy.buffer.size();

    const qsizetype gap = std::clamp<qsizetype>(SendScintilla(SCI_GETGAPPOSITION), 0, length);
    const auto *before = gap > 0 ? reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, gap)) : nullptr;
    const auto *after = gap < length ? reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, gap, length - gap))
                                     : nullptr;
    // Copies the text's bytes [from, from + n) to `to`, on either side of the gap.
    const auto read = [&](char *to, qsizetype from, qsizetype n) {
        if (from < gap) {
            const qsizetype first = std::min(n, gap - from);
            std::memcpy(to, before + from, size_t(first));
            to += first;
            from += first;
            n -= first;
        }
        if (n > 0)
            std::memcpy(to, after + (from - gap), size_t(n));
    };

    const qsizetype caret = std::clamp<qsizetype>(SendScintilla(SCI_GETCURRENTPOS), 0, length);
    QElapsedTimer clock;
    clock.start();
    bool copied = false;
    for (;;) {
        if (copy.head + copy.tail >= length)
            break;
        if (copied && budgetNanoseconds >= 0 && clock.nsecsElapsed() >= budgetNanoseconds)
            return; // the next slice comes from the event loop
        copied = true;
        const qsizetype tailStart = length - copy.tail;
        const qsizetype headEnd = std::min(caret, tailStart);
        if (copy.head < headEnd) {
            const qsizetype n = std::min(kStep, headEnd - copy.head);
            read(out + copy.head, copy.head, n);
            copy.head += n;
        } else {
            const qsizetype n = std::min(kStep, tailStart - std::max(caret, copy.head));
            read(out + capacity - copy.tail - n, tailStart - n, n);
            copy.tail += n;
        }
    }
    TextPieces text{copy.buffer, copy.head, copy.tail};
    auto done = std::move(copy.done);
    m_sliceCopy.reset();
    done(std::move(text));
}

} // namespace pellor::platform
