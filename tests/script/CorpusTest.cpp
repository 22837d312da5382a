// Runs every script of corpus/ through vbsrun and compares what it prints.
// In a script, "'> text" is an expected MsgBox line, "'! text" the expected
// error line, "'< text" a line of input for InputBox, "'timeout MS" the
// time-out to run with, "'vbsrun ARGS" further options for vbsrun (limits).

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString corpusDir()
{
    return pellor::test::sourceDir() + QStringLiteral("/tests/script/corpus");
}

std::vector<std::string> corpusFiles()
{
    std::vector<std::string> out;
    for (const QString &f : QDir(corpusDir()).entryList({QStringLiteral("*.vbs")}, QDir::Files, QDir::Name))
        out.push_back(f.toStdString());
    return out;
}

struct Expectation
{
    QStringList output, errors;
    QByteArray input;
    int timeout = 10000;
    QStringList options;
};

Expectation expectationsOf(const QString &text)
{
    Expectation e;
    static const QRegularExpression timeoutRe(QStringLiteral("^'timeout (\\d+)$"));
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Leading blanks only: an expected line may end in blanks.
        int lead = 0;
        while (lead < line.size() && line[lead].isSpace())
            ++lead;
        const QString t = line.mid(lead);
        if (t.startsWith(QLatin1String("'> ")) || t == QLatin1String("'>"))
            e.output << t.mid(3);
        else if (t.startsWith(QLatin1String("'! ")))
            e.errors << t.mid(3);
        else if (t.startsWith(QLatin1String("'< ")))
            e.input += t.mid(3).toUtf8() + '\n';
        else if (auto m = timeoutRe.match(t.trimmed()); m.hasMatch())
            e.timeout = m.captured(1).toInt();
        else if (t.startsWith(QLatin1String("'vbsrun ")))
            e.options << t.mid(8).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return e;
}

QStringList linesOf(const QByteArray &bytes)
{
    QString s = QString::fromUtf8(bytes);
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s.isEmpty() ? QStringList() : s.split(QLatin1Char('\n'));
}

class CorpusTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(CorpusTest, PrintsWhatTheScriptExpects)
{
    const QString path = corpusDir() + QLatin1Char('/') + QString::fromStdString(GetParam());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Expectation want = expectationsOf(QString::fromUtf8(f.readAll()));

    QProcess p;
    p.start(QStringLiteral(PELLOR_VBSRUN),
            QStringList{QStringLiteral("--timeout"), QString::number(want.timeout)} + want.options + QStringList{path});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write(want.input);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));

    EXPECT_EQ(linesOf(p.readAllStandardOutput()), want.output);
    EXPECT_EQ(linesOf(p.readAllStandardError()), want.errors);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    if (want.errors.isEmpty())
        EXPECT_EQ(p.exitCode(), 0);
    else
        EXPECT_NE(p.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CorpusTest, ::testing::ValuesIn(corpusFiles()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             for (char &c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

} // namespace

// QStringList printing for failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
QT_END_NAMESPACE
