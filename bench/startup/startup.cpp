// Start-up time: process start to frame shown, for Pellor and for a bare
// main window with one editor, in the same run.
//
// Prints:  startup pellor: <ms> ms, startup bare editor: <ms> ms,
//          ratio pellor/bare: <x>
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

    std::vector<double> pellorTimes, bareTimes;
    for (int i = 0; i < runs; ++i) {
        pellorTimes.push_back(timeToShown(pellor, {"/nointro"}, env));
        bareTimes.push_back(timeToShown(bare, {}, env));
    }
    const double p = median(pellorTimes), b = median(bareTimes);
    std::printf("startup pellor: %.1f ms\n", p);
    std::printf("startup bare editor: %.1f ms\n", b);
    std::printf("ratio pellor/bare: %.2f\n", b > 0 ? p / b : -1.0);
    return p > 0 && b > 0 ? 0 : 1;
}
