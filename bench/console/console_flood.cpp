// "seq 200000" typed into the console of a real frame, offscreen: the lines
// travel through conhook and the DDE layer into the Output tab. Every line
// inserted into the output box is read back as it goes in, so the run checks
// that all of them arrived, in order. Beside it, in the same run, the same
// command writes to a file. Interleaved, best of three:
//   console: lines per second through the console
//   file: lines per second into a file
//   ratio console to file
//   stall: the longest gap of a 5 ms timer while the lines arrive, worst of
//   the timed runs (bar: 100 ms)
// Exit status 1 when a line is missing or out of order, or the stall bar is missed.

#include "automation/Console.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kLines = 200000;
constexpr int kRuns = 3;

struct ConsoleRun
{
    double seconds = 0;
    qint64 longestGapNs = 0;
    bool complete = false;
};

ConsoleRun runThroughConsole(frmMain &frame, bool check)
{
    frmOutput *pane = frame.assistantPane;
    pane->clearOutput();
    QTextDocument *doc = pane->txtOp->document();

    // Reads each insertion back: the numbers must run 1, 2, 3 ... kLines.
    int expected = 1;
    bool inOrder = true;
    QString partial;
    const auto reader = QObject::connect(doc, &QTextDocument::contentsChange, [&](int from, int, int added) {
        if (added <= 0 || !check)
            return;
        QTextCursor cursor(doc);
        cursor.setPosition(from);
        cursor.setPosition(from + added, QTextCursor::KeepAnchor);
        QString text = partial + cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QStringList lines = text.split(QLatin1Char('\n'));
        partial = lines.takeLast();
        for (const QString &line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1String("->")))
                continue; // the echo of the command
            if (line.trimmed().toInt() != expected)
                inOrder = false;
            ++expected;
        }
    });

    QElapsedTimer clock;
    qint64 lastTick = 0;
    ConsoleRun run;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        run.longestGapNs = std::max(run.longestGapNs, now - lastTick);
        lastTick = now;
    });

    QEventLoop loop;
    clock.start();
    ticker.start();
    frame.console->RunTyped(QStringLiteral("seq %1").arg(kLines));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (frame.console->runningCount() == 0) {
            pane->flushOutput();
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    QObject::disconnect(reader);
    run.complete = !check || (inOrder && expected == kLines + 1);
    return run;
}

double runIntoFile(const QString &folder)
{
    QElapsedTimer clock;
    clock.start();
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("seq %1 > '%2/seq.txt'").arg(kLines).arg(folder)});
    sh.waitForFinished(-1);
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, home.path().toLocal8Bit());
    const QString runtime = home.path() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pellor::platform::ScriptedPrompts::installNew();
    pellor::platform::AppPaths::setProgramFolder(QStringLiteral(PELLOR_BIN_DIR));

    frmMain frame;
    frame.Form_Load();
    frame.show();
    if (!frame.StartDdeServer()) {
        std::printf("error: no DDE service\n");
        return 1;
    }

    ConsoleRun best;
    best.seconds = 1e9;
    double fileBest = 1e9;
    bool complete = true;
    qint64 worstGap = 0;
    // The first run reads every line back; the timed runs do not, so the
    // check's own cost counts in neither the rate nor the stall.
    complete = runThroughConsole(frame, true).complete;
    for (int i = 0; i < kRuns; ++i) {
        fileBest = std::min(fileBest, runIntoFile(home.path()));
        const ConsoleRun run = runThroughConsole(frame, false);
        worstGap = std::max(worstGap, run.longestGapNs);
        best.seconds = std::min(best.seconds, run.seconds);
    }
    const double consoleRate = kLines / best.seconds;
    const double fileRate = kLines / fileBest;
    std::printf("console: %.0f lines/s\n", consoleRate);
    std::printf("file: %.0f lines/s\n", fileRate);
    std::printf("ratio console to file: %.4f\n", consoleRate / fileRate);
    std::printf("stall: %.1f ms\n", double(worstGap) / 1e6);
    std::printf("complete and in order: %s\n", complete ? "yes" : "no");
    frame.console->StopAll();
    return complete && worstGap < 100'000'000 ? 0 : 1;
}
