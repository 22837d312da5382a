#include "platform/filelock/FileLock.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using pellor::platform::Hive;
using pellor::platform::RegistryStore;
using pellor::platform::RegValue;

#include <sys/stat.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Each case gets its own config folder, also when the program runs all cases in one process.
class RegistryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        RegistryStore::resetForTests();
    }
    void TearDown() override { RegistryStore::resetForTests(); }

    QString hivePath() const { return m_config.path() + QStringLiteral("/Pellor/user.reg"); }

    QTemporaryDir m_config;
};

} // namespace

TEST_F(RegistryStoreTest, ValuesKeepTypeAndExactBytesAcrossReload)
{
    struct Case
    {
        const char *label;
        QString name;
        RegValue value;
    };
    const std::vector<Case> cases = {
        {"plain text", QStringLiteral("windowstate"), RegValue::text(QStringLiteral("2"))},
        {"empty text", QStringLiteral("empty"), RegValue::text(QString())},
        {"single NUL", QStringLiteral("nul"), {RegValue::Type::Text, QByteArray(1, '\0')}},
        {"NUL inside", QStringLiteral("inside"), {RegValue::Type::Text, QByteArray("abc\0def", 7)}},
        {"non-UTF-8 bytes", QStringLiteral("latin"), {RegValue::Type::Text, QByteArray("caf\xE9\r\n%41", 8)}},
        {"unicode text", QStringLiteral("uni"), RegValue::text(QStringLiteral("Größe ✓  "))},
        {"expand text", QStringLiteral("path"), {RegValue::Type::ExpandText, "%HOME%\\x"}},
        {"dword", QStringLiteral("dw"), RegValue::dword(0xDEADBEEF)},
        {"binary", QStringLiteral("bin"), {RegValue::Type::Binary, QByteArray("\x00\xFF\n[=]", 6)}},
        {"default value", QString(), RegValue::text(QStringLiteral("Pellor.txt"))},
        {"name with specials", QStringLiteral("@a=b[c]#%d\ne"), RegValue::text(QStringLiteral("x"))},
        {"name @", QStringLiteral("@"), RegValue::text(QStringLiteral("at"))},
    };
    const QString key = QStringLiteral("Software\\Corvane\\Pellor\\Window\\");
    {
        RegistryStore &store = RegistryStore::hive(Hive::CurrentUser);
        for (const Case &c : cases)
            ASSERT_TRUE(store.setValue(key, c.name, c.value)) << c.label;
    }
    RegistryStore::resetForTests();  // a fresh start reads the file
    RegistryStore &store = RegistryStore::hive(Hive::CurrentUser);
    for (const Case &c : cases) {
        const auto got = store.value(key, c.name);
        ASSERT_TRUE(got.has_value()) << c.label;
        EXPECT_EQ(*got, c.value) << c.label;
    }
    EXPECT_EQ(store.valueNames(key).size(), qsizetype(cases.size()));
    // The file is in its one canonical form: reading and writing it again changes no byte.
    const QByteArray file = readAll(hivePath());
    EXPECT_EQ(RegistryStore::serialize(RegistryStore::parse(file).value()), file);
}

TEST_F(RegistryStoreTest, NamesAndKeyPathsMatchWithoutCaseAndKeepFirstSpelling)
{
    RegistryStore &store = RegistryStore::hive(Hive::CurrentUser);
    ASSERT_TRUE(store.setValue(QStringLiteral("Software\\Corvane\\Pellor\\Interface\\Console\\"),
                               QStringLiteral("FontBold"), RegValue::text(QStringLiteral("1"))));
    const auto got = store.value(QStringLiteral("\\software\\CORVANE\\\\pellor\\interface\\console"),
                                 QStringLiteral("Fontbold"));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->data, "1");

    // Overwriting through another spelling changes the data, not the stored name.
    ASSERT_TRUE(store.setValue(QStringLiteral("SOFTWARE\\corvane\\PELLOR\\Interface\\CONSOLE"),
                               QStringLiteral("FONTBOLD"), RegValue::text(QStringLiteral("0"))));
    EXPECT_EQ(store.valueNames(QStringLiteral("Software\\Corvane\\Pellor\\Interface\\Console")),
              QStringList{QStringLiteral("FontBold")});
    EXPECT_EQ(store.value(QStringLiteral("Software\\Corvane\\Pellor\\Interface\\Console"), QStringLiteral("fontbold"))->data,
              "0");

    // A new key under an existing one takes over the existing spelling of its parents.
    ASSERT_TRUE(store.setValue(QStringLiteral("SOFTWARE\\CORVANE\\PELLOR\\Window"), QStringLiteral("tabs"),
                               RegValue::text(QStringLiteral("360"))));
    EXPECT_EQ(store.subKeys(QString()), QStringList{QStringLiteral("Software")});
    EXPECT_EQ(store.subKeys(QStringLiteral("software\\corvane\\pellor")),
              (QStringList{QStringLiteral("Interface"), QStringLiteral("Window")}));
}

