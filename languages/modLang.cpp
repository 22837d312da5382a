#include "languages/modLang.h"

#include "languages/ExtensionMap.h"
#include "platform/editor/LanguageRegistry.h"
#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace pellor::languages {

namespace {

QList<LanguageMenuItem> initialMenu()
{
    return {{QStringLiteral("Normal Text"), QString()}, {QStringLiteral("-"), QString()}};
}

} // namespace

QList<LanguageMenuItem> &LanguageMenu()
{
    static QList<LanguageMenuItem> menu = initialMenu();
    return menu;
}

LanguageEvents &LanguageEvents::instance()
{
    static LanguageEvents events;
    return events;
}

void RemoveAllLanguages()
{
    platform::LanguageRegistry::instance().unregisterAll();
}

void RemoveLanguage(const QString &name)
{
    platform::LanguageRegistry::instance().unregisterLanguage(name);
}

void LoadLanguages()
{
    LoadLanguages(platform::AppPaths::languageFolder());
}

void LoadLanguages(const QString &folder)
{
    lstSub().clear();
    AddLanguageFileTypes(QString(), QString(), true);
    InitLanguageProperties();
    RemoveAllLanguages();
    LanguageMenu() = initialMenu();

    QStringList names;
    const QDir dir(folder);
    // Normal files only (hidden ones and folders are left out); the name must
    // end in "qvl2", a point before it is not required.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (info.fileName().toLower().endsWith(QLatin1String("qvl2")))
            names << info.fileName();
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString &name : std::as_const(names))
        LoadLanguageFile(dir.filePath(name)); // a file that cannot be read is passed over

    emit LanguageEvents::instance().languagesLoaded();
}

bool LoadLanguageFile(const QString &path)
{
    LanguageRegistration reg;
    if (!ReadLanguageRegistration(path, reg))
        return false;
    DefineLanguage(reg.name, reg.caseSensitive, reg.style, reg.lists, reg.extensions, reg.breakBefore,
                   QFileInfo(path).fileName());
    return true;
}

void DefineLanguage(const QString &name, bool caseSensitive, int style,
                    const std::array<QString, LanguagePropertyCount> &properties, const QString &extensions,
                    bool breakBefore, const QString &fileName)
{
    if (name.isEmpty())
        return;
    const platform::CodeLanguage language = MakeCodeLanguage(caseSensitive, style, properties);
    RemoveLanguage(name);
    AddLanguageMenu(name, fileName, breakBefore);
    platform::LanguageRegistry::instance().registerLanguage(name, language);
    AddLanguageFileTypes(extensions, name, false);
}

bool AddLanguageMenu(const QString &caption, const QString &tag, bool breakBefore)
{
    if (breakBefore)
        LanguageMenu().append({QStringLiteral("-"), QString()});
    LanguageMenu().append({caption, tag});
    return true;
}

bool LanguageExists(const QString &name)
{
    const QList<LanguageMenuItem> &menu = LanguageMenu();
    for (int i = 1; i < menu.size(); ++i) {
        const QString &caption = menu[i].caption;
        if (caption.isEmpty() || caption == QLatin1String("-"))
            continue;
        if (caption.toLower() == name.toLower())
            return true;
    }
    return false;
}

QString LanguageFileOf(const QString &language)
{
    const QList<LanguageMenuItem> &menu = LanguageMenu();
    for (int i = 1; i < menu.size(); ++i) {
        if (menu[i].caption != QLatin1String("-") && menu[i].caption.compare(language, Qt::CaseInsensitive) == 0)
            return menu[i].tag;
    }
    return QString();
}

} // namespace pellor::languages
