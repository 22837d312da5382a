// Runs a 5-million-step loop (arithmetic, string building, a function call)
// through our interpreter and the same program through python3, and times the
// parsing of a 10,000-line script. Prints "name: value unit" lines and the
// ratio of the two run times.

#include "platform/script/ScriptControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdio>

using pellor::platform::ScriptControl;

namespace {

constexpr int kSteps = 5000000;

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
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        std::printf("python3: not found\n");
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
    return 0;
}
