// Stored editor settings: defaults, persistence, bad values, shared key map.
#include "core/EditorSettings.h"
#include "core/modReg.h"
#include "platform/editor/CodeEditor.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <gtest/gtest.h>

using namespace pellor::platform;

namespace {

// Both key texts end in a backslash. The tests seed and inspect the store through them, so they
// have to name the same keys that LoadEditorSettings and SaveEditorSettings use; otherwise a
// seeded value would simply go unseen by the load.
QString colorsKey() { return SettingsRootKey + QStringLiteral("\\Editor\\Colors\\"); }
QString dataKey() { return SettingsRootKey + QStringLiteral("\\Editor\\Data\\"); }
QString stored(const QString &key, const QString &name)
{
    return GetRegString(Hive::CurrentUser, key, name, QStringLiteral("<none>")).toString();
}

TEST(EditorSettings, DefaultsWithNothingStored)
{
    CodeEditor editor;
    for (int i = 0; i < EditorColorCount; ++i)
        editor.SetColor(i, 0x123456); // make sure every value really comes from the defaults
    ASSERT_TRUE(LoadEditorSettings(&editor));
    // Colours are plain integers: 16711680 is 0xFF0000 and 8421504 is 0x808080. The entries with
    // -1 must come through as -1, which the 0x123456 set above would expose if the load skipped
    // them.
    const struct { int index; int color; } colors[] = {
        {ColorComment, 32768}, {ColorKeyword, 16711680}, {ColorScope, 16711680}, {ColorTagAttribute, 16711680},
        {ColorTagEntity, 16711680}, {ColorOperator, 255}, {ColorString, 8388736}, {ColorTagElement, 128},
        {ColorLineNumber, 16777215}, {ColorLineNumberBk, 8421504}, {ColorLeftMargin, 8421504},
        {ColorHighlight, 65535}, {ColorWindow, -1}, {ColorText, 0}, {ColorBookmark, -1}, {ColorVDivider, -1}};
    for (const auto &c : colors)
        EXPECT_EQ(editor.GetColor(c.index), c.color) << "colour " << c.index;
    // Bold: keywords, operators, scope keywords, tag entities, tag text.
    const int bold[EditorFontStyleCount] = {0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0};
    // The ones in the table sit at indexes 2, 3, 4, 7 and 8. The other styles must come back as 0,
    // so a default shifted by one place fails on two sides.
    for (int s = 0; s < EditorFontStyleCount; ++s)
        EXPECT_EQ(editor.GetFontStyle(s), bold[s]) << "style " << s;
    EXPECT_TRUE(editor.LineNumbering());
    EXPECT_EQ(editor.LineNumberStart(), 1);
    EXPECT_EQ(editor.LineNumberStyle(), 1);
    EXPECT_TRUE(editor.DisplayLeftMargin());
    EXPECT_TRUE(editor.SelBounds());
    EXPECT_TRUE(editor.LineToolTips());
    EXPECT_DOUBLE_EQ(editor.FontSize(), 10.0);
}

TEST(EditorSettings, SavedSetComesBackInANewEditorAndOpenEditorsKeepTheirs)
{
    CodeEditor options;
    options.SetColor(ColorComment, 255);
    options.SetColor(ColorKeyword, -1);
    options.SetFontStyle(5, FontBoldItalic);
    options.SetFontSize(9.75);
    options.SetLineNumbering(false);
    options.SetLineNumberStart(0);
    options.SetAutoIndentMode(2);
    options.SetDisplayWhitespace(true);
    options.SetExpandTabs(true);
    // This editor is loaded before the save and therefore holds the defaults. The last check of
    // the test finds its comment colour still at 32768: saving writes the store and leaves open
    // editors as they are.
    CodeEditor alreadyOpen;
    LoadEditorSettings(&alreadyOpen);
    ASSERT_TRUE(SaveEditorSettings(&options));

    EXPECT_EQ(stored(colorsKey(), QStringLiteral("comment")), QStringLiteral("255"));
    EXPECT_EQ(stored(colorsKey(), QStringLiteral("keyword")), QStringLiteral("-1"));
    // Numbers are stored as text with a period, and switches as the words True and False.
    EXPECT_EQ(stored(dataKey(), QStringLiteral("fontsize")), QStringLiteral("9.75"));
    EXPECT_EQ(stored(dataKey(), QStringLiteral("numbering")), QStringLiteral("False"));
    // The left margin was not set on `options`, so its presence shows that the save also writes
    // settings nobody changed.
    EXPECT_EQ(stored(dataKey(), QStringLiteral("leftmargin")), QStringLiteral("True"));
    // Style 5 lands under the name k1, with FontBoldItalic written as 3.
    EXPECT_EQ(stored(SettingsRootKey + QStringLiteral("\\Editor\\Fonts\\"), QStringLiteral("k1")), QStringLiteral("3"));

    CodeEditor fresh;
    ASSERT_TRUE(LoadEditorSettings(&fresh));
    EXPECT_EQ(fresh.GetColor(ColorComment), 255);
    EXPECT_EQ(fresh.GetColor(ColorKeyword), -1); // -1 applied as -1, not as white
    EXPECT_EQ(fresh.GetFontStyle(5), FontBoldItalic);
    EXPECT_DOUBLE_EQ(fresh.FontSize(), 9.75);
    EXPECT_FALSE(fresh.LineNumbering());
    EXPECT_EQ(fresh.LineNumberStart(), 0);
    EXPECT_EQ(fresh.AutoIndentMode(), 2);
    EXPECT_TRUE(fresh.DisplayWhitespace());
    EXPECT_TRUE(fresh.ExpandTabs());
    EXPECT_EQ(alreadyOpen.GetColor(ColorComment), 32768);
}

TEST(EditorSettings, BadStoredColourStopsTheLoadingThere)
{
    // One good colour, one that is no number, then two good values that the load reaches later.
    // Only the position relative to "keyword" decides which of them take effect.
    SaveRegString(Hive::CurrentUser, colorsKey(), QStringLiteral("comment"), QStringLiteral("255"));
    SaveRegString(Hive::CurrentUser, colorsKey(), QStringLiteral("keyword"), QStringLiteral("abc"));
    SaveRegString(Hive::CurrentUser, colorsKey(), QStringLiteral("string"), QStringLiteral("0"));
    SaveRegString(Hive::CurrentUser, dataKey(), QStringLiteral("fontsize"), QStringLiteral("12"));
    CodeEditor editor;
    // 7 is neither stored nor a default, so finding it afterwards proves that the load did not
    // write there. Style 2 is set to 0 for the same reason, its default being 1.
    editor.SetColor(ColorKeyword, 7);
    editor.SetColor(ColorString, 7);
    editor.SetFontStyle(2, 0);
    EXPECT_FALSE(LoadEditorSettings(&editor));
    EXPECT_EQ(editor.GetColor(ColorComment), 255);   // before: applied
    // Nothing is stored for the highlight, yet it has its default: it is read before the bad
    // keyword.
    EXPECT_EQ(editor.GetColor(ColorHighlight), 65535);
    EXPECT_EQ(editor.GetColor(ColorKeyword), 7);     // the bad one and all after it: not
    EXPECT_EQ(editor.GetColor(ColorString), 7);
    EXPECT_EQ(editor.GetFontStyle(2), 0);
    // The stored 12 is not reached, and the editor keeps the size it was created with.
    EXPECT_DOUBLE_EQ(editor.FontSize(), 10.0);
}

TEST(EditorSettings, BadOptionsStopTooAndCurrentOptionsServeAsDefaults)
{
    CodeEditor current;
    current.SetAutoIndentMode(1);
    current.SetColorSyntax(false);
    current.SetCrLf(false);
    // Values missing from the store are taken from the editor this callback returns, here
    // auto-indent mode 1 with syntax colours and CrLf off.
    CurrentOptionsEditor = [&current] { return &current; };
    CodeEditor editor;
    ASSERT_TRUE(LoadEditorSettings(&editor));
    EXPECT_EQ(editor.AutoIndentMode(), 1);
    EXPECT_FALSE(editor.ColorSyntax());
    EXPECT_FALSE(editor.CrLf());

    // The capital F still hits the value read as "fontsize" elsewhere, since value names are
    // compared without regard to case. "big" is no number and ends the load.
    SaveRegString(Hive::CurrentUser, dataKey(), QStringLiteral("Fontsize"), QStringLiteral("big"));
    SaveRegString(Hive::CurrentUser, dataKey(), QStringLiteral("numberingstart"), QStringLiteral("5"));
    CodeEditor other;
    EXPECT_FALSE(LoadEditorSettings(&other));
    EXPECT_EQ(other.LineNumberStart(), 5); // read before the font size
    // `current` still offers 1 as the default here, so 0 means that the load ended before it came
    // to this option.
    EXPECT_EQ(other.AutoIndentMode(), 0);  // after it: untouched
    // The callback holds a reference to the local `current`, so it must not outlive this test.
    CurrentOptionsEditor = nullptr;
}

TEST(EditorSettings, RemovingDefaultHotKeysReachesEveryEditor)
{
    auto &map = EditorKeyMap::instance();
    // The first cut binding is noted beforehand because it has to survive: the removal takes the
    // second one, bringing the count from 2 to 1.
    const int cutFirst = map.binding(CmdCut, 0);
    ASSERT_EQ(map.count(CmdCut), 2);
    CodeEditor before;
    ASSERT_TRUE(RemoveDefaultHotKeys());
    EXPECT_EQ(map.count(CmdCut), 1);
    EXPECT_EQ(map.binding(CmdCut, 0), cutFirst);
    EXPECT_EQ(map.count(CmdPaste), 1);
    EXPECT_EQ(map.count(CmdCopy), 1);
    for (int command : {CmdLineCut, CmdUndo, CmdRedo, CmdLineDelete})
        EXPECT_EQ(map.count(command), 0) << command;
    CodeEditor after;
    // One editor was made before the removal and one after it, which covers both the update of
    // existing editors and the set-up of new ones. A key of 0 means that the command has no
    // binding.
    for (CodeEditor *e : {&before, &after}) {
        EXPECT_EQ(e->standardCommands()->find(QsciCommand::Undo)->key(), 0);
        EXPECT_EQ(e->standardCommands()->find(QsciCommand::SelectionCut)->alternateKey(), 0);
        EXPECT_EQ(e->standardCommands()->find(QsciCommand::SelectionCut)->key(), cutFirst);
    }
    // A second run finds the second bindings gone and stops.
    EXPECT_FALSE(RemoveDefaultHotKeys());
}

} // namespace
