// Start-up time: process start to frame shown, for Pellor and for a bare
// main window with one editor, in the same run.
//
// Prints the median and the best of the runs for Pellor with "/nointro",
// Pellor opening its new document, and the bare editor, with their ratios.
#include "bench/startup/StartupTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    QTemporaryDir home;
    const QProcessEnvironment env = benchEnvironment(home.path(), "pellor.startup.info=true");

    const QString pellor = QStringLiteral(PELLOR_BIN_DIR "/pellor");
    const QString bare = QStringLiteral(BENCH_BIN_DIR "/bench_startup_bare");

    // One untimed run each: the first start seeds the data folder.
    timeToShown(pellor, {"/nointro"}, env);
    timeToShown(bare, {}, env);

    // A start with "/nointro" shows the frame alone; a plain start also opens
    // the new text document that the welcome step makes. The three programs
    // take turns so that a busy spell of the machine hits all alike.
    std::vector<double> pellorTimes, withDocTimes, bareTimes;
    for (int i = 0; i < runs; ++i) {
        pellorTimes.push_back(timeToShown(pellor, {"/nointro"}, env));
        withDocTimes.push_back(timeToShown(pellor, {}, env));
        bareTimes.push_back(timeToShown(bare, {}, env));
    }
    return reportAgainstBare({{"pellor", pellorTimes}, {"pellor with new document", withDocTimes}, {"bare editor", bareTimes}}) ? 0 : 1;
}
