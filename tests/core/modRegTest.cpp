#include "core/modReg.h"
#include "platform/paths/AppPaths.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using pellor::platform::Hive;
using pellor::platform::RegistryStore;
using pellor::platform::RegValue;

namespace {

const QString kRoot = QStringLiteral("Software\\Corvane\\Pellor");

class ModRegTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        RegistryStore::resetForTests();
        SettingsRootKey = kRoot;
    }
    void TearDown() override { RegistryStore::resetForTests(); }

    static RegistryStore &user() { return RegistryStore::hive(Hive::CurrentUser); }
    // Raw bytes of a value under the root, as another tool would see them.
    static QByteArray raw(const QString &key, const QString &name)
    {
        const auto v = user().value(kRoot + key, name);
        return v ? v->data : QByteArray("<missing>");
    }
    static void putRaw(const QString &key, const QString &name, const RegValue &v)
    {
        ASSERT_TRUE(user().setValue(kRoot + key, name, v));
    }

    QTemporaryDir m_config;
};

} // namespace

// Every value of the settings table that this module and its callers read:
// missing, empty and non-text all give the reader's default, in its own kind.
TEST_F(ModRegTest, SettingsTableDefaults)
{
    struct Case
    {
        QString key;     // under the root
        QString writer;  // the name the writer uses
        QString reader;  // the name the reader uses
        QVariant def;
    };
    auto same = [](const char *key, const char *name, QVariant def) {
        return Case{QString::fromLatin1(key), QString::fromLatin1(name), QString::fromLatin1(name), std::move(def)};
    };
    std::vector<Case> cases = {
        same("\\Window\\", "windowstate", 2),
        same("\\Window\\", "left", 1980),
        same("\\Window\\", "top", 1980),
        same("\\Window\\", "width", 10080),
        same("\\Window\\", "height", 5640),
        same("\\Window\\", "statusbar", true),
        same("\\Window\\", "tabs", 360),
        same("\\Window\\", "indent", false),
        same("\\Settings\\", "whitespace", false),
        same("\\Settings\\", "hlline", false),
        same("\\Interface\\QvBars\\", "workpanel", true),
        same("\\Interface\\QvBars\\", "lookpanel", true),
        same("\\Interface\\QvBars\\", "outpanel", true),
        same("\\Interface\\Toolbars\\", "Toolbar1", true),
        same("\\Interface\\Toolbars\\", "Toolbar4", false),
        same("\\Interface\\Times\\", "First", 1),
        {QStringLiteral("\\Interface\\Autosave\\"), QStringLiteral("Value"), QStringLiteral("value"), true},
        same("\\Interface\\Workdir\\", "Path", QString()),
        same("\\Interface\\outpanel\\", "Pane", 1),
        same("\\Interface\\Options\\", "Welcome", 1),
        same("\\Interface\\Options\\", "ProjectFolder", QStringLiteral("C:\\Projects")),
        same("\\Interface\\Lookup\\", "Pane", 3),
        same("\\Interface\\Console\\", "0", 0),
        same("\\Interface\\Console\\", "1", 16777215),
        same("\\Interface\\Console\\", "Font", QStringLiteral("Courier New")),
        {QStringLiteral("\\Interface\\Console\\"), QStringLiteral("FontBold"), QStringLiteral("Fontbold"), 0},
        {QStringLiteral("\\Interface\\Console\\"), QStringLiteral("fontsize"), QStringLiteral("Fontsize"), 8},
    };
    for (int i = 0; i < 8; ++i)
        cases.push_back({QStringLiteral("\\Interface\\Settings\\"), QStringLiteral("cust%1").arg(i),
                         QStringLiteral("cust%1").arg(i), 16777215});

    const QString interfacePrefix = QStringLiteral("\\Interface\\");
    for (const Case &c : cases) {
        const QString label = c.key + c.reader;
        // The section store reads the same value as the primitive does.
        auto read = [&] {
            const QVariant direct = GetRegString(Hive::CurrentUser, kRoot + c.key, c.reader, c.def);
            if (c.key.startsWith(interfacePrefix)) {
                const QString section = c.key.mid(interfacePrefix.size()).chopped(1);
                EXPECT_EQ(GetInterfaceSetting(section, c.reader, c.def), direct) << qPrintable(label);
            }
            return direct;
        };
        auto expectDefault = [&](const char *state) {
            const QVariant got = read();
            EXPECT_EQ(got.typeId(), c.def.typeId()) << qPrintable(label) << " " << state;
            EXPECT_EQ(got, c.def) << qPrintable(label) << " " << state;
        };
        expectDefault("missing");
        SaveRegString(Hive::CurrentUser, kRoot + c.key, c.writer, QString());
        EXPECT_EQ(raw(c.key, c.reader), QByteArray()) << qPrintable(label);  // stored, zero bytes
        expectDefault("empty");
        putRaw(c.key, c.writer, RegValue::dword(7));
        expectDefault("REG_DWORD");
        putRaw(c.key, c.writer, {RegValue::Type::ExpandText, "7"});
        expectDefault("REG_EXPAND_SZ");
        putRaw(c.key, c.writer, {RegValue::Type::Binary, "7"});
        expectDefault("binary");
        SaveRegString(Hive::CurrentUser, kRoot + c.key, c.writer, QStringLiteral("7"));
        EXPECT_EQ(read(), QVariant(QStringLiteral("7"))) << qPrintable(label) << " written as " << qPrintable(c.writer);
    }
}

