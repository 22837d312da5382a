#pragma once
// Timing a program's start: process start to the moment it says on standard
// error that its window is shown ("frame shown"), with the environment every
// start-up benchmark runs its programs in.
#include <cstdio>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <vector>

namespace bench {

// One run: milliseconds until the program says its frame is shown, -1 on failure.
inline double timeToShown(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    // The programs say "frame shown" on standard error: wait on that channel,
    // or each wait would run out its whole time-out.
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    QByteArray seen;
    double shown = -1;
    while (clock.elapsed() < 20000) {
        process.waitForReadyRead(5);
        seen += process.readAllStandardError();
        if (seen.contains("frame shown")) {
            shown = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        if (process.state() == QProcess::NotRunning)
            break;
    }
    process.kill();
    process.waitForFinished(5000);
    return shown;
}

// A private HOME and XDG set under root, headless unless a display is there,
// with the logging rules that make the program say when it is shown.
inline QProcessEnvironment benchEnvironment(const QString &root, const char *loggingRules)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *sub : {"home", "data", "config", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("HOME", root + "/home");
    env.insert("XDG_DATA_HOME", root + "/data");
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_RUNTIME_DIR", root + "/runtime");
    if (!env.contains("QT_QPA_PLATFORM") && !env.contains("DISPLAY"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", QString::fromLatin1(loggingRules));
    return env;
}

// This process, before its application object exists: the private HOME and
// XDG set under root, on the headless screen the tests use.
inline void usePrivateHome(const QString &root)
{
    const QProcessEnvironment env = benchEnvironment(root, "");
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, QFile::encodeName(env.value(QString::fromLatin1(name))));
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline double best(const std::vector<double> &values)
{
    return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

struct Series
{
    const char *name;
    std::vector<double> times;
};

// Prints each series' median, then its best, then the ratios of every series
// to the last one (the bare window), medians and bests. False when a series
// has no time, so the benchmark can fail.
inline bool reportAgainstBare(const std::vector<Series> &series)
{
    for (const Series &s : series)
        std::printf("startup %s: %.1f ms\n", s.name, median(s.times));
    for (const Series &s : series)
        std::printf("startup %s best: %.1f ms\n", s.name, best(s.times));
    const double bare = median(series.back().times), bareBest = best(series.back().times);
    for (size_t i = 0; i + 1 < series.size(); ++i)
        std::printf("ratio %s/bare: %.2f\n", series[i].name, bare > 0 ? median(series[i].times) / bare : -1.0);
    for (size_t i = 0; i + 1 < series.size(); ++i)
        std::printf("ratio %s/bare best: %.2f\n", series[i].name, bareBest > 0 ? best(series[i].times) / bareBest : -1.0);
    return std::all_of(series.begin(), series.end(), [](const Series &s) { return median(s.times) > 0; });
}

} // namespace bench
