#include "core/DesktopIntegration.h"

#include "core/ProgramIcon.h"

#include "platform/paths/AppPaths.h"
#include "platform/savefile/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <set>

using pellor::platform::AppPaths;

namespace {

struct OwnType
{
    const char *mime;
    const char *extension;
    const char *comment;
};
constexpr OwnType kOwnTypes[] = {
    {"application/x-pellor-lookup", "luk", "Pellor lookup tags"},
    {"application/x-pellor-language", "qvl2", "Pellor language definition"},
    {"application/x-pellor-consolescript", "con", "Pellor console script"},
};

struct Action
{
    const char *file;
    const char *caption;
    const char *program;
};
constexpr Action kActions[] = {
    {"pellor-edit-with-pellor.desktop", "Edit With Pellor", "opener"},
    {"pellor-edit-with-zindle.desktop", "Edit With Zindle Editor", "zindle"},
    {"pellor-edit-with-binary-editor.desktop", "Edit With Binary Editor", "veltobin"},
};

QString dataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// Writes only what differs; true when the file holds the content afterwards.
bool writeIfChanged(const QString &path, const QByteArray &content, bool &changed)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !pellor::platform::WriteWholeFile(path, content))
        return false;
    changed = true;
    return true;
}

// A string value's own escapes; ";" would end a list, so it is never a list here.
QString escapeValue(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// The icon's theme name: the desktop finds it in the user's "hicolor" folders.
constexpr char kIconName[] = "pellor";
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

QByteArray iconPng(int size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pellor::ProgramIcon().pixmap(QSize(size, size), 1.0).toImage().save(&buffer, "PNG");
    return png;
}

QByteArray desktopEntry(const Action &action, const QStringList &mimeTypes)
{
    const QString program = AppPaths::programFolder() + QLatin1Char('/') + QLatin1String(action.program);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\n"
                                  "Icon=%4\nTerminal=false\nNoDisplay=true\nMimeType=%3;\n")
                       .arg(QLatin1String(action.caption), DesktopExecArgument(program), mimeTypes.join(QLatin1Char(';')),
                            QLatin1String(kIconName));
    return text.toUtf8();
}

QByteArray mimePackage()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const OwnType &type : kOwnTypes) {
        xml += QByteArray("  <mime-type type=\"") + type.mime + "\">\n    <comment>" + type.comment
            + "</comment>\n    <sub-class-of type=\"text/plain\"/>\n    <glob pattern=\"*." + type.extension
            + "\"/>\n  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    return xml;
}

void startTool(const char *name, const QStringList &arguments)
{
    const QString tool = QStandardPaths::findExecutable(QLatin1String(name));
    if (!tool.isEmpty())
        QProcess::startDetached(tool, arguments);
}

} // namespace

QString DesktopExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = argument;
    arg.replace(QLatin1Char('%'), QLatin1String("%%"));  // field codes
    if (std::any_of(arg.cbegin(), arg.cend(), [](QChar c) { return reserved.contains(c); })) {
        QString quoted = QStringLiteral("\"");
        for (const QChar c : std::as_const(arg)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        arg = quoted + QLatin1Char('"');
    }
    return escapeValue(arg);
}

bool RegisterDesktopActions(const QStringList &extensions)
{
    QMimeDatabase db;
    std::set<QString> types;
    for (const QString &extension : extensions) {
        const auto found = db.mimeTypesForFileName(QStringLiteral("x.") + extension.trimmed());
        for (const QMimeType &type : found)
            types.insert(type.name());
    }
    for (const OwnType &type : kOwnTypes)
        types.insert(QLatin1String(type.mime));
    const QStringList mimeTypes(types.begin(), types.end());

    const QString root = dataHome();
    bool ok = true, appsChanged = false, mimeChanged = false;
    for (const Action &action : kActions) {
        if (!writeIfChanged(root + QStringLiteral("/applications/") + QLatin1String(action.file),
                            desktopEntry(action, mimeTypes), appsChanged))
            ok = false;
    }
    if (!writeIfChanged(root + QStringLiteral("/mime/packages/pellor.xml"), mimePackage(), mimeChanged))
        ok = false;
    // The icon is drawn, so it needs the GUI; without one the entries name
    // an icon installed by an earlier start.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QString theme = root + QStringLiteral("/icons/hicolor");
        bool iconsChanged = false;
        for (int size : kIconSizes) {
            const QString path = theme + QStringLiteral("/%1x%1/apps/").arg(size) + QLatin1String(kIconName)
                + QStringLiteral(".png");
            if (!writeIfChanged(path, iconPng(size), iconsChanged))
                ok = false;
        }
        // Without an index of the folder, every program that asks the icon
        // theme for a picture this folder lacks (most of a tool bar's, where
        // the desktop's theme has no such picture) looks for the file in
        // each of the theme's several hundred size and kind folders, name by
        // name: tens of thousands of file look-ups at each start. The index
        // answers a miss at once; a folder changed later outdates it, and it
        // is then ignored until made again.
        if (iconsChanged || !QFileInfo::exists(theme + QStringLiteral("/icon-theme.cache")))
            startTool("gtk-update-icon-cache",
                      {QStringLiteral("--force"), QStringLiteral("--ignore-theme-index"), QStringLiteral("--quiet"), theme});
    }

    if (mimeChanged)
        startTool("update-mime-database", {root + QStringLiteral("/mime")});
    if (appsChanged)
        startTool("update-desktop-database", {root + QStringLiteral("/applications")});
    return ok;
}
