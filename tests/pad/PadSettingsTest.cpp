// The pad's settings: defaults, the round trip through its own root, and the
// main program's key left alone.
#include "pad/PadSettings.h"
#include "pad/frmEditor.h"
#include "platform/editor/CodeEditor.h"
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

using namespace pellor::platform;
using namespace pellor::pad;

namespace {

const QString kMainRoot = QStringLiteral("Software\\Corvane\\Pellor");

QString storedText(const QString &key, const QString &name)
{
    const auto v = RegistryStore::hive(Hive::CurrentUser).value(key, name);
    return v ? QString::fromUtf8(v->data) : QStringLiteral("<none>");
}

} // namespace

TEST(PadSettings, DefaultsWhenNothingIsStored)
{
    CodeEditor editor;
    for (int i = 0; i < EditorColorCount; ++i)
        editor.SetColor(i, 0x123456);
    editor.SetFontSize(20);
    editor.SetLineNumbering(false);
    editor.SetSelBounds(false);
    ASSERT_TRUE(LoadEditorSettings(&editor));
    const struct { int index; int color; } colors[] = {
        {ColorComment, 32768}, {ColorKeyword, 16711680}, {ColorOperator, 255}, {ColorString, 8388736},
        {ColorTagElement, 128}, {ColorLineNumber, 16777215}, {ColorLineNumberBk, 8421504},
        {ColorLeftMargin, 8421504}, {ColorHighlight, 65535}, {ColorWindow, -1}, {ColorText, 0}};
    for (const auto &c : colors)
        EXPECT_EQ(editor.GetColor(c.index), c.color) << "colour " << c.index;
    const int styles[EditorFontStyleCount] = {0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0};
    for (int s = 0; s < EditorFontStyleCount; ++s)
        EXPECT_EQ(editor.GetFontStyle(s), styles[s]) << "style " << s;
    EXPECT_DOUBLE_EQ(editor.FontSize(), 10.0);
    EXPECT_TRUE(editor.LineNumbering());
    EXPECT_TRUE(editor.SelBounds());
    EXPECT_TRUE(editor.LineToolTips());
    EXPECT_TRUE(editor.DisplayLeftMargin());
    EXPECT_EQ(editor.LineNumberStyle(), 1);
    EXPECT_EQ(editor.LineNumberStart(), 1);
}

TEST(PadSettings, SettingsComeBackFromThePadsOwnKeys)
{
    CodeEditor options;
    options.SetColor(ColorComment, 255);
    options.SetFontStyle(5, FontBoldItalic);
    options.SetFontSize(9.75);
    options.SetSelBounds(false);
    options.SetLineNumberStart(0);
    SaveEditorSettings(&options);

    EXPECT_EQ(storedText(PadRootKey + QStringLiteral("\\Editor\\Data"), QStringLiteral("fontsize")), QStringLiteral("9.75"));
    EXPECT_EQ(storedText(PadRootKey + QStringLiteral("\\Settings"), QStringLiteral("selbounds")), QStringLiteral("False"));
    EXPECT_EQ(storedText(PadRootKey + QStringLiteral("\\Editor\\Data"), QStringLiteral("selbounds")), QStringLiteral("<none>"));
    EXPECT_EQ(storedText(PadRootKey + QStringLiteral("\\Editor\\Fonts"), QStringLiteral("k1")), QStringLiteral("3"));
    // Value names are matched without regard to case.
    EXPECT_EQ(GetRegString(QStringLiteral("\\Editor\\Data\\"), QStringLiteral("Fontsize"), QString()).toString(),
              QStringLiteral("9.75"));

    CodeEditor next;
    ASSERT_TRUE(LoadEditorSettings(&next));
    EXPECT_DOUBLE_EQ(next.FontSize(), 9.75);
    EXPECT_EQ(next.GetColor(ColorComment), 255);
    EXPECT_EQ(next.GetFontStyle(5), int(FontBoldItalic));
    EXPECT_FALSE(next.SelBounds());
    EXPECT_EQ(next.LineNumberStart(), 0);
}

TEST(PadSettings, AValueThatDoesNotConvertStopsTheLoadThere)
{
    SaveRegString(QStringLiteral("\\Editor\\Data\\"), QStringLiteral("numberingstyle"), QStringLiteral("two"));
    SaveRegString(QStringLiteral("\\Editor\\Colors\\"), QStringLiteral("comment"), QStringLiteral("255"));
    CodeEditor editor;
    editor.SetFontSize(12);
    EXPECT_FALSE(LoadEditorSettings(&editor));
    EXPECT_EQ(editor.GetColor(ColorComment), 255); // before the bad value: applied
    EXPECT_DOUBLE_EQ(editor.FontSize(), 12.0);    // after it: the editor's own
}

TEST(PadSettings, ThePadNeverTouchesTheMainProgramsKey)
{
    RegistryStore &hive = RegistryStore::hive(Hive::CurrentUser);
    hive.setValue(kMainRoot + QStringLiteral("\\Editor\\Data"), QStringLiteral("fontsize"), RegValue::text(QStringLiteral("20")));
    hive.setValue(kMainRoot + QStringLiteral("\\Editor\\Colors"), QStringLiteral("comment"), RegValue::text(QStringLiteral("99")));
    {
        frmEditor window;
        EXPECT_DOUBLE_EQ(window.txtEdit->FontSize(), 10.0); // the main program's 20 is not the pad's
        window.txtEdit->SetFontSize(14);
        window.close(); // stores the pad's settings
    }
    EXPECT_EQ(storedText(kMainRoot + QStringLiteral("\\Editor\\Data"), QStringLiteral("fontsize")), QStringLiteral("20"));
    EXPECT_EQ(hive.valueNames(kMainRoot + QStringLiteral("\\Editor\\Data")), QStringList{QStringLiteral("fontsize")});
    EXPECT_EQ(hive.valueNames(kMainRoot + QStringLiteral("\\Editor\\Colors")), QStringList{QStringLiteral("comment")});
    EXPECT_EQ(hive.subKeys(QStringLiteral("Software\\Corvane")),
              (QStringList{QStringLiteral("Pellor"), QStringLiteral("Zindle 1.1")}));
    EXPECT_EQ(storedText(PadRootKey + QStringLiteral("\\Editor\\Data"), QStringLiteral("fontsize")), QStringLiteral("14"));
}
