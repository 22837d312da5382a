#include "core/modShellTypes.h"

#include "core/DesktopIntegration.h"
#include "core/ProgramFilters.h"
#include "platform/paths/AppPaths.h"
#include "platform/registry/RegistryStore.h"
#include "platform/text/modUtils.h"

#include <QApplication>
#include <QCoreApplication>

using pellor::platform::AppPaths;
using pellor::platform::Hive;
using pellor::platform::RegistryStore;
using pellor::platform::RegValue;

namespace {

RegistryStore &classes() { return RegistryStore::hive(Hive::ClassesRoot); }

QString joinKey(const QString &key, const QString &subkey)
{
    return subkey.isEmpty() ? key : key + QLatin1Char('\\') + subkey;
}

// The text of a value up to its first NUL; empty when missing or not text.
QString GetRegValue(const QString &key, const QString &subkey, const QString &name)
{
    const std::optional<RegValue> v = classes().value(joinKey(key, subkey), name);
    if (!v || v->type != RegValue::Type::Text)
        return {};
    QByteArray bytes = v->data;
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

bool SetRegValue(const QString &key, const QString &subkey, const QString &name, const QString &text)
{
    return classes().setValue(joinKey(key, subkey), name, RegValue::text(text));
}

bool CreateRegKey(const QString &key, const QString &subkey = {})
{
    return classes().createKey(joinKey(key, subkey));
}

QString dotted(const QString &extension) { return QLatin1Char('.') + extension; }

// "Edit With Pellor" -> "Edit_With_Pellor"
QString verbKey(const QString &caption)
{
    QString key = caption;
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    return key;
}

QString editCommand(const QString &program)
{
    return pellor::AddQuotes(program) + QLatin1Char(' ') + pellor::AddQuotes(QStringLiteral("%1"));
}

QString program(const char *name) { return AppPaths::programFolder() + QLatin1Char('/') + QLatin1String(name); }

void registerAll();

QString mainIcon() { return program("pellor") + QStringLiteral(",0"); }

void beep()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace

QString GetDefaultIcon(const QString &extension)
{
    const QString type = GetRegValue(dotted(extension), {}, {});
    return type.isEmpty() ? QString() : GetRegValue(type, QStringLiteral("DefaultIcon"), {});
}

bool SetDefaultIcon(const QString &extension, const QString &icon)
{
    const QString type = GetRegValue(dotted(extension), {}, {});
    return !type.isEmpty() && SetRegValue(type, QStringLiteral("DefaultIcon"), {}, icon);
}

bool RegisterFileType(const QString &extension, const QString &typeName, const QString &icon,
                      const QString &caption, const QString &command)
{
    QString type = GetRegValue(dotted(extension), {}, {});
    if (type.isEmpty())
        type = typeName;
    const QString verb = verbKey(caption);
    const QString verbPath = type + QStringLiteral("\\Shell\\") + verb;
    return CreateRegKey(dotted(extension)) && CreateRegKey(type) && CreateRegKey(type, QStringLiteral("DefaultIcon"))
        && CreateRegKey(type, QStringLiteral("Shell")) && CreateRegKey(verbPath)
        && CreateRegKey(verbPath, QStringLiteral("command")) && SetRegValue(dotted(extension), {}, {}, type)
        && SetRegValue(type, {}, {}, typeName) && SetRegValue(type, QStringLiteral("DefaultIcon"), {}, icon)
        && SetRegValue(type, QStringLiteral("Shell"), {}, verb)
        && SetRegValue(verbPath, {}, {}, QLatin1Char('&') + caption)
        && SetRegValue(verbPath, QStringLiteral("command"), {}, command);
}

bool AddShellVerb(const QString &extension, const QString &caption, const QString &command)
{
    const QString type = GetRegValue(dotted(extension), {}, {});
    bool ok = true;
    if (type.isEmpty()) {
        ok = RegisterFileType(extension, QStringLiteral("Pellor2.") + extension.toUpper() + QStringLiteral(".File"),
                              mainIcon(), caption, command);
    } else {
        const QString verbPath = type + QStringLiteral("\\Shell\\") + verbKey(caption);
        ok = CreateRegKey(verbPath) && CreateRegKey(verbPath, QStringLiteral("command"))
            && SetRegValue(verbPath, QStringLiteral("command"), {}, command)
            && SetRegValue(verbPath, {}, {}, QLatin1Char('&') + caption);
        if (ok && GetDefaultIcon(extension).isEmpty())
            ok = SetDefaultIcon(extension, mainIcon());
    }
    if (!ok)
        beep();
    return ok;
}

void AddShellVerbForList(const QString &extensions, const QString &caption, const QString &programPath)
{
    const QStringList parts = extensions.split(QLatin1Char(';'));
    for (const QString &extension : parts) {
        // An empty piece (a stray ";") would make the key "." itself.
        if (!extension.trimmed().isEmpty())
            AddShellVerb(extension, caption, editCommand(programPath));
    }
}

QString ShellExtensionList(const QString &patterns)
{
    QString list = patterns;
    list.remove(QStringLiteral("Most Files|"));
    list.remove(QStringLiteral("*."));
    return list.trimmed();
}

void RegisterFileTypes()
{
    // DDE requests that arrived meanwhile are queued until start-up is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Hundreds of values: one replacement of the hive file, not one each.
    classes().batch([] { registerAll(); });
    // The desktop gets the actions only; the types' descriptions and default
    // verbs above stay in the program's own hive.
    RegisterDesktopActions(ShellExtensionList(MostFilesPatterns).split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

namespace {

void registerAll()
{
    const QString opener = editCommand(program("opener"));
    const QString caption = QStringLiteral("Edit With Pellor");
    RegisterFileType(QStringLiteral("luk"), QStringLiteral("Pellor2.Lookup"), mainIcon(), caption, opener);
    RegisterFileType(QStringLiteral("qvl2"), QStringLiteral("Pellor2.Language"), mainIcon(), caption, opener);
    RegisterFileType(QStringLiteral("con"), QStringLiteral("Pellor2.ConsoleScript"), mainIcon(), caption, opener);

    const QString extensions = ShellExtensionList(MostFilesPatterns);
    AddShellVerbForList(extensions, caption, program("opener"));
    AddShellVerbForList(extensions, QStringLiteral("Edit With Zindle Editor"), program("zindle"));
    AddShellVerbForList(extensions, QStringLiteral("Edit With Binary Editor"), program("veltobin"));
}

} // namespace
