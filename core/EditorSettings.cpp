#include "core/EditorSettings.h"

#include "core/modReg.h"
#include "platform/editor/CodeEditor.h"
#include "platform/editor/StoredEditorSettings.h"

#include <QLocale>

using pellor::platform::CodeEditor;
using pellor::platform::Hive;

std::function<CodeEditor *()> CurrentOptionsEditor;

namespace {

using ColorRow = pellor::platform::StoredColor;
constexpr const auto &kColors = pellor::platform::StoredColors;
constexpr const auto &kFontStyles = pellor::platform::StoredFontStyles;

QString colorsKey() { return SettingsRootKey + QStringLiteral("\\Editor\\Colors\\"); }
QString fontsKey() { return SettingsRootKey + QStringLiteral("\\Editor\\Fonts\\"); }
QString dataKey() { return SettingsRootKey + QStringLiteral("\\Editor\\Data\\"); }

QVariant read(const QString &key, const char *name, const QVariant &def)
{
    return GetRegString(Hive::CurrentUser, key, QString::fromLatin1(name), def);
}

void store(const QString &key, const char *name, const QString &text)
{
    SaveRegString(Hive::CurrentUser, key, QString::fromLatin1(name), text);
}

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

bool toDouble(const QVariant &value, double &out)
{
    bool ok = false;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        out = value.toDouble(&ok);
        return ok;
    }
    out = QLocale::c().toDouble(value.toString().trimmed(), &ok);
    return ok;
}

} // namespace

bool LoadEditorSettings(CodeEditor *editor)
{
    if (!editor)
        return false;
    for (const ColorRow &row : kColors) {
        bool ok = false;
        const int color = VarToInt(read(colorsKey(), row.name, CodeEditor::defaultColor(row.index)), &ok);
        if (!ok)
            return false;
        editor->SetColor(row.index, color);
    }
    for (int k = 0; k < 12; ++k) {
        bool ok = false;
        const QByteArray name = "k" + QByteArray::number(k + 1);
        const int style = VarToInt(read(fontsKey(), name.constData(), CodeEditor::defaultFontStyle(kFontStyles[k])), &ok);
        if (!ok)
            return false;
        editor->SetFontStyle(kFontStyles[k], style);
    }

    const CodeEditor *current = CurrentOptionsEditor ? CurrentOptionsEditor() : nullptr;
    if (!current)
        current = editor;
    const QString key = dataKey();
    bool ok = true;
    auto readBool = [&](const char *name, bool def) {
        const bool b = VarToBool(read(key, name, def), &ok);
        return b;
    };
    auto readInt = [&](const char *name, int def) {
        const int n = VarToInt(read(key, name, def), &ok);
        return n;
    };

    const bool leftMargin = readBool("leftmargin", true);
    if (!ok) return false;
    editor->SetDisplayLeftMargin(leftMargin);
    const bool selBounds = readBool("selbounds", true);
    if (!ok) return false;
    editor->SetSelBounds(selBounds);
    const bool toolTips = readBool("lttips", true);
    if (!ok) return false;
    editor->SetLineToolTips(toolTips);
    const int numberStyle = readInt("numberingstyle", 1);
    if (!ok) return false;
    editor->SetLineNumberStyle(numberStyle);
    const int numberStart = readInt("numberingstart", 1);
    if (!ok) return false;
    editor->SetLineNumberStart(numberStart);
    double size = 0;
    if (!toDouble(read(key, "Fontsize", 10.0), size) || size <= 0)
        return false;
    editor->SetFontSize(size);
    const bool numbering = readBool("numbering", true);
    if (!ok) return false;
    editor->SetLineNumbering(numbering);
    const int indent = readInt("indent", current->AutoIndentMode());
    if (!ok) return false;
    editor->SetAutoIndentMode(indent);
    const bool syntax = readBool("syntax", current->ColorSyntax());
    if (!ok) return false;
    editor->SetColorSyntax(syntax);
    const bool whites = readBool("whites", current->DisplayWhitespace());
    if (!ok) return false;
    editor->SetDisplayWhitespace(whites);
    const bool crlf = readBool("crlf", current->CrLf());
    if (!ok) return false;
    editor->SetCrLf(crlf);
    const bool tabs = readBool("tabs", current->ExpandTabs());
    if (!ok) return false;
    editor->SetExpandTabs(tabs);
    const bool normalize = readBool("case", current->NormalizeCase());
    if (!ok) return false;
    editor->SetNormalizeCase(normalize);
    return true;
}

bool SaveEditorSettings(const CodeEditor *editor)
{
    if (!editor)
        return false;
    const ColorRow *lineNumberBack = nullptr;
    for (const ColorRow &row : kColors) {
        if (qstrcmp(row.name, "linenumbk") == 0) {
            lineNumberBack = &row;
            continue;
        }
        store(colorsKey(), row.name, QString::number(editor->GetColor(row.index)));
    }
    store(colorsKey(), lineNumberBack->name, QString::number(editor->GetColor(lineNumberBack->index)));
    for (int k = 0; k < 12; ++k) {
        const QByteArray name = "k" + QByteArray::number(k + 1);
        store(fontsKey(), name.constData(), QString::number(editor->GetFontStyle(kFontStyles[k])));
    }
    const QString key = dataKey();
    store(key, "selbounds", boolText(editor->SelBounds()));
    store(key, "numbering", boolText(editor->LineNumbering()));
    store(key, "lttips", boolText(editor->LineToolTips()));
    store(key, "numberingstyle", QString::number(editor->LineNumberStyle()));
    store(key, "numberingstart", QString::number(editor->LineNumberStart()));
    store(key, "leftmargin", boolText(editor->DisplayLeftMargin()));
    store(key, "fontsize", QString::number(editor->FontSize(), 'g', 15));
    store(key, "indent", QString::number(editor->AutoIndentMode()));
    store(key, "syntax", boolText(editor->ColorSyntax()));
    store(key, "whites", boolText(editor->DisplayWhitespace()));
    store(key, "crlf", boolText(editor->CrLf()));
    store(key, "tabs", boolText(editor->ExpandTabs()));
    store(key, "case", boolText(editor->NormalizeCase()));
    return true;
}

bool RemoveDefaultHotKeys()
{
    using namespace pellor::platform;
    EditorKeyMap &map = EditorKeyMap::instance();
    for (int command : {CmdCut, CmdPaste, CmdCopy}) {
        const int key = map.binding(command, 1);
        if (!key || !map.unregisterBinding(command, key))
            return false;
    }
    for (int command : {CmdLineCut, CmdUndo, CmdRedo, CmdLineDelete}) {
        for (int i = map.count(command) - 1; i >= 0; --i) {
            if (!map.unregisterBinding(command, map.binding(command, i)))
                return false;
        }
    }
    return true;
}
