// Start-up time of the pad: process start to window shown, for zindle alone,
// for zindle opening a coloured source file, and for a bare main window with
// one editor, taking turns in the same run. The pad opens maximised, so the
// bare window is also timed opening maximised, to compare like with like.
#include "bench/startup/StartupTiming.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    QTemporaryDir home;
    const QProcessEnvironment env = benchEnvironment(home.path(), "zindle.startup.info=true\npellor.startup.info=true");
    const QString zindle = QStringLiteral(PELLOR_BIN_DIR "/zindle");
    const QString bare = QStringLiteral(BENCH_BIN_DIR "/bench_startup_bare");
    const QString source = home.path() + "/sample.cpp";
    QFile file(source);
    if (file.open(QIODevice::WriteOnly)) {
        for (int i = 0; i < 2000; ++i)
            file.write("int f(int x) { return x * 2; } // a line of C++\n");
        file.close();
    }

    timeToShown(zindle, {}, env); // untimed: the first start writes the settings
    timeToShown(bare, {}, env);
    std::vector<double> padTimes, fileTimes, bareTimes, bareMaxTimes;
    for (int i = 0; i < runs; ++i) {
        padTimes.push_back(timeToShown(zindle, {}, env));
        fileTimes.push_back(timeToShown(zindle, {source}, env));
        bareTimes.push_back(timeToShown(bare, {}, env));
        bareMaxTimes.push_back(timeToShown(bare, {QStringLiteral("--maximized")}, env));
    }
    const double p = median(padTimes), f = median(fileTimes), b = median(bareTimes);
    const double m = median(bareMaxTimes);
    const double pBest = best(padTimes), fBest = best(fileTimes), bBest = best(bareTimes);
    std::printf("startup zindle: %.1f ms\n", p);
    std::printf("startup zindle with file: %.1f ms\n", f);
    std::printf("startup bare editor: %.1f ms\n", b);
    std::printf("startup bare editor maximized: %.1f ms\n", m);
    std::printf("startup zindle best: %.1f ms\n", pBest);
    std::printf("startup zindle with file best: %.1f ms\n", fBest);
    std::printf("startup bare editor best: %.1f ms\n", bBest);
    std::printf("ratio zindle/bare: %.2f\n", b > 0 ? p / b : -1.0);
    std::printf("ratio zindle with file/bare: %.2f\n", b > 0 ? f / b : -1.0);
    std::printf("ratio zindle/bare maximized: %.2f\n", m > 0 ? p / m : -1.0);
    std::printf("ratio zindle/bare best: %.2f\n", bBest > 0 ? pBest / bBest : -1.0);
    std::printf("ratio zindle with file/bare best: %.2f\n", bBest > 0 ? fBest / bBest : -1.0);
    return p > 0 && b > 0 ? 0 : 1;
}
