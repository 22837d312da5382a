#include "platform/langdef/DefinitionText.h"

#include "platform/text/modUtils.h"

#include "platform/editor/TextEncoding.h"

#include <QFile>

namespace pellor::languages {

QString DecodeDataText(const QByteArray &bytes)
{
    return platform::DecodeText(bytes);
}

QStringList SplitDataLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool ReadDataLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = SplitDataLines(platform::DecodeText(file.readAll()));
    return true;
}

void SplitKeyValueLine(const QString &line, QString &key, QString &value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
        key = line;
        value.clear();
        return;
    }
    key = TrimBlanks(line.left(eq));
    value = TrimBlanks(line.mid(eq + 1));
}

bool IsSkippedLine(const QString &line)
{
    const QString t = TrimBlanks(line);
    return t.isEmpty() || t.startsWith(QLatin1String("//"));
}

} // namespace pellor::languages
