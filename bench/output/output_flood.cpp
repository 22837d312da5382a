// Appends 200,000 lines through PutStatus to a real assistant pane, offscreen,
// in batches from queued calls, as a running batch file's output arrives.
// Prints the time of the first and of the last 20,000 lines, their ratio (the
// cost per line must stay flat: at most 1.5) and the longest gap of a 10 ms
// timer while the lines arrive (the event loop must never stall past 100 ms).
// Exit status 1 when either bar is missed.

#include "mainwindow/OutputServices.h"
#include "panes/frmOutput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

#ifndef BENCH_LINES
#define BENCH_LINES 200000
#endif
constexpr int kLines = BENCH_LINES;
constexpr int kWindow = 20000;
constexpr int kBatch = 250;

} // namespace

int main(int argc, char **argv)
{
    // A private settings folder: the pane reads its start tab from the store.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    frmOutput pane;
    pane.resize(800, 300);
    pane.show();
    bool shown = true;
    pellor::mainwindow::OutputServices services({
        [&pane] { return &pane; },
        [&shown] { return shown; },
        [] {},
    });

    QElapsedTimer clock;
    qint64 longestGapNs = 0, lastTickNs = 0;
    qint64 firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
    int next = 0;

    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGapNs = std::max(longestGapNs, now - lastTickNs);
        lastTickNs = now;
    });

    // A window's time runs from its first line's batch to the batch after its
    // last line, so it holds the insertions, scrolling and painting that the
    // event loop did for those lines in between, not only the calls.
    std::function<void()> batch = [&] {
        const qint64 now = clock.nsecsElapsed();
        if (next == 0)
            firstStart = now;
        if (next == kWindow)
            firstEnd = now;
        if (next == kLines - kWindow)
            lastStart = now;
        if (next == kLines) {
            pane.flushOutput();
            QCoreApplication::processEvents();
            lastEnd = clock.nsecsElapsed();
            QCoreApplication::quit();
            return;
        }
        const int end = std::min(next + kBatch, kLines);
        for (; next < end; ++next)
            services.PutStatus(QStringLiteral("%1: compiling module_%2.c ... ok").arg(next).arg(next % 977), false,
                               next % 10 == 0);
        QMetaObject::invokeMethod(&app, batch, Qt::QueuedConnection);
    };

    clock.start();
    ticker.start();
    QMetaObject::invokeMethod(&app, batch, Qt::QueuedConnection);
    app.exec();

    const double first = (firstEnd - firstStart) / 1e6, last = (lastEnd - lastStart) / 1e6;
    const double stall = longestGapNs / 1e6;
    const double ratio = last / first;
    std::printf("lines: %d (batches of %d), box keeps %d lines\n", kLines, kBatch, pellor::panes::kOutputLineLimit);
    std::printf("first %d lines: %.1f ms\n", kWindow, first);
    std::printf("last %d lines: %.1f ms\n", kWindow, last);
    std::printf("ratio last/first: %.2f\n", ratio);
    std::printf("longest event-loop stall: %.1f ms\n", stall);
    std::printf("total: %.1f ms\n", clock.nsecsElapsed() / 1e6);
    return (ratio <= 1.5 && stall <= 100.0) ? 0 : 1;
}
