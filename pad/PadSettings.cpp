#include "pad/PadSettings.h"

#include "platform/editor/CodeEditor.h"
#include "platform/editor/StoredEditorSettings.h"
#include "platform/registry/RegistryStore.h"

#include <QLocale>

#include <cmath>

using pellor::platform::CodeEditor;
using pellor::platform::Hive;
using pellor::platform::RegistryStore;
using pellor::platform::RegValue;

namespace pellor::pad {

namespace {

using ColorRow = pellor::platform::StoredColor;
constexpr const auto &kColors = pellor::platform::StoredColors;
constexpr const auto &kFontStyles = pellor::platform::StoredFontStyles;

const QString kColorsKey = QStringLiteral("\\Editor\\Colors\\");
const QString kFontsKey = QStringLiteral("\\Editor\\Fonts\\");
const QString kDataKey = QStringLiteral("\\Editor\\Data\\");
const QString kSettingsKey = QStringLiteral("\\Settings\\");

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

std::optional<double> number(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value.canConvert<double>() ? std::optional<double>(value.toDouble()) : std::nullopt;
    bool ok = false;
    const double d = QLocale::c().toDouble(value.toString().trimmed(), &ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

} // namespace

QVariant GetRegString(const QString &key, const QString &name, const QVariant &def)
{
    const auto v = RegistryStore::hive(Hive::CurrentUser).value(PadRootKey + key, name);
    if (!v || (v->type != RegValue::Type::Text && v->type != RegValue::Type::ExpandText))
        return def;
    QString text = QString::fromUtf8(v->data);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

void SaveRegString(const QString &key, const QString &name, const QString &text)
{
    RegistryStore::hive(Hive::CurrentUser).setValue(PadRootKey + key, name, RegValue::text(text));
}

QVariant GetInterfaceSetting(const QString &section, const QString &name, const QVariant &def)
{
    return GetRegString(QStringLiteral("\\Interface\\") + section + QStringLiteral("\\"), name, def);
}

bool TextToBool(const QVariant &value, bool *ok)
{
    *ok = true;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto d = number(value))
        return *d != 0;
    *ok = false;
    return false;
}

int TextToInt(const QVariant &value, bool *ok)
{
    const auto d = number(value);
    *ok = d && *d >= -2147483648.0 && *d <= 2147483647.0;
    return *ok ? int(std::nearbyint(*d)) : 0;
}

double TextToDouble(const QVariant &value, bool *ok)
{
    const auto d = number(value);
    *ok = d.has_value();
    return d.value_or(0);
}

bool LoadEditorSettings(CodeEditor *editor)
{
    bool ok = true;
    for (const ColorRow &row : kColors) {
        const int color = TextToInt(GetRegString(kColorsKey, QLatin1String(row.name), CodeEditor::defaultColor(row.index)), &ok);
        if (!ok)
            return false;
        editor->SetColor(row.index, color);
    }
    for (int k = 0; k < 12; ++k) {
        const QString name = QStringLiteral("k%1").arg(k + 1);
        const int style = TextToInt(GetRegString(kFontsKey, name, CodeEditor::defaultFontStyle(kFontStyles[k])), &ok);
        if (!ok)
            return false;
        editor->SetFontStyle(kFontStyles[k], style);
    }
    auto readBool = [&ok](const QString &key, const char *name) {
        return TextToBool(GetRegString(key, QLatin1String(name), true), &ok);
    };
    auto readInt = [&ok](const char *name) {
        return TextToInt(GetRegString(kDataKey, QLatin1String(name), 1), &ok);
    };
    const bool leftMargin = readBool(kDataKey, "leftmargin");
    if (!ok) return false;
    editor->SetDisplayLeftMargin(leftMargin);
    const bool selBounds = readBool(kSettingsKey, "selbounds");
    if (!ok) return false;
    editor->SetSelBounds(selBounds);
    const bool toolTips = readBool(kDataKey, "lttips");
    if (!ok) return false;
    editor->SetLineToolTips(toolTips);
    const int numberStyle = readInt("numberingstyle");
    if (!ok) return false;
    editor->SetLineNumberStyle(numberStyle);
    const int numberStart = readInt("numberingstart");
    if (!ok) return false;
    editor->SetLineNumberStart(numberStart);
    const double size = TextToDouble(GetRegString(kDataKey, QStringLiteral("fontsize"), 10.0), &ok);
    if (!ok || size <= 0)
        return false;
    editor->SetFontSize(size);
    const bool numbering = readBool(kDataKey, "numbering");
    if (!ok) return false;
    editor->SetLineNumbering(numbering);
    return true;
}

void SaveEditorSettings(const CodeEditor *editor)
{
    for (const ColorRow &row : kColors)
        SaveRegString(kColorsKey, QLatin1String(row.name), QString::number(editor->GetColor(row.index)));
    for (int k = 0; k < 12; ++k)
        SaveRegString(kFontsKey, QStringLiteral("k%1").arg(k + 1), QString::number(editor->GetFontStyle(kFontStyles[k])));
    SaveRegString(kSettingsKey, QStringLiteral("selbounds"), boolText(editor->SelBounds()));
    SaveRegString(kDataKey, QStringLiteral("numbering"), boolText(editor->LineNumbering()));
    SaveRegString(kDataKey, QStringLiteral("lttips"), boolText(editor->LineToolTips()));
    SaveRegString(kDataKey, QStringLiteral("numberingstyle"), QString::number(editor->LineNumberStyle()));
    SaveRegString(kDataKey, QStringLiteral("numberingstart"), QString::number(editor->LineNumberStart()));
    SaveRegString(kDataKey, QStringLiteral("leftmargin"), boolText(editor->DisplayLeftMargin()));
    // At most four decimals, as the size is kept.
    const double size = std::round(editor->FontSize() * 10000) / 10000;
    SaveRegString(kDataKey, QStringLiteral("fontsize"), QString::number(size, 'g', 15));
}

RegistryStore &ProgramStore()
{
    return RegistryStore::programStore(PadProgramName);
}

QString GetSetting(const QString &section, const QString &key, const QString &def)
{
    const auto v = ProgramStore().value(section, key);
    if (!v || v->type != RegValue::Type::Text)
        return def;
    return QString::fromUtf8(v->data);
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    ProgramStore().setValue(section, key, RegValue::text(value));
}

} // namespace pellor::pad
