#include "core/modReg.h"

#include "platform/paths/AppPaths.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

using pellor::platform::Hive;
using pellor::platform::RegistryStore;
using pellor::platform::RegValue;

QString SettingsRootKey = QStringLiteral("Software\\Corvane\\Pellor");

namespace {

// Settings written by this program are UTF-8; text put there by another tool
// may be in the old 8-bit code page.
QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252(bytes);
    return QString::fromLatin1(bytes);
}

QVariant readText(const RegistryStore &store, const QString &key, const QString &name, const QVariant &def)
{
    const std::optional<RegValue> v = store.value(key, name);
    if (!v || v->type != RegValue::Type::Text || v->data.isEmpty())
        return def;
    QByteArray bytes = v->data;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return decodeText(bytes);
}

QString windowKey() { return SettingsRootKey + QStringLiteral("\\Window\\"); }
QString settingsKey() { return SettingsRootKey + QStringLiteral("\\Settings\\"); }
QString infoKey() { return SettingsRootKey + QStringLiteral("\\Info"); }

QString programName()
{
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return exe.isEmpty() ? QStringLiteral("pellor") : exe;
}

bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

// A number written as text: decimal (with fraction or exponent) or "&H"/"&O".
std::optional<double> parseNumber(const QString &raw)
{
    const QString s = raw.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool ok = false;
    if (s.startsWith(QLatin1String("&h"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("&o"), Qt::CaseInsensitive)) {
        const int base = s.at(1).toLower() == QLatin1Char('h') ? 16 : 8;
        const qlonglong n = s.mid(2).toLongLong(&ok, base);
        return ok ? std::optional<double>(double(n)) : std::nullopt;
    }
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<bool> parseBoolWord(const QString &raw)
{
    const QString s = raw.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<int> roundToInt(double d)
{
    const double r = std::nearbyint(d);  // ties to even under the default rounding mode
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(r);
}

QString interfaceKey(const QString &section)
{
    return SettingsRootKey + QStringLiteral("\\Interface\\") + section + QLatin1Char('\\');
}

// The value, or fallback when the stored text does not convert or the number
// lies outside lo..hi, the range its use allows.
int readInt(const QString &key, const QString &name, int fallback, int lo = std::numeric_limits<int>::min(),
            int hi = std::numeric_limits<int>::max())
{
    bool ok = false;
    const int n = VarToInt(GetRegString(Hive::CurrentUser, key, name, fallback), &ok);
    return ok && n >= lo && n <= hi ? n : fallback;
}

bool readBool(const QString &key, const QString &name, bool fallback)
{
    bool ok = false;
    const bool b = VarToBool(GetRegString(Hive::CurrentUser, key, name, fallback), &ok);
    return ok ? b : fallback;
}

} // namespace

QVariant GetRegString(Hive root, const QString &key, const QString &name, const QVariant &def)
{
    return readText(RegistryStore::hive(root), key, name, def);
}

void SaveRegString(Hive root, const QString &key, const QString &name, const QString &text)
{
    RegistryStore::hive(root).setValue(key, name, RegValue::text(text));  // failure is silent
}

QVariant GetInterfaceSetting(const QString &section, const QString &name, const QVariant &def)
{
    return GetRegString(Hive::CurrentUser, interfaceKey(section), name, def);
}

bool GetInterfaceBool(const QString &section, const QString &name, bool fallback)
{
    return readBool(interfaceKey(section), name, fallback);
}

int GetInterfaceInt(const QString &section, const QString &name, int fallback)
{
    return readInt(interfaceKey(section), name, fallback);
}

void SaveInterfaceSetting(const QString &section, const QString &name, const QVariant &value)
{
    SaveRegString(Hive::CurrentUser, interfaceKey(section), name, SettingText(value));
}

QString SettingText(const QVariant &value)
{
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isIntegerType(id))
        return value.toString();
    if (isFloatType(id)) {
        const double d = value.toDouble();
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 15);
    }
    return value.toString();
}

bool VarToBool(const QVariant &value, bool *ok)
{
    if (ok)
        *ok = true;
    const int id = value.typeId();
    if (!value.isValid())
        return false;
    if (id == QMetaType::Bool)
        return value.toBool();
    if (isIntegerType(id) || isFloatType(id))
        return value.toDouble() != 0;
    const QString s = value.toString();
    if (auto b = parseBoolWord(s))
        return *b;
    if (auto d = parseNumber(s))
        return *d != 0;
    if (ok)
        *ok = false;
    return false;
}

