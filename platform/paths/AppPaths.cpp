#include "platform/paths/AppPaths.h"

#include "platform/savefile/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pellor::platform {

namespace {

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString &rootName()
{
    static QString name = QStringLiteral("Pellor");
    return name;
}

QString dataFolder(const char *name, bool trailingSlash)
{
    QString path = AppPaths::dataRoot() + QLatin1Char('/') + QLatin1String(name);
    if (trailingSlash)
        path += QLatin1Char('/');
    return path;
}

// Every data folder the program expects to find, shipped or not.
const char *const kDataFolders[] = {
    "lookup", "language", "library", "appdata", "scripts", "templates", "TemplateFiles",
    "temp", "temp/autosave", "FTP", "Console", "Assistants", "docs",
};

constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOthersAccess = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                             | QFile::WriteOther | QFile::ExeOther;

// Copies the tree below `from` into `to`, leaving every file that already
// exists in `to` alone. Returns false when a folder or file could not be made;
// the rest is still copied.
bool copyMissing(const QString &from, const QString &to)
{
    bool ok = QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                ok = false;
            continue;
        }
        if (QFileInfo::exists(target))
            continue; // the user's copy wins
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target)) {
            ok = false;
            continue;
        }
        // Shipped files may be read-only; the user's copy must be editable.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return ok;
}

} // namespace

QString AppPaths::programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (early start-up code, tools).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void AppPaths::setProgramFolder(const QString &folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    programFolderOverride() = f;
}

QString AppPaths::shippedData() { return programFolder() + QStringLiteral("/data"); }

QString AppPaths::dataRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + rootName();
}

QString AppPaths::configRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + rootName();
}

void AppPaths::setRootName(const QString &name)
{
    rootName() = name.isEmpty() ? QStringLiteral("Pellor") : name;
}

QString AppPaths::seedMarkerFile() { return QStringLiteral(".seeded"); }

bool AppPaths::seedDataRoot()
{
    const QString root = dataRoot();
    const QString marker = root + QLatin1Char('/') + seedMarkerFile();
    bool ok = QDir().mkpath(root);

    if (!QFileInfo::exists(marker)) {
        const QString shipped = shippedData();
        bool copied = QFileInfo(shipped).isDir() && copyMissing(shipped, root);
        if (copied) {
            copied = WriteWholeFile(marker, "seeded from " + QFile::encodeName(shipped) + '\n');
        }
        // Without the marker the next start tries again; it still overwrites nothing.
        ok = ok && copied;
    }

    for (const char *name : kDataFolders) {
        if (!makeFolder(root + QLatin1Char('/') + QLatin1String(name)))
            ok = false;
    }
    mendPrivateModes();
    return ok;
}

bool AppPaths::isPrivatePath(const QString &path)
{
    const QString temp = QDir::cleanPath(tempFolder());
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return clean == temp || clean.startsWith(temp + QLatin1Char('/'));
}

bool AppPaths::makeFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!isPrivatePath(clean))
        return QDir().mkpath(clean);
    // From the temp folder down, each part is made private before anything
    // goes into it, so no other user ever finds a way in.
    const QString temp = QDir::cleanPath(tempFolder());
    if (!QDir().mkpath(QFileInfo(temp).path()))
        return false;
    QString at = temp;
    const QStringList parts = clean.mid(temp.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = -1; i < parts.size(); ++i) {
        if (i >= 0)
            at += QLatin1Char('/') + parts.at(i);
        if (!QFileInfo(at).isDir() && !QDir().mkdir(at, kPrivateFolder) && !QFileInfo(at).isDir())
            return false;
        const QFileInfo info(at);
        if (info.isDir() && !info.isSymLink() && (info.permissions() & kOthersAccess))
            QFile::setPermissions(at, info.permissions() & ~kOthersAccess);
    }
    return QFileInfo(clean).isDir();
}

void AppPaths::mendPrivateModes()
{
    const QString temp = tempFolder();
    const QFileInfo top(temp);
    if (!top.isDir() || top.isSymLink())
        return;
    if (top.permissions() & kOthersAccess)
        QFile::setPermissions(temp, top.permissions() & ~kOthersAccess);
    // Symbolic links are not followed: only what lies inside the folder.
    QDirIterator it(temp, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        if (info.permissions() & kOthersAccess)
            QFile::setPermissions(info.filePath(), info.permissions() & ~kOthersAccess);
    }
}

QString AppPaths::lookupFolder() { return dataFolder("lookup", true); }
QString AppPaths::languageFolder() { return dataFolder("language", true); }
QString AppPaths::libraryFolder() { return dataFolder("library", true); }
QString AppPaths::appDataFolder() { return dataFolder("appdata", true); }
QString AppPaths::scriptsFolder() { return dataFolder("scripts", false); }
QString AppPaths::templatesFolder() { return dataFolder("templates", false); }
QString AppPaths::templateFilesFolder() { return dataFolder("TemplateFiles", false); }
QString AppPaths::tempFolder() { return dataFolder("temp", false); }
QString AppPaths::autosaveFolder() { return dataFolder("temp/autosave", false); }
QString AppPaths::ftpFolder() { return dataFolder("FTP", false); }
QString AppPaths::consoleFolder() { return dataFolder("Console", false); }
QString AppPaths::assistantsFolder() { return dataFolder("Assistants", false); }
QString AppPaths::docsFolder() { return dataFolder("docs", false); }

QString AppPaths::pluginsFolder() { return programFolder() + QStringLiteral("/plugins"); }
QString AppPaths::componentsFolder() { return programFolder() + QStringLiteral("/components"); }

QString AppPaths::noteCategoriesFile() { return appDataFolder() + QStringLiteral("categ.dat"); }
QString AppPaths::taskCategoriesFile() { return appDataFolder() + QStringLiteral("catnote.dat"); }

} // namespace pellor::platform