TEST_F(ModRegTest, TextEndsAtFirstNul)
{
    const std::vector<std::pair<QByteArray, QVariant>> cases = {
        {QByteArray(1, '\0'), QString()},                    // a single NUL is an empty text
        {QByteArray("abc\0def", 7), QStringLiteral("abc")},
        {QByteArray("abc\0", 4), QStringLiteral("abc")},   // written with its terminator
        {QByteArray("\0abc", 4), QString()},
        {QByteArray("caf\xC3\xA9"), QStringLiteral("café")},
        {QByteArray("caf\xE9"), QStringLiteral("café")},    // 8-bit text put there by another tool
    };
    for (const auto &[bytes, expected] : cases) {
        putRaw(QStringLiteral("\\Interface\\Nul\\"), QStringLiteral("v"), {RegValue::Type::Text, bytes});
        const QVariant got = GetInterfaceSetting(QStringLiteral("Nul"), QStringLiteral("V"), 42);
        EXPECT_EQ(got.typeId(), QMetaType::QString) << bytes.toHex().constData();
        EXPECT_EQ(got, expected) << bytes.toHex().constData();
    }
}

TEST_F(ModRegTest, SavedTextForms)
{
    const std::vector<std::pair<QVariant, QByteArray>> cases = {
        {true, "True"},   {false, "False"}, {42, "42"},         {-5, "-5"},
        {qlonglong(16777215), "16777215"},  {3.0, "3"},         {2.5, "2.5"},
        {QStringLiteral("C:\\Projects"), "C:\\Projects"},       {QStringLiteral("Größe"), "Gr\xC3\xB6\xC3\x9F" "e"},
    };
    for (const auto &[value, stored] : cases) {
        SaveInterfaceSetting(QStringLiteral("Forms"), QStringLiteral("v"), value);
        EXPECT_EQ(raw(QStringLiteral("\\Interface\\Forms\\"), QStringLiteral("v")), stored) << stored.constData();
    }
}

TEST_F(ModRegTest, Conversions)
{
    struct Case
    {
        QVariant in;
        std::optional<bool> asBool;  // nullopt: the conversion fails
        std::optional<int> asInt;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("True"), true, -1},     {QStringLiteral("fALSE"), false, 0},
        {QStringLiteral(" true "), true, -1},   {QStringLiteral("1"), true, 1},
        {QStringLiteral("0"), false, 0},        {QStringLiteral("-1"), true, -1},
        {QStringLiteral(" 7 "), true, 7},       {QStringLiteral("2.5"), true, 2},
        {QStringLiteral("3.5"), true, 4},       {QStringLiteral("&H10"), true, 16},
        {QStringLiteral("abc"), {}, {}},        {QString(), {}, {}},
        {QStringLiteral("1x"), {}, {}},         {QStringLiteral("99999999999"), true, {}},
        {true, true, -1},                       {false, false, 0},
        {0, false, 0},                          {360, true, 360},
        {QVariant(), false, 0},
    };
    for (const Case &c : cases) {
        const QString label = c.in.toString() + QStringLiteral(" (") + QString::fromLatin1(c.in.typeName()) + ')';
        bool ok = true;
        const bool b = VarToBool(c.in, &ok);
        EXPECT_EQ(ok, c.asBool.has_value()) << qPrintable(label);
        if (c.asBool) {
            EXPECT_EQ(b, *c.asBool) << qPrintable(label);
        }
        const int n = VarToInt(c.in, &ok);
        EXPECT_EQ(ok, c.asInt.has_value()) << qPrintable(label);
        if (c.asInt) {
            EXPECT_EQ(n, *c.asInt) << qPrintable(label);
        }
    }
}

