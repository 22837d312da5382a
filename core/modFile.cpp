#include "core/modFile.h"

#include "core/modMain.h"
#include "platform/text/modUtils.h"

#include "platform/editor/TextEncoding.h"
#include "platform/prompt/Prompt.h"
#include "platform/savefile/SaveFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace pellor {

namespace {

// Address named in the generator tag of saved pages.
const QString &kProductWebAddress = ProductWebAddress;

// Lines of a text as this program reads them: ends at CR LF, lone CR, lone LF.
// A final line end does not start another line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

std::optional<QString> readDecoded(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return DecodeText(bytes);
}

} // namespace

std::optional<QString> CutAtNull(const QString &text)
{
    const qsizetype at = text.indexOf(QChar(u'\0'));
    if (at < 0)
        return std::nullopt;
    return text.left(at);
}

QString DecodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return platform::DecodeCp1252(bytes);
}

QString ReadTextFile(const QString &path)
{
    const std::optional<QString> text = readDecoded(path);
    if (!text)
        return QStringLiteral("");
    QString result;
    result.reserve(text->size() + 16);
    for (const QString &line : splitLines(*text))
        result += line + QStringLiteral("\r\n");
    return result;
}

QString EditingControlGeneratorTag()
{
    return QStringLiteral("<meta name=\"GENERATOR\" content=\"Microsoft DHTML Editing Control\">");
}

QString ProgramGeneratorTag()
{
    return QStringLiteral("<meta name=\"GENERATOR\" content=\"Pellor - ") + kProductWebAddress
           + QStringLiteral("\">");
}

bool WriteTextFile(const QString &path, QString &text)
{
    text.replace(EditingControlGeneratorTag(), ProgramGeneratorTag(), Qt::CaseSensitive);
    return platform::WriteWholeFile(path, text.toUtf8());
}

bool WriteTextFile(const QString &path, const QString &text)
{
    QString copy = text;
    return WriteTextFile(path, copy);
}

bool LoadComboFromFile(const QString &path, QComboBox *combo)
{
    const std::optional<QString> text = readDecoded(path);
    if (!text)
        return false;
    if (!combo)
        return true;
    combo->clear();
    for (const QString &line : splitLines(*text)) {
        const QString entry = TrimBlanks(line);
        if (!entry.isEmpty())
            combo->addItem(entry);
    }
    return true;
}

bool CreatePath(QString &path, QString *error)
{
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Part 0 of an absolute path is the empty root, never tested or made; a
    // relative path has no root, so its first part is a folder like the others.
    const QStringList parts = path.split(QLatin1Char('/'));
    QString level;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        level = i == 0 ? parts.at(0) : level + QLatin1Char('/') + parts.at(i);
        if (i == 0 && parts.size() == 1)
            break; // a path without "/" makes nothing
        if (level.isEmpty())
            continue;
        const QFileInfo info(level);
        if (info.isDir())
            continue;
        if (info.exists() || !QDir().mkdir(level)) {
            if (error)
                *error = ErrPathNotFound + QStringLiteral(": ") + level;
            return false;
        }
    }
    return true;
}

bool CreatePath(const QString &path, QString *error)
{
    QString copy = path;
    return CreatePath(copy, error);
}

std::optional<QString> GetLongPath(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

QString GetShortPath(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QStringLiteral("");
    return path;
}

QString ShowOpenDialog(const QString &title, const QString &filter)
{
    platform::FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    const QStringList chosen = platform::PromptService::instance().openFileNames(request);
    if (chosen.isEmpty() || chosen.constFirst().trimmed().isEmpty())
        return QStringLiteral("");
    return chosen.constFirst();
}

} // namespace pellor
