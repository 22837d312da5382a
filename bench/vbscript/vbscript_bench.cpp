// Runs a 5-million-step loop (arithmetic, string building, a function call)
// through our interpreter and the same program through the system's python3,
// a RegExp.Replace over a 10 MB text against python's re.sub on the same text,
// and times the parsing of a 10,000-line script. Prints "name: value unit"
// lines and the ratios of the run times.

#include "platform/script/ScriptControl.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using pellor::platform::ScriptControl;

namespace {

constexpr int kSteps = 5000000;
// The system's interpreter, not whichever one comes first on PATH.
constexpr auto kPython = "/usr/bin/python3";
constexpr qsizetype kRegexTextSize = 10 * 1024 * 1024;

QString vbProgram()
{
    return QStringLiteral(
               "Function Step1(x)\n"
               "  Step1 = (x * 3 + 7) Mod 1000\n"
               "End Function\n"
               "Function Main()\n"
               "  Dim i, acc, s, n\n"
               "  acc = 0: s = \"\": n = 0\n"
               "  For i = 1 To %1\n"
               "    acc = acc + Step1(i)\n"
               "    s = s & Chr(65 + (i Mod 26))\n"
               "    If Len(s) >= 100 Then\n"
               "      n = n + Len(s)\n"
               "      s = \"\"\n"
               "    End If\n"
               "  Next\n"
               "  Main = acc & \" \" & n\n"
               "End Function\n")
        .arg(kSteps);
}

QString pyProgram()
{
    return QStringLiteral(
               "def step1(x):\n"
               "    return (x * 3 + 7) % 1000\n"
               "def main():\n"
               "    acc = 0\n"
               "    s = ''\n"
               "    n = 0\n"
               "    for i in range(1, %1 + 1):\n"
               "        acc = acc + step1(i)\n"
               "        s = s + chr(65 + (i % 26))\n"
               "        if len(s) >= 100:\n"
               "            n = n + len(s)\n"
               "            s = ''\n"
               "    return '%d %d' % (acc, n)\n"
               "print(main())\n")
        .arg(kSteps);
}

// A long script of procedures, as a big user script is.
QString longScript(int lines)
{
    QString code;
    int written = 0;
    for (int p = 0; written < lines; ++p) {
        code += QStringLiteral("Function F%1(a, b)\n"
                               "  Dim t, k\n"
                               "  t = a * 2 + b - %1\n"
                               "  If t > 100 Then\n"
                               "    t = t Mod 7\n"
                               "  ElseIf t < 0 Then\n"
                               "    t = -t\n"
                               "  End If\n"
                               "  For k = 1 To 3: t = t & \"x\": Next\n"
                               "  F%1 = Len(t) + UBound(Split(\"a,b,c\", \",\"))\n"
                               "End Function\n")
                    .arg(p);
        written += 11;
    }
    return code;
}

// A 10 MB log-like text: order lines with mail addresses and dates, varied
// by a fixed generator so both sides see the same bytes.
QString regexText()
{
    static const char *const names[] = {"ann", "bob", "carla", "dmitri", "eve", "farouk", "gia", "hal"};
    static const char *const hosts[] = {"example", "mail", "shop", "post"};
    QString text;
    text.reserve(kRegexTextSize + 200);
    uint32_t r = 12345;
    auto next = [&r] { return r = r * 1103515245u + 12345u, (r >> 8) & 0xFFFFFF; };
    while (text.size() < kRegexTextSize) {
        const uint32_t a = next(), b = next();
        text += QStringLiteral("order %1 for %2.%3@%4.com paid %5.%6 on %7-%8-%9; ref %10\n")
                    .arg(a % 1000000, 6, 10, QLatin1Char('0'))
                    .arg(QLatin1String(names[a % 8]), QLatin1String(names[b % 8]), QLatin1String(hosts[b % 4]))
                    .arg(b % 500)
                    .arg(a % 100, 2, 10, QLatin1Char('0'))
                    .arg(2000 + b % 25)
                    .arg(1 + a % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + b % 28, 2, 10, QLatin1Char('0'))
                    .arg(a ^ b, 0, 16);
    }
    text.truncate(kRegexTextSize);
    return text;
}

QByteArray md5(const QString &s)
{
    return QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex();
}

void line(const char *name, double value, const char *unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    ScriptControl sc;
    sc.Timeout = -1;
    QElapsedTimer t;
    t.start();
    if (!sc.AddCode(vbProgram())) {
        std::fprintf(stderr, "script error: %s\n", qPrintable(sc.Error.description));
        return 1;
    }
    const QString vbResult = sc.Run(QStringLiteral("Main")).toString();
    const double vbSeconds = t.nsecsElapsed() / 1e9;
    line("vbscript_5m_steps", vbSeconds, "s");

    double pySeconds = 0;
    const QString python = QString::fromLatin1(kPython);
    const bool havePython = QFileInfo(python).isExecutable();
    if (!havePython) {
        std::printf("%s: not found\n", kPython);
    } else {
        QProcess p;
        t.restart();
        p.start(python, {QStringLiteral("-c"), pyProgram()});
        p.waitForFinished(-1);
        pySeconds = t.nsecsElapsed() / 1e9;
        const QString pyResult = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        line("python_5m_steps", pySeconds, "s");
        if (pyResult != vbResult)
            std::printf("results differ: vbscript %s, python %s\n", qPrintable(vbResult), qPrintable(pyResult));
    }

    // Regular expressions: the same pattern and replacement on the same text,
    // timed around the replace alone on both sides. A pattern that starts
    // with a class of few members (dates) and one that starts with a word
    // that may backtrack (mail addresses).
    struct RegexCase { const char *name, *pattern, *vbReplacement, *pyReplacement; };
    const RegexCase cases[] = {
        {"dates", R"((\d{4})-(\d\d)-(\d\d))", "$3.$2.$1", R"(\3.\2.\1)"},
        {"mail", R"((\w+)\.(\w+)@(\w+)\.com)", "$2 $1 at $3", R"(\2 \1 at \3)"},
    };
    const QString text = regexText();
    QTemporaryFile textFile;
    if (havePython) {
        textFile.open();
        textFile.write(text.toUtf8());
        textFile.flush();
    }
    std::vector<std::pair<std::string, double>> regexRatios;
    for (const RegexCase &c : cases) {
        ScriptControl rx;
        rx.Timeout = -1;
        rx.AddCode(QStringLiteral("Function Swap(text, pattern, replacement)\n"
                                  "  Dim re\n"
                                  "  Set re = New RegExp\n"
                                  "  re.Pattern = pattern\n"
                                  "  re.Global = True\n"
                                  "  Swap = re.Replace(text, replacement)\n"
                                  "End Function\n"));
        t.restart();
        const QString vbReplaced = rx.Run(QStringLiteral("Swap"), {text, QString::fromLatin1(c.pattern),
                                                                    QString::fromLatin1(c.vbReplacement)}).toString();
        const double vbRegex = t.nsecsElapsed() / 1e9;
        if (vbReplaced.isEmpty())
            std::printf("script error: %s\n", qPrintable(rx.Error.description));
        const std::string name = c.name;
        line(("vbscript_regexp_replace_10mb_" + name).c_str(), vbRegex, "s");
        if (!havePython)
            continue;
        const QString script = QStringLiteral(
            "import re, sys, time, hashlib\n"
            "text = open(sys.argv[1], encoding='ascii', newline='').read()\n"
            "t = time.perf_counter()\n"
            "out = re.sub(sys.argv[2], sys.argv[3], text)\n"
            "e = time.perf_counter() - t\n"
            "print(e)\n"
            "print(hashlib.md5(out.encode()).hexdigest())\n");
        QProcess p;
        p.start(python, {QStringLiteral("-c"), script, textFile.fileName(), QString::fromLatin1(c.pattern),
                         QString::fromLatin1(c.pyReplacement)});
        p.waitForFinished(-1);
        const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        const double pyRegex = out.value(0).toDouble();
        line(("python_re_sub_10mb_" + name).c_str(), pyRegex, "s");
        if (out.value(1).toLatin1() != md5(vbReplaced))
            std::printf("regexp results differ: %s\n", c.name);
        if (pyRegex > 0)
            regexRatios.emplace_back(name, vbRegex / pyRegex);
    }

    const QString big = longScript(10000);
    ScriptControl parser;
    t.restart();
    const bool parsed = parser.AddCode(big);
    const double parseMs = t.nsecsElapsed() / 1e6;
    line("parse_10000_lines", parseMs, "ms");
    if (!parsed)
        std::printf("parse error: %s (line %d)\n", qPrintable(parser.Error.description), parser.Error.line);
    line("parse_share_of_run", 100.0 * parseMs / 1000.0 / vbSeconds, "%");

    if (pySeconds > 0)
        std::printf("ratio vbscript/python: %.2f\n", vbSeconds / pySeconds);
    for (const auto &[name, ratio] : regexRatios)
        std::printf("ratio regexp_replace/re_sub %s: %.2f\n", name.c_str(), ratio);
    return 0;
}
