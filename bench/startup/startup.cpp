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
    const double p = median(pellorTimes), d = median(withDocTimes), b = median(bareTimes);
    const double pBest = best(pellorTimes), dBest = best(withDocTimes), bBest = best(bareTimes);
    std::printf("startup pellor: %.1f ms\n", p);
    std::printf("startup pellor with new document: %.1f ms\n", d);
    std::printf("startup bare editor: %.1f ms\n", b);
    std::printf("startup pellor best: %.1f ms\n", pBest);
    std::printf("startup pellor with new document best: %.1f ms\n", dBest);
    std::printf("startup bare editor best: %.1f ms\n", bBest);
    std::printf("ratio pellor/bare: %.2f\n", b > 0 ? p / b : -1.0);
    std::printf("ratio pellor with new document/bare: %.2f\n", b > 0 ? d / b : -1.0);
    std::printf("ratio pellor/bare best: %.2f\n", bBest > 0 ? pBest / bBest : -1.0);
    std::printf("ratio pellor with new document/bare best: %.2f\n", bBest > 0 ? dBest / bBest : -1.0);
    return p > 0 && b > 0 ? 0 : 1;
}
