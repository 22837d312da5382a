// The keyboard after a real start: a file named on the command line, and a
// document brought back after a crash, take the keys the user types first,
// with the caption and the tab strip naming them.

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString probeProgram() { return QDir(pellor::test::binDir()).filePath(QStringLiteral("../tests-bin/start_probe")); }

// Starts the program with `arguments`, lets the probe type `keys`, and
// returns what it saw ("name=value" lines).
QMap<QString, QString> startAndType(const QStringList &arguments, const QString &keys, bool crash = false)
{
    const QString out = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("probe")) + QStringLiteral("/seen.txt");
    QFile::remove(out);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELLOR_PROBE_KEYS"), keys);
    env.insert(QStringLiteral("PELLOR_PROBE_OUT"), out);
    if (crash)
        env.insert(QStringLiteral("PELLOR_PROBE_CRASH"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(probeProgram(), arguments);
    EXPECT_TRUE(program.waitForFinished(60000)) << program.readAllStandardError().toStdString();
    QMap<QString, QString> seen;
    QFile file(out);
    if (file.open(QIODevice::ReadOnly))
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                seen.insert(line.left(eq), line.mid(eq + 1));
        }
    return seen;
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = pellor::test::TestEnvironment::instance()->makeDir(QStringLiteral("docs")) + u'/' + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(StartFocus, AFileNamedOnTheCommandLineTakesTheFirstKeys)
{
    const QString path = writeFile(QStringLiteral("named.txt"), "alpha\n");
    const auto seen = startAndType({path}, QStringLiteral("xyz"));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.value("focus"), "editor");
    EXPECT_EQ(seen.value("focusedDocument"), "active");
    EXPECT_TRUE(seen.value("text").startsWith("xyzalpha")) << seen.value("text").toStdString();
    EXPECT_TRUE(seen.value("caption").contains("named.txt")) << seen.value("caption").toStdString();
    EXPECT_TRUE(seen.value("tab").contains("named.txt")) << seen.value("tab").toStdString();
}

TEST(StartFocus, ADocumentBroughtBackAfterACrashTakesTheFirstKeys)
{
    const QString path = writeFile(QStringLiteral("kept.txt"), "beta\n");
    startAndType({path}, QStringLiteral("abc"), true); // typed, autosaved, killed

    const auto seen = startAndType({QStringLiteral("/nointro")}, QStringLiteral("Z"));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.value("focus"), "editor");
    EXPECT_EQ(seen.value("focusedDocument"), "active");
    EXPECT_TRUE(seen.value("caption").contains("kept.txt")) << seen.value("caption").toStdString();
    EXPECT_TRUE(seen.value("text").contains("Z")) << seen.value("text").toStdString();
    EXPECT_TRUE(seen.value("text").contains("abcbeta")) << seen.value("text").toStdString();
    EXPECT_TRUE(seen.value("tab").contains("kept.txt")) << seen.value("tab").toStdString();
}
