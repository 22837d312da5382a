// Fuzz target: the list files of the assistant pane. Whatever rows a file
// gives must be written so that they read back the same, and the file
// written must come out again byte for byte.

#include "core/ListViewFile.h"

#include <cstdint>
#include <cstdlib>

using pellor::ListViewRow;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int columns = 1 + data[0] % 6; // the lists have 3, 4 and 6 columns
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QList<ListViewRow> rows = pellor::ParseListViewFile(bytes, columns);
    const QByteArray written = pellor::FormatListViewFile(rows, columns);
    const QList<ListViewRow> again = pellor::ParseListViewFile(written, columns);
    if (again != rows)
        std::abort(); // the rows written do not read back as they were
    if (pellor::FormatListViewFile(again, columns) != written)
        std::abort();
    return 0;
}