TEST_F(RegistryStoreTest, ReadKeysTakeTheSpellingOfWhatWasReadBefore)
{
    // Every key line is spelled anew; the parts already read keep their first
    // spelling, down to the deepest one, while a sibling that only shares
    // letters ("Corv b" with "Corv") lends nothing.
    const QByteArray file = "#PellorHive 1\n"
                            "[Soft\\Corv\\Deep\\One\\Two]\n"
                            "[SOFT\\CORV\\DEEP\\ONE\\Three]\n"
                            "[soft\\corv b]\n"
                            "[SOFT\\corv\\Other]\n"
                            "[Elsewhere]\n";
    const auto data = RegistryStore::parse(file);
    ASSERT_TRUE(data.has_value());
    QStringList paths;
    for (const RegistryStore::Key &key : *data)
        paths << key.path;
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"Elsewhere", "Soft\\Corv\\Deep\\One\\Three", "Soft\\Corv\\Deep\\One\\Two",
                                  "Soft\\Corv\\Other", "Soft\\corv b"}));
}

TEST_F(RegistryStoreTest, KeyTreeOperations)
{
    RegistryStore &store = RegistryStore::hive(Hive::ClassesRoot);
    const auto text = RegValue::text(QStringLiteral("x"));
    ASSERT_TRUE(store.setValue(QStringLiteral("A\\X"), QStringLiteral("v"), text));
    ASSERT_TRUE(store.setValue(QStringLiteral("A\\X\\Deep\\Deeper"), QString(), text));
    // "A B" sorts between "A" and "A\X": it is a sibling, never a child of "A".
    ASSERT_TRUE(store.setValue(QStringLiteral("A B"), QStringLiteral("v"), text));
    ASSERT_TRUE(store.setValue(QStringLiteral("A\\Y"), QStringLiteral("v"), text));

    EXPECT_TRUE(store.keyExists(QStringLiteral("a")));  // exists through its subkeys
    EXPECT_TRUE(store.keyExists(QStringLiteral("A\\X\\Deep")));
    EXPECT_FALSE(store.keyExists(QStringLiteral("A\\Deep")));
    EXPECT_EQ(store.subKeys(QStringLiteral("A")), (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_EQ(store.subKeys(QString()), (QStringList{QStringLiteral("A"), QStringLiteral("A B")}));

    EXPECT_TRUE(store.removeValue(QStringLiteral("a\\x"), QStringLiteral("V")));
    EXPECT_FALSE(store.removeValue(QStringLiteral("a\\x"), QStringLiteral("V")));
    EXPECT_TRUE(store.keyExists(QStringLiteral("A\\X")));  // a key outlives its last value

    EXPECT_TRUE(store.removeKey(QStringLiteral("A\\X")));
    EXPECT_FALSE(store.keyExists(QStringLiteral("A\\X\\Deep\\Deeper")));
    EXPECT_FALSE(store.removeKey(QStringLiteral("A\\X")));
    EXPECT_TRUE(store.removeKey(QStringLiteral("A\\Y")));
    // The parent stays after its last subkey went, also after a restart.
    EXPECT_TRUE(store.keyExists(QStringLiteral("A")));
    EXPECT_TRUE(store.keyExists(QStringLiteral("A B")));
    EXPECT_FALSE(store.removeKey(QString()));

    ASSERT_TRUE(store.createKey(QStringLiteral("Empty\\Key")));
    RegistryStore::resetForTests();
    RegistryStore &again = RegistryStore::hive(Hive::ClassesRoot);
    EXPECT_TRUE(again.keyExists(QStringLiteral("A")));
    EXPECT_TRUE(again.keyExists(QStringLiteral("empty\\key")));
    EXPECT_EQ(again.subKeys(QStringLiteral("A")), QStringList());
    EXPECT_FALSE(again.value(QStringLiteral("A\\X"), QStringLiteral("v")).has_value());
}

TEST_F(RegistryStoreTest, HivesAndProgramStoresAreSeparateFiles)
{
    ASSERT_TRUE(RegistryStore::programStore(QStringLiteral("pellor"))
                    .setValue(QStringLiteral("Info"), QStringLiteral("Times"), RegValue::text(QStringLiteral("1"))));
    EXPECT_FALSE(RegistryStore::hive(Hive::CurrentUser).value(QStringLiteral("Info"), QStringLiteral("Times")));
    EXPECT_FALSE(RegistryStore::hive(Hive::ClassesRoot).value(QStringLiteral("Info"), QStringLiteral("Times")));
    EXPECT_FALSE(RegistryStore::programStore(QStringLiteral("zindle"))
                     .value(QStringLiteral("Info"), QStringLiteral("Times")));
    EXPECT_TRUE(RegistryStore::programStore(QStringLiteral("pellor"))
                    .value(QStringLiteral("Info"), QStringLiteral("Times")));
    EXPECT_NE(RegistryStore::programStore(QStringLiteral("pellor")).filePath(),
              RegistryStore::hive(Hive::CurrentUser).filePath());
    EXPECT_TRUE(RegistryStore::programStore(QStringLiteral("pellor")).filePath().startsWith(m_config.path() + "/Pellor/"));
}

TEST_F(RegistryStoreTest, DamagedHiveReadsEmptyAndIsMovedAsideNotOverwritten)
{
    const std::vector<std::pair<const char *, QByteArray>> damaged = {
        {"not a hive", "garbage\n"},
        {"value before any key", "#PellorHive 1\nname=sz:x\n"},
        {"bad escape", "#PellorHive 1\n[K]\nname=sz:%G1\n"},
        {"cut escape", "#PellorHive 1\n[K]\nname=sz:ab%4\n"},
        {"unknown type", "#PellorHive 1\n[K]\nname=qword:00\n"},
        {"odd hex", "#PellorHive 1\n[K]\nname=binary:ABC\n"},
        {"unterminated key", "#PellorHive 1\n[K\n"},
        {"line without =", "#PellorHive 1\n[K]\nname\n"},
    };
    for (const auto &[label, bytes] : damaged)
        EXPECT_FALSE(RegistryStore::parse(bytes).has_value()) << label;
    // What a hand edit may leave and is still read.
    const auto tolerated = RegistryStore::parse("#PellorHive 1\r\n\r\n# note\r\n[\\K\\]\r\nn=sz:a b \r\n[k]\r\nm=dword:01000000");
    ASSERT_TRUE(tolerated.has_value());
    EXPECT_EQ(tolerated->value(QStringLiteral("k")).values.size(), 2);
    EXPECT_EQ(tolerated->value(QStringLiteral("k")).values.value(QStringLiteral("n")).value.data, "a b ");
    EXPECT_TRUE(RegistryStore::parse(QByteArray()).has_value());

    const QByteArray garbage("#PellorHive 1\n[Software]\nwindowstate=sz:%ZZ\n");
    ASSERT_TRUE(writeAll(hivePath(), garbage));
    RegistryStore &store = RegistryStore::hive(Hive::CurrentUser);
    EXPECT_FALSE(store.value(QStringLiteral("Software"), QStringLiteral("windowstate")).has_value());
    EXPECT_FALSE(QFile::exists(hivePath()));
    EXPECT_EQ(readAll(hivePath() + ".damaged"), garbage);

    ASSERT_TRUE(store.setValue(QStringLiteral("Software"), QStringLiteral("tabs"), RegValue::text(QStringLiteral("0"))));
    EXPECT_EQ(readAll(hivePath() + ".damaged"), garbage);
    EXPECT_TRUE(store.value(QStringLiteral("Software"), QStringLiteral("tabs")).has_value());

    // A second damaged file does not replace the first one kept aside.
    ASSERT_TRUE(writeAll(hivePath(), "junk"));
    EXPECT_FALSE(store.value(QStringLiteral("Software"), QStringLiteral("tabs")).has_value());
    EXPECT_EQ(readAll(hivePath() + ".damaged"), garbage);
    EXPECT_EQ(readAll(hivePath() + ".damaged.2"), "junk");
}

TEST_F(RegistryStoreTest, DamagedHiveFoundWhileLockedIsStillMovedAsideBeforeTheNextWrite)
{
    const QByteArray garbage("not a hive at all");
    ASSERT_TRUE(writeAll(hivePath(), garbage));
    RegistryStore &store = RegistryStore::hive(Hive::CurrentUser);
    {
        pellor::platform::FileLock other(hivePath() + QStringLiteral(".lock"));  // another writer is busy
        ASSERT_TRUE(other.tryLock(0));
        EXPECT_FALSE(store.value(QStringLiteral("K"), QStringLiteral("n")).has_value());
        EXPECT_EQ(readAll(hivePath()), garbage);  // could not be moved yet
    }
    ASSERT_TRUE(store.setValue(QStringLiteral("K"), QStringLiteral("n"), RegValue::text(QStringLiteral("v"))));
    EXPECT_EQ(readAll(hivePath() + ".damaged"), garbage);
    RegistryStore::resetForTests();
    EXPECT_EQ(RegistryStore::hive(Hive::CurrentUser).value(QStringLiteral("k"), QStringLiteral("N"))->data, "v");
}

TEST_F(RegistryStoreTest, FailedWriteReportsFalseAndChangesNothing)
{
    // The settings folder cannot be made: a file stands where it should be.
    ASSERT_TRUE(writeAll(m_config.path() + QStringLiteral("/Pellor"), "in the way"));
    RegistryStore &store = RegistryStore::hive(Hive::CurrentUser);
    EXPECT_FALSE(store.setValue(QStringLiteral("K"), QStringLiteral("n"), RegValue::text(QStringLiteral("v"))));
    EXPECT_FALSE(store.value(QStringLiteral("K"), QStringLiteral("n")).has_value());
    EXPECT_FALSE(store.keyExists(QStringLiteral("K")));
    EXPECT_EQ(readAll(m_config.path() + QStringLiteral("/Pellor")), "in the way");
}

TEST_F(RegistryStoreTest, TwoStoresOnOneFileSeeAndKeepEachOthersWrites)
{
    RegistryStore first(hivePath());
    RegistryStore second(hivePath());
    ASSERT_TRUE(first.setValue(QStringLiteral("K"), QStringLiteral("a"), RegValue::text(QStringLiteral("1"))));
    EXPECT_TRUE(second.value(QStringLiteral("K"), QStringLiteral("a")).has_value());  // loaded now
    ASSERT_TRUE(first.setValue(QStringLiteral("K"), QStringLiteral("b"), RegValue::text(QStringLiteral("2"))));
    // second's cache is stale; its write must merge, not replace.
    ASSERT_TRUE(second.setValue(QStringLiteral("K"), QStringLiteral("c"), RegValue::text(QStringLiteral("3"))));
    ASSERT_TRUE(first.removeValue(QStringLiteral("K"), QStringLiteral("a")));
    for (RegistryStore *s : {&first, &second}) {
        EXPECT_FALSE(s->value(QStringLiteral("K"), QStringLiteral("a")).has_value());
        EXPECT_EQ(s->value(QStringLiteral("K"), QStringLiteral("b"))->data, "2");
        EXPECT_EQ(s->value(QStringLiteral("K"), QStringLiteral("c"))->data, "3");
    }
}

// Run as a child process by the test below; not a test on its own.
TEST(RegistryChild, DISABLED_WriteValues)
{
    const QString config = qEnvironmentVariable("PELLOR_REGISTRY_CHILD_CONFIG");
    const QString id = qEnvironmentVariable("PELLOR_REGISTRY_CHILD_ID");
    if (config.isEmpty() || id.isEmpty())
        GTEST_SKIP() << "only run by TwoProcesses.ConcurrentWritersLoseNothing";
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    RegistryStore::resetForTests();
    // Start together so that the writes really overlap.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(config + QStringLiteral("/go")) && waited.elapsed() < 20000)
        QThread::msleep(1);
    RegistryStore &store = RegistryStore::hive(Hive::CurrentUser);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(store.setValue(QStringLiteral("Software\\Corvane\\Pellor\\Shared"), id + QString::number(i),
                                   RegValue::text(id + QStringLiteral("-") + QString::number(i))));
}

TEST_F(RegistryStoreTest, TwoProcessesWritingAtOnceLoseNothing)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char *id : {"a", "b"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PELLOR_REGISTRY_CHILD_CONFIG"), m_config.path());
        env.insert(QStringLiteral("PELLOR_REGISTRY_CHILD_ID"), QString::fromLatin1(id));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=RegistryChild.DISABLED_WriteValues"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(p->waitForStarted(10000));
        children.push_back(std::move(p));
    }
    ASSERT_TRUE(writeAll(m_config.path() + QStringLiteral("/go"), "go"));
    for (auto &p : children) {
        ASSERT_TRUE(p->waitForFinished(90000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    RegistryStore::resetForTests();
    RegistryStore &store = RegistryStore::hive(Hive::CurrentUser);
    const QString key = QStringLiteral("software\\corvane\\pellor\\shared");
    EXPECT_EQ(store.valueNames(key).size(), 400);
    for (const char *id : {"a", "b"})
        for (int i = 0; i < 200; ++i) {
            const QString name = QString::fromLatin1(id) + QString::number(i);
            const auto v = store.value(key, name);
            ASSERT_TRUE(v.has_value()) << qPrintable(name);
            EXPECT_EQ(v->data, (name.left(1) + "-" + QString::number(i)).toUtf8());
        }
    EXPECT_FALSE(QFile::exists(hivePath() + ".damaged"));
}

TEST_F(RegistryStoreTest, RewritingTheSameValueLeavesTheFileAlone)
{
    // Every real write replaces the file (a new inode); a rewrite of what is
    // there must not.
    const auto inodeOf = [](const QString &path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    auto &store = RegistryStore::hive(Hive::CurrentUser);
    const RegValue text{RegValue::Type::Text, "0"};
    ASSERT_TRUE(store.setValue(QStringLiteral("A\\B"), QStringLiteral("First"), text));
    const ino_t written = inodeOf(hivePath());
    ASSERT_NE(written, ino_t(0));

    EXPECT_TRUE(store.setValue(QStringLiteral("a\\b"), QStringLiteral("FIRST"), text));
    EXPECT_EQ(inodeOf(hivePath()), written);

    // Another type or other bytes are a change.
    EXPECT_TRUE(store.setValue(QStringLiteral("A\\B"), QStringLiteral("First"), RegValue{RegValue::Type::Dword, "0"}));
    EXPECT_NE(inodeOf(hivePath()), written);
    EXPECT_EQ(store.value(QStringLiteral("A\\B"), QStringLiteral("First"))->type, RegValue::Type::Dword);
    EXPECT_TRUE(store.setValue(QStringLiteral("A\\B"), QStringLiteral("First"), RegValue{RegValue::Type::Dword, "1"}));
    EXPECT_EQ(store.value(QStringLiteral("A\\B"), QStringLiteral("First"))->data, "1");
}

// A batch replaces the file once at its end; inside it the changes read back
// from memory and another instance sees them only afterwards, all together.
TEST_F(RegistryStoreTest, BatchWritesTheFileOnceAtTheEnd)
{
    RegistryStore store(hivePath());
    RegistryStore other(hivePath());
    ASSERT_TRUE(store.setValue(QStringLiteral("A"), QStringLiteral("kept"), RegValue::text(QStringLiteral("1"))));
    const QByteArray before = readAll(hivePath());
    const bool written = store.batch([&] {
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(store.setValue(QStringLiteral("B\\%1").arg(i), {}, RegValue::dword(i)));
        ASSERT_TRUE(store.removeKey(QStringLiteral("B\\7")));
        EXPECT_EQ(store.value(QStringLiteral("B\\3"), {}), RegValue::dword(3));
        EXPECT_EQ(readAll(hivePath()), before);
    });
    EXPECT_TRUE(written);
    EXPECT_EQ(other.subKeys(QStringLiteral("B")).size(), 49);
    EXPECT_EQ(other.value(QStringLiteral("A"), QStringLiteral("kept")), RegValue::text(QStringLiteral("1")));
    EXPECT_FALSE(other.keyExists(QStringLiteral("B\\7")));

    // A batch that changes nothing leaves the file alone.
    const QByteArray after = readAll(hivePath());
    EXPECT_TRUE(store.batch([&] { store.setValue(QStringLiteral("A"), QStringLiteral("kept"), RegValue::text(QStringLiteral("1"))); }));
    EXPECT_EQ(readAll(hivePath()), after);
}
