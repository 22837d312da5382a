// Fuzz target: the binary editor's search and go-to lines. The bytes a search
// looks for are found where a plain scan of the file (with the user's edits)
// finds them, with and without case; a go-to names a position in the file or
// none.

#include "Code/Hexedit/BinInput.h"
#include "Code/Hexedit/FileBuffer.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace veltobin;

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The first position >= from where the pattern stands, 0 for none.
qint64 plainFind(const QByteArray &hay, const QByteArray &pattern, qint64 from, const unsigned char *fold)
{
    for (qint64 p = std::max<qint64>(from, 1); p + pattern.size() - 1 <= hay.size(); ++p) {
        bool match = true;
        for (qint64 i = 0; i < pattern.size() && match; ++i) {
            unsigned char b = static_cast<unsigned char>(hay[p - 1 + i]);
            if (fold)
                b = fold[b];
            match = b == static_cast<unsigned char>(pattern[i]);
        }
        if (match)
            return p;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // flags, length of the typed line, the typed line (UTF-8), the file.
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const size_t typedLength = std::min<size_t>(data[1], size - 2);
    const QString typed = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(typedLength));
    QByteArray content(reinterpret_cast<const char *>(data + 2 + typedLength), qsizetype(size - 2 - typedLength));

    const bool matchCase = flags & 1;
    const bool hex = flags & 2;
    const QByteArray pattern = hex ? HexSearchPattern(typed) : TextSearchPattern(typed, matchCase);
    const unsigned char *fold = !hex && !matchCase ? UpperFold().data() : nullptr;

    const std::optional<qint64> position = GoToPosition(typed, content.size());
    if (position && (*position < 0 || *position > content.size()))
        std::abort();

    if (content.isEmpty())
        return 0;
    const QString path = folder().path() + QStringLiteral("/file.bin");
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(content);
    }
    FileBuffer buffer;
    if (!buffer.load(path).isEmpty())
        std::abort();
    // A few bytes overwritten, as the user types them.
    for (int i = 0; i < (flags >> 2) % 4 && i + 1 < pattern.size(); ++i) {
        const qint64 at = 1 + qint64(static_cast<unsigned char>(pattern[i])) % content.size();
        buffer.set(at, static_cast<unsigned char>(pattern[i + 1]));
        content[at - 1] = pattern[i + 1];
    }
    if (buffer.bytes(1, buffer.size()) != content)
        std::abort();
    if (pattern.isEmpty())
        return 0;

    // Every hit in turn, as "Find Next" goes on from the last one; a small
    // budget makes the search stop and go on as it does while the window draws.
    const qint64 budget = flags & 0x40 ? 1 : qint64(1) << 30;
    qint64 last = 0;
    for (int hits = 0; hits < 64; ++hits) {
        qint64 from = last + 1, found = -1;
        for (int turns = 0; found < 0 && turns < 1 << 20; ++turns)
            found = buffer.find(pattern, from, budget, fold);
        if (found != plainFind(content, pattern, last + 1, fold))
            std::abort();
        if (found == 0)
            break;
        last = found;
    }
    return 0;
}
