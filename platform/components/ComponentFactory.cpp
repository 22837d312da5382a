#include "platform/components/ComponentFactory.h"

#include "PellorComponent.h"
#include "platform/paths/AppPaths.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QWidget>

#include <thread>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellor::platform {

namespace {

QHash<QString, ComponentFactory::Creator> &registered()
{
    static QHash<QString, ComponentFactory::Creator> classes;
    return classes;
}

// Loaded libraries by file, kept for the rest of the run: their objects may
// live anywhere in the program.
QHash<QString, QPluginLoader *> &loaders()
{
    static QHash<QString, QPluginLoader *> loaded;
    return loaded;
}

const QString kLibrarySuffix = QStringLiteral(".so");

// The preload's thread and what it loaded, handed to the main thread when
// it ends: the thread writes the list only before it ends, and the main
// thread, which alone starts and joins it, reads the list only after.
struct Preload
{
    std::vector<std::pair<QString, QPluginLoader *>> loaded;
    std::jthread thread; // last: joined at exit at the latest, before the list goes
};

Preload &preloadState()
{
    // The loaders are handed over, at the latest, while the application
    // object still exists: static state ends in an order of its own, and the
    // thread uses the toolkit's library loading.
    static Preload state = [] {
        qAddPostRoutine(&ComponentFactory::finishPreload);
        return Preload{};
    }();
    return state;
}

// A group that is the user's own private group, holding nobody else, may
// write: that is the common default of user accounts.
bool isPrivateGroupOfUser(gid_t gid, uid_t uid)
{
    const struct passwd *pw = getpwuid(uid);
    if (!pw || pw->pw_gid != gid)
        return false;
    const QByteArray user(pw->pw_name);
    const struct group *gr = getgrgid(gid);
    if (!gr || user != gr->gr_name)
        return false;
    return !gr->gr_mem || !gr->gr_mem[0];
}

// "" when path is owned by this user or root and writable by nobody else.
QString unsafeWriters(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("%1 cannot be read").arg(path);
    const uid_t me = geteuid();
    if (st.st_uid != me && st.st_uid != 0)
        return QStringLiteral("%1 belongs to another user").arg(path);
    if (st.st_mode & S_IWOTH)
        return QStringLiteral("%1 may be written by any user").arg(path);
    if ((st.st_mode & S_IWGRP) && !isPrivateGroupOfUser(st.st_gid, st.st_uid == 0 ? me : st.st_uid))
        return QStringLiteral("%1 may be written by other users of its group").arg(path);
    return QString();
}

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0));
}

QPluginLoader *loaderFor(const QString &file, QString *error)
{
    ComponentFactory::finishPreload();
    auto &cache = loaders();
    if (QPluginLoader *loader = cache.value(file))
        return loader;
    auto *loader = new QPluginLoader(file);
    // Objects of the library may outlive any one user of it.
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    if (!loader->load()) {
        if (error)
            *error = loader->errorString();
        delete loader;
        return nullptr;
    }
    cache.insert(file, loader);
    return loader;
}

} // namespace

void ComponentFactory::registerClass(const QString &progId, Creator creator)
{
    registered().insert(progId.toLower(), std::move(creator));
}

void ComponentFactory::unregisterClass(const QString &progId)
{
    registered().remove(progId.toLower());
}

