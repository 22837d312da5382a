// Start-up time: process start to frame shown, for Pellor and for a bare
// main window with one editor, in the same run.
//
// Prints the median and the best of the runs for Pellor with "/nointro",
// Pellor opening its new document, and the bare editor, with their ratios.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One run: milliseconds until the program says its frame is shown, -1 on failure.
double timeToShown(const QString &program, const QStringList &args, const QProcessEnvironment &env)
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

double best(const std::vector<double> &values)
{
    return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *sub : {"home", "data", "config", "runtime"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("HOME", home.path() + "/home");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    if (!env.contains("QT_QPA_PLATFORM") && !env.contains("DISPLAY"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "pellor.startup.info=true");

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