double VarToDouble(const QVariant &value, bool *ok)
{
    if (ok)
        *ok = true;
    const int id = value.typeId();
    if (!value.isValid())
        return 0;
    if (id == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isIntegerType(id) || isFloatType(id))
        return value.toDouble();
    const QString s = value.toString();
    if (auto b = parseBoolWord(s))
        return *b ? -1 : 0;
    if (auto d = parseNumber(s))
        return *d;
    if (ok)
        *ok = false;
    return 0;
}

int VarToInt(const QVariant &value, bool *ok)
{
    if (ok)
        *ok = true;
    const int id = value.typeId();
    if (!value.isValid())
        return 0;
    if (id == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    std::optional<int> n;
    if (isIntegerType(id) || isFloatType(id)) {
        n = roundToInt(value.toDouble());
    } else {
        const QString s = value.toString();
        if (auto b = parseBoolWord(s))
            n = *b ? -1 : 0;
        else if (auto d = parseNumber(s))
            n = roundToInt(*d);
    }
    if (n)
        return *n;
    if (ok)
        *ok = false;
    return 0;
}

WindowSettings LoadWindowSettings(bool currentIndentCheck)
{
    WindowSettings w;
    const QString key = windowKey();

    // A minimised frame comes back maximised; an unknown state is no state at all.
    const int state = readInt(key, QStringLiteral("windowstate"), 2, 0, 2);
    w.windowState = state == 1 ? 2 : state;

    if (w.windowState == 0) {
        w.left = readInt(key, QStringLiteral("left"), w.left);
        w.top = readInt(key, QStringLiteral("top"), w.top);
        // A frame cannot be given a negative size; its largest is the screen's.
        w.width = readInt(key, QStringLiteral("width"), w.width, 0);
        w.height = readInt(key, QStringLiteral("height"), w.height, 0);
    }

    w.statusBar = readBool(key, QStringLiteral("statusbar"), true);
    w.tabs = readInt(key, QStringLiteral("tabs"), w.tabs, 0, MaxTabStripTwips);
    w.indent = readBool(key, QStringLiteral("indent"), currentIndentCheck);
    w.windowTabsChecked = w.tabs != 0;
    return w;
}

QRect FitWindowBounds(const QRect &bounds, const QRect &available)
{
    QRect fitted(bounds.topLeft(), QSize(std::min(bounds.width(), available.width()),
                                          std::min(bounds.height(), available.height())));
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}

void SaveWindowSettings(const WindowSettings &settings)
{
    const QString key = windowKey();
    const auto save = [&](const char *name, const QVariant &v) {
        SaveRegString(Hive::CurrentUser, key, QString::fromLatin1(name), SettingText(v));
    };
    save("windowstate", settings.windowState);
    if (settings.windowState == 0) {
        save("left", settings.left);
        save("top", settings.top);
        save("width", settings.width);
        save("height", settings.height);
    }
    save("statusbar", settings.statusBar);
    save("tabs", settings.tabs);
    save("indent", settings.indent);
}

bool LoadWhitespaceSetting() { return readBool(settingsKey(), QStringLiteral("whitespace"), false); }

bool LoadHighlightLineSetting() { return readBool(settingsKey(), QStringLiteral("hlline"), false); }

void SaveWhitespaceSetting(bool checked)
{
    SaveRegString(Hive::CurrentUser, settingsKey(), QStringLiteral("whitespace"), SettingText(checked));
}

void SaveRunInfo(int lastError)
{
    const QString key = infoKey();
    SaveRegString(Hive::CurrentUser, key, QStringLiteral("Path"), pellor::platform::AppPaths::programFolder());
    SaveRegString(Hive::CurrentUser, key, QStringLiteral("Lastrun"),
                  QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    SaveRegString(Hive::CurrentUser, key, QStringLiteral("LastErr"), QString::number(lastError));
}

QString ReadFirstRunMarker()
{
    return readText(RegistryStore::programStore(programName()), QStringLiteral("Info"), QStringLiteral("Times"),
                    QStringLiteral("0"))
        .toString();
}

void WriteFirstRunMarker(const QString &value)
{
    RegistryStore::programStore(programName()).setValue(QStringLiteral("Info"), QStringLiteral("Times"),
                                                         RegValue::text(value));
}
