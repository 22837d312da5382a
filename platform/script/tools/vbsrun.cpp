// vbsrun FILE: runs a script with the interpreter, for the interpreter's own
// tests and for trying scripts out. Sub Main is the entry when there is one;
// the top-level code runs in any case. Each MsgBox prints its text as a line
// on standard output; InputBox reads a line from standard input (end of input
// is Cancel). An error prints "Description (line N)" on standard error and
// exits with status 1; the time-out prints "Script timed out" and exits with 2.
// Options: --timeout MS, --max-string CHARS, --max-array ELEMENTS,
// --memory BYTES (the run's memory budget).

#include "platform/script/ScriptControl.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

using pellor::platform::ScriptControl;

namespace {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

void printLine(FILE *to, const QString &s)
{
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, std::size_t(b.size()), to);
    std::fputc('\n', to);
    std::fflush(to);
}

int answerFor(int style)
{
    switch (style & 7) {
    case 1: return 1;  // OK of OK/Cancel
    case 2: return 3;  // Abort
    case 3: case 4: return 6; // Yes
    case 5: return 4;  // Retry
    default: return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    ScriptControl sc;
    while (args.size() >= 3 && args[0].startsWith(QLatin1String("--"))) {
        bool ok = false;
        const qint64 n = args[1].toLongLong(&ok);
        if (!ok)
            break;
        if (args[0] == QLatin1String("--timeout"))
            sc.Timeout = int(n);
        else if (args[0] == QLatin1String("--max-string"))
            sc.MaxStringLength = n;
        else if (args[0] == QLatin1String("--max-array"))
            sc.MaxArrayElements = n;
        else if (args[0] == QLatin1String("--memory"))
            sc.MemoryBudget = n;
        else
            break;
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: vbsrun [--timeout MS] [--max-string N] [--max-array N] [--memory BYTES] FILE\n");
        return 64;
    }
    QFile f(args[0]);
    if (!f.open(QIODevice::ReadOnly)) {
        printLine(stderr, QStringLiteral("Cannot read %1").arg(args[0]));
        return 66;
    }
    const QString code = decode(f.readAll());

    ScriptControl::UiHandler ui;
    ui.messageBox = [](const QString &text, int style, const QString &) {
        printLine(stdout, text);
        return answerFor(style);
    };
    ui.inputBox = [](const QString &, const QString &, const QString &) -> std::optional<QString> {
        std::string line;
        if (!std::getline(std::cin, line))
            return std::nullopt;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return QString::fromStdString(line);
    };
    sc.setUiHandler(ui);

    int status = 0;
    QObject::connect(&sc, &ScriptControl::errorRaised, [&] {
        printLine(stderr, QStringLiteral("%1 (line %2)").arg(sc.Error.description).arg(sc.Error.line));
        status = 1;
    });
    QObject::connect(&sc, &ScriptControl::timedOut, [&] {
        printLine(stderr, QStringLiteral("Script timed out"));
        status = 2;
    });
    if (sc.AddCode(code) && sc.hasProcedure(QStringLiteral("main")))
        sc.Run(QStringLiteral("main"));
    return status;
}
