// Fuzz target: the lookup toolbox's tag files, through each of the readers
// that read them (properties, header, entries, Insert menu blocks).

#include "languages/LookupTagFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace pellor::languages;

namespace {
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = folder().path() + QStringLiteral("/tags.luk");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QStringList names{QStringLiteral("name"), QStringLiteral("lang"), QStringLiteral("desc"),
                            QStringLiteral("pref"), QStringLiteral("font"), QStringLiteral("sort")};
    QStringList results(names.size());
    if (!GetCommand(file, names, results) || results.size() != names.size())
        std::abort();

    LookupHeader header;
    if (!ReadLookupHeader(file, header))
        std::abort();
    QString part;
    LookupLangMatches(header.lang, QStringLiteral("HTML"), &part);

    QList<LookupItem> items;
    if (!ReadLookupEntries(file, folder().path(), items))
        std::abort();
    for (const LookupItem &item : std::as_const(items)) {
        LookupNumber(item.value);
        LookupIconPath(item.value, folder().path());
    }

    QList<LookupBlock> blocks;
    if (!ReadLookupBlocks(file, blocks))
        std::abort();
    return 0;
}