QString ComponentFactory::libraryFile(const QString &libraryName)
{
    if (!isPlainName(libraryName))
        return QString();
    for (const QString &folder : {AppPaths::pluginsFolder(), AppPaths::componentsFolder()}) {
        const QString file = folder + QLatin1Char('/') + libraryName + kLibrarySuffix;
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

QString ComponentFactory::refusalOf(const QString &libraryFile)
{
    const QFileInfo info(libraryFile);
    if (!info.isFile())
        return QStringLiteral("%1 is not a file").arg(libraryFile);
    QStringList checked{info.absoluteFilePath(), info.absolutePath()};
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty() && real != info.absoluteFilePath())
        checked << real << QFileInfo(real).absolutePath();
    for (const QString &path : std::as_const(checked)) {
        const QString why = unsafeWriters(path);
        if (!why.isEmpty())
            return QStringLiteral("Refused to load %1: %2").arg(libraryFile, why);
    }
    return QString();
}

QStringList ComponentFactory::declaredClasses(const QString &libraryFile)
{
    finishPreload(); // its loaders hold the metadata read already
    QPluginLoader probe(libraryFile);
    const QJsonObject meta = probe.metaData();
    if (meta.value(QLatin1String("IID")).toString() != QLatin1String(PellorComponentLibrary_iid))
        return {};
    QStringList classes;
    const QJsonArray list = meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Classes")).toArray();
    for (const QJsonValue &v : list)
        if (v.isString())
            classes << v.toString();
    return classes;
}

QFunctionPointer ComponentFactory::resolve(const QString &libraryName, const char *symbol, QString *error)
{
    auto fail = [error](const QString &why) -> QFunctionPointer {
        if (error)
            *error = why;
        return nullptr;
    };
    const QString file = libraryFile(libraryName);
    if (file.isEmpty())
        return fail(QStringLiteral("Library %1 not found").arg(libraryName + kLibrarySuffix));
    static QHash<QString, QLibrary *> libraries; // kept for the run, as the component libraries are
    QLibrary *library = libraries.value(file);
    if (!library) {
        if (const QString why = refusalOf(file); !why.isEmpty())
            return fail(why);
        library = new QLibrary(file);
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (!library->load()) {
            const QString why = library->errorString();
            delete library;
            return fail(why);
        }
        libraries.insert(file, library);
    }
    if (QFunctionPointer address = library->resolve(symbol))
        return address;
    return fail(QStringLiteral("%1 offers no %2").arg(file, QLatin1String(symbol)));
}

void ComponentFactory::preload(const QStringList &progIds)
{
    finishPreload();
    // Found and checked here, as creation finds and checks them; the thread
    // only reads the metadata and loads.
    QStringList files;
    QSet<QString> seen;
    for (const QString &progId : progIds) {
        if (registered().contains(progId.toLower()))
            continue;
        const qsizetype dot = progId.lastIndexOf(QLatin1Char('.'));
        const QString libraryName = dot > 0 ? progId.left(dot) : QString();
        if (libraryName.isEmpty() || dot + 1 >= progId.size())
            continue;
        const QString file = libraryFile(libraryName);
        if (file.isEmpty() || seen.contains(file) || loaders().contains(file) || !refusalOf(file).isEmpty())
            continue;
        seen.insert(file);
        files << file;
    }
    if (files.isEmpty())
        return;
    Preload &state = preloadState();
    state.thread = std::jthread([files, &state] {
        for (const QString &file : files) {
            auto *loader = new QPluginLoader(file);
            loader->setLoadHints(QLibrary::PreventUnloadHint);
            const QJsonObject meta = loader->metaData();
            if (meta.value(QLatin1String("IID")).toString() != QLatin1String(PellorComponentLibrary_iid)
                || !loader->load()) {
                delete loader; // creation reports why, as it always does
                continue;
            }
            loader->moveToThread(nullptr); // the main thread takes it over
            state.loaded.emplace_back(file, loader);
        }
    });
}

void ComponentFactory::finishPreload()
{
    Preload &state = preloadState();
    if (!state.thread.joinable())
        return;
    state.thread.join();
    for (const auto &[file, loader] : state.loaded) {
        loader->moveToThread(QThread::currentThread());
        loaders().insert(file, loader);
    }
    state.loaded.clear();
}

QObject *ComponentFactory::create(const QString &progId, QWidget *parent, QString *error)
{
    auto fail = [error](const QString &why) -> QObject * {
        if (error)
            *error = why;
        return nullptr;
    };
    if (const auto it = registered().constFind(progId.toLower()); it != registered().constEnd()) {
        if (QObject *object = (*it)(parent))
            return object;
        return fail(QStringLiteral("%1 could not be created").arg(progId));
    }

    const qsizetype dot = progId.lastIndexOf(QLatin1Char('.'));
    const QString libraryName = dot > 0 ? progId.left(dot) : QString();
    const QString className = dot > 0 ? progId.mid(dot + 1) : QString();
    if (libraryName.isEmpty() || className.isEmpty() || !isPlainName(libraryName))
        return fail(QStringLiteral("Invalid class string: %1").arg(progId));
    const QString file = libraryFile(libraryName);
    if (file.isEmpty())
        return fail(QStringLiteral("Component library %1 not found for %2").arg(libraryName + kLibrarySuffix, progId));
    if (const QString why = refusalOf(file); !why.isEmpty())
        return fail(why);
    const QStringList classes = declaredClasses(file);
    if (!classes.contains(className, Qt::CaseInsensitive))
        return fail(QStringLiteral("%1 offers no class %2").arg(file, className));

    QString loadError;
    QPluginLoader *loader = loaderFor(file, &loadError);
    if (!loader)
        return fail(loadError);
    auto *library = qobject_cast<PellorComponentLibrary *>(loader->instance());
    if (!library)
        return fail(QStringLiteral("%1 is not a component library").arg(file));
    QObject *object = library->createComponent(className, parent);
    if (!object)
        return fail(QStringLiteral("%1 could not create %2").arg(file, className));
    return object;
}

} // namespace pellor::platform
