#include "platform/editor/TextPieces.h"

#include <algorithm>
#include <vector>

namespace pellor::platform {

QByteArray TextPieces::joined() const
{
    if (tail == 0)
        return head == buffer.size() ? buffer : buffer.left(head);
    if (head == 0)
        return buffer.right(tail);
    QByteArray text;
    text.reserve(size());
    text.append(headBytes()).append(tailBytes());
    return text;
}

bool WriteTextPieces(const QString &path, const TextPieces &text, TextEncoding &encoding, QString *error,
                     FileAccess access)
{
    if (encoding != TextEncoding::Utf8 && encoding != TextEncoding::Utf8Bom)
        return WriteWholeFile(path, EncodeForWrite(text.joined(), encoding), error, access);
    // Blocks of at most 64 MB, each a view into the pieces: one write call
    // of gigabytes is cut short by the kernel anyway.
    constexpr qsizetype kBlock = 64 << 20;
    std::vector<QByteArray> blocks;
    if (encoding == TextEncoding::Utf8Bom)
        blocks.push_back(EncodeForWrite(QByteArray(), encoding));
    for (const QByteArray &piece : {text.headBytes(), text.tailBytes()})
        for (qsizetype at = 0; at < piece.size(); at += kBlock)
            blocks.push_back(QByteArray::fromRawData(piece.constData() + at, std::min(kBlock, piece.size() - at)));
    size_t next = 0;
    return WriteWholeFileInBlocks(
        path, [&](QString *) { return next < blocks.size() ? blocks[next++] : QByteArray(); }, error, access);
}

} // namespace pellor::platform