TEST_F(ModRegTest, NoRootKeyOpensMaximisedWithStatusBarAndTabs)
{
    for (bool indentCheck : {true, false}) {
        const WindowSettings w = LoadWindowSettings(indentCheck);
        EXPECT_EQ(w.windowState, 2);
        EXPECT_TRUE(w.statusBar);
        EXPECT_EQ(w.tabs, 360);
        EXPECT_TRUE(w.windowTabsChecked);
        EXPECT_EQ(w.indent, indentCheck);
        EXPECT_EQ(std::tuple(w.left, w.top, w.width, w.height), std::tuple(1980, 1980, 10080, 5640));
    }
    EXPECT_FALSE(LoadWhitespaceSetting());
    EXPECT_FALSE(LoadHighlightLineSetting());
    EXPECT_FALSE(user().keyExists(kRoot));  // defaults are never written back
}

TEST_F(ModRegTest, WindowStateAndStripValues)
{
    struct Case
    {
        const char *name;
        const char *stored;
        int state, tabs;
        bool tabsChecked, statusBar, indent;
    };
    const std::vector<Case> cases = {
        {"windowstate", "1", 2, 360, true, true, true},      // minimised comes back maximised
        {"windowstate", "0", 0, 360, true, true, true},
        {"windowstate", "abc", 2, 360, true, true, true},
        {"windowstate", "7", 2, 360, true, true, true},
        {"tabs", "0", 2, 0, false, true, true},
        {"tabs", "500", 2, 500, true, true, true},
        {"tabs", "abc", 2, 360, true, true, true},
        {"tabs", "-5", 2, 360, true, true, true},
        {"tabs", "1500", 2, 1500, true, true, true},
        {"tabs", "1501", 2, 360, true, true, true},          // higher than a strip may be
        {"tabs", "2147483647", 2, 360, true, true, true},
        {"statusbar", "False", 2, 360, true, false, true},
        {"statusbar", "0", 2, 360, true, false, true},
        {"statusbar", "abc", 2, 360, true, true, true},
        {"indent", "False", 2, 360, true, true, false},
        {"indent", "abc", 2, 360, true, true, true},         // unreadable: the item's current check
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(user().removeKey(kRoot) || !user().keyExists(kRoot));
        SaveRegString(Hive::CurrentUser, kRoot + QStringLiteral("\\Window\\"), QString::fromLatin1(c.name),
                      QString::fromLatin1(c.stored));
        const WindowSettings w = LoadWindowSettings(true);
        const std::string label = std::string(c.name) + "=" + c.stored;
        EXPECT_EQ(w.windowState, c.state) << label;
        EXPECT_EQ(w.tabs, c.tabs) << label;
        EXPECT_EQ(w.windowTabsChecked, c.tabsChecked) << label;
        EXPECT_EQ(w.statusBar, c.statusBar) << label;
        EXPECT_EQ(w.indent, c.indent) << label;
    }
}

