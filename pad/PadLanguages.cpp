#include "pad/PadLanguages.h"

#include "platform/editor/LanguageRegistry.h"
#include "platform/langdef/LanguageDefinitionFile.h"
#include "platform/text/modUtils.h"

#include <QDir>

#include <algorithm>

using pellor::platform::CodeLanguage;
using pellor::platform::LanguageRegistry;

namespace pellor::pad {

QString BaseOpenFilter()
{
    return QStringLiteral(
        "Text Files|*.txt|Html Files|*.html;*.htm;*.shtml;*.htt|Style Sheets|*.css|Java Files|*.java|"
        "C/C++ Files|*.c;*.cpp;*.hpp;*.h|C# Files|*.cs|CGI/Perl Files|*.pl;*.cgi|XML Files|*.xml|"
        "Pascal Files|*.pas|Visual Basic Files|*.vb;*.bas;*.cls;*.frm;*.vbp|"
        "ASP/JSP Files|*.inc;*.asa;*.asp;*.jsp|Image Files|*.jpg;*.bmp;*.ico;*.wmf;*.cur;*.png;*.dib|"
        "Binary Files|*.exe;*.dll;*.ocx;*.com");
}

QString BaseAllFilesFilter()
{
    return QStringLiteral("All Files|*;*.*");
}

QStringList LanguageFileNames(const QString &folder)
{
    QStringList names;
    const QStringList all = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : all) {
        if (name.right(4).toLower() == QLatin1String("qvl2"))
            names << name;
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void PadLanguages::LoadLanguages(const QString &folder)
{
    LanguageRegistry::instance().unregisterAll();
    for (const QString &name : LanguageFileNames(folder))
        LoadLanguageFile(QDir(folder).filePath(name)); // a file that cannot be read is passed over
}

bool PadLanguages::LoadLanguageFile(const QString &path)
{
    languages::LanguageRegistration read;
    if (!languages::ReadLanguageRegistration(path, read))
        return false;
    if (read.name.isEmpty())
        return true; // read, but a language without a name defines nothing
    const CodeLanguage language = languages::MakeCodeLanguage(read.caseSensitive, read.style, read.lists);
    LanguageRegistry::instance().unregisterLanguage(read.name);
    AddLanguageMenu(read.name, read.breakBefore);
    LanguageRegistry::instance().registerLanguage(read.name, language);
    QString extensions = read.extensions;
    extensions.replace(QLatin1Char(' '), QLatin1Char('\n'));
    AddLanguageFileTypes(extensions, read.name);
    return true;
}

bool PadLanguages::AddLanguageMenu(const QString &name, bool breakBefore)
{
    for (const QString &caption : std::as_const(menu)) {
        if (caption.isEmpty() || caption == QLatin1String("-"))
            continue;
        if (caption.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    if (breakBefore)
        menu << QStringLiteral("-");
    menu << name;
    return true;
}

void PadLanguages::AddLanguageFileTypes(const QString &extensionList, const QString &name)
{
    if (TrimBlanks(extensionList).isEmpty())
        return;
    const QStringList pieces = extensionList.split(QLatin1Char('\n'));
    QString patterns;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = pieces[i];
        piece.remove(QLatin1Char('|'));
        const bool taken = std::any_of(extensions.cbegin(), extensions.cend(),
                                       [&piece](const ExtensionRow &row) { return row.extension == piece; });
        if (taken)
            continue; // the first language that names it keeps it
        extensions.append({piece, name});
        allFilesFilter += QStringLiteral(";*.") + piece;
        patterns += QStringLiteral("*.") + piece;
        if (i + 1 < pieces.size())
            patterns += QLatin1Char(';');
    }
    openFilter += QLatin1Char('|') + name + QStringLiteral(" Source Files|") + patterns;
}

QString PadLanguages::GetFileLang(const QString &fileExt) const
{
    const QString wanted = fileExt.toLower();
    for (const ExtensionRow &row : extensions) {
        if (row.extension.toLower() == wanted)
            return row.language;
    }
    return {};
}

} // namespace pellor::pad