TEST(WindowBounds, StoredBoundsAreFittedOntoTheScreen)
{
    const QRect screen(0, 0, 1920, 1040);
    struct Case
    {
        const char *label;
        QRect stored, expected;
    };
    const std::vector<Case> cases = {
        {"inside stays", QRect(100, 50, 800, 600), QRect(100, 50, 800, 600)},
        {"too large shrinks", QRect(0, 0, 143165576, 143165576), screen},
        {"far left comes in", QRect(-143165576, 10, 800, 600), QRect(0, 10, 800, 600)},
        {"past the bottom right comes in", QRect(1800, 1000, 800, 600), QRect(1120, 440, 800, 600)},
        {"wide and off to the right", QRect(5000, 0, 3000, 600), QRect(0, 0, 1920, 600)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitWindowBounds(c.stored, screen), c.expected) << c.label;
    // A second screen to the left: its area counts.
    EXPECT_EQ(FitWindowBounds(QRect(-1500, 0, 800, 600), QRect(-1920, 0, 3840, 1080)), QRect(-1500, 0, 800, 600));
}

TEST_F(ModRegTest, BoundsOfANormalExitSurviveAMaximisedExit)
{
    WindowSettings normal;
    normal.windowState = 0;
    normal.left = -120;
    normal.top = 200;
    normal.width = 9000;
    normal.height = 7000;
    normal.statusBar = false;
    normal.tabs = 0;
    normal.indent = true;
    SaveWindowSettings(normal);
    EXPECT_EQ(raw(QStringLiteral("\\Window\\"), QStringLiteral("statusbar")), "False");
    EXPECT_EQ(raw(QStringLiteral("\\Window\\"), QStringLiteral("indent")), "True");
    EXPECT_EQ(raw(QStringLiteral("\\Window\\"), QStringLiteral("left")), "-120");

    WindowSettings back = LoadWindowSettings(false);
    EXPECT_EQ(std::tuple(back.windowState, back.left, back.top, back.width, back.height),
              std::tuple(0, -120, 200, 9000, 7000));
    EXPECT_FALSE(back.statusBar);
    EXPECT_EQ(back.tabs, 0);
    EXPECT_FALSE(back.windowTabsChecked);
    EXPECT_TRUE(back.indent);

    WindowSettings maximised;  // other bounds, which must not be written
    maximised.left = maximised.top = 1;
    SaveWindowSettings(maximised);
    EXPECT_EQ(LoadWindowSettings(false).windowState, 2);
    EXPECT_EQ(raw(QStringLiteral("\\Window\\"), QStringLiteral("windowstate")), "2");
    EXPECT_EQ(raw(QStringLiteral("\\Window\\"), QStringLiteral("left")), "-120");

    SaveRegString(Hive::CurrentUser, kRoot + QStringLiteral("\\Window\\"), QStringLiteral("windowstate"),
                  QStringLiteral("0"));
    back = LoadWindowSettings(false);
    EXPECT_EQ(std::tuple(back.windowState, back.left, back.top, back.width, back.height),
              std::tuple(0, -120, 200, 9000, 7000));
}

TEST_F(ModRegTest, ViewSettings)
{
    SaveWhitespaceSetting(true);
    EXPECT_EQ(raw(QStringLiteral("\\Settings\\"), QStringLiteral("whitespace")), "True");
    EXPECT_TRUE(LoadWhitespaceSetting());
    SaveWhitespaceSetting(false);
    EXPECT_FALSE(LoadWhitespaceSetting());

    // "hlline" is only ever set outside the program.
    putRaw(QStringLiteral("\\Settings\\"), QStringLiteral("HLLine"), RegValue::text(QStringLiteral("True")));
    EXPECT_TRUE(LoadHighlightLineSetting());
    putRaw(QStringLiteral("\\Settings\\"), QStringLiteral("hlline"), RegValue::text(QStringLiteral("abc")));
    EXPECT_FALSE(LoadHighlightLineSetting());
    putRaw(QStringLiteral("\\Settings\\"), QStringLiteral("whitespace"), RegValue::dword(1));
    EXPECT_FALSE(LoadWhitespaceSetting());
}

TEST_F(ModRegTest, RunInfo)
{
    SaveRunInfo(0);
    EXPECT_EQ(raw(QStringLiteral("\\Info"), QStringLiteral("LastErr")), "0");
    EXPECT_EQ(raw(QStringLiteral("\\Info"), QStringLiteral("path")),
              pellor::platform::AppPaths::programFolder().toUtf8());
    EXPECT_FALSE(raw(QStringLiteral("\\Info"), QStringLiteral("Path")).endsWith('/'));
    const QByteArray date = raw(QStringLiteral("\\Info"), QStringLiteral("Lastrun"));
    EXPECT_EQ(QLocale().toDate(QString::fromUtf8(date), QLocale::ShortFormat).isValid(), true) << date.constData();
    EXPECT_EQ(date, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toUtf8());
    SaveRunInfo(91);
    EXPECT_EQ(raw(QStringLiteral("\\Info"), QStringLiteral("LastErr")), "91");
}

TEST_F(ModRegTest, FirstRunMarkerLivesOutsideTheRoot)
{
    EXPECT_EQ(ReadFirstRunMarker(), QStringLiteral("0"));
    WriteFirstRunMarker(QStringLiteral("1"));
    RegistryStore::resetForTests();  // as at the next start
    EXPECT_EQ(ReadFirstRunMarker(), QStringLiteral("1"));
    EXPECT_FALSE(user().keyExists(kRoot));
    EXPECT_FALSE(user().keyExists(QStringLiteral("Info")));
}
