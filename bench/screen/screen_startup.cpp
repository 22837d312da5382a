// Start-up as a user sees it, on a private X server with openbox: from the
// process start to its main window mapped, and to its first settled paint
// (nothing more drawn for a while), with the memory it then holds. Pellor
// (with "/nointro" and with its welcome page), Zindle and a bare window with
// one editor (as shown and maximised, as Zindle opens) take turns.
//
//   bench_screen_startup [ROUNDS]
#include "bench/screen/ScreenWatch.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace bench;

namespace {

struct Program
{
    const char *name;
    QString path;
    QStringList arguments;
    const char *peer; // the bare window it is held against
    Figures mapped, painted, resident, proportional, paintedRatio;
};

struct Run
{
    double mapped = -1, painted = -1, resident = -1, proportional = -1;
};

Run runOnce(ScreenWatch &watch, const Program &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    watch.waitSettled(std::chrono::milliseconds(200), Clock::now() + std::chrono::seconds(2));
    const Clock::time_point start = Clock::now();
    process.start(program.path, program.arguments);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    const qint64 pid = process.processId();
    const std::optional<Clock::time_point> mapped = watch.waitForWindow(pid, start + std::chrono::seconds(30));
    if (mapped) {
        const ScreenWatch::Settled settled = watch.waitSettled(std::chrono::milliseconds(700), start + std::chrono::seconds(30));
        run.mapped = msBetween(start, *mapped);
        run.painted = msBetween(start, std::max(settled.last, *mapped));
        run.resident = residentMb(pid);
        run.proportional = proportionalMb(pid);
    }
    endProgram(process);
    watch.waitGone(pid, Clock::now() + std::chrono::seconds(5));
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    XServer server;
    ScreenWatch watch(server.display());
    if (!watch.ok()) {
        std::fprintf(stderr, "no X server to measure on\n");
        return 1;
    }
    QTemporaryDir home;
    const QProcessEnvironment env = screenEnvironment(home.path(), server.display());

    const QString bin = QStringLiteral(PELLOR_BIN_DIR);
    const QString bare = QStringLiteral(BENCH_BIN_DIR "/bench_startup_bare");
    std::vector<Program> programs = {
        {"pellor", bin + "/pellor", {"/nointro"}, "bare", {}, {}, {}, {}, {}},
        {"pellor welcome", bin + "/pellor", {}, "bare", {}, {}, {}, {}, {}},
        {"zindle", bin + "/zindle", {}, "bare maximized", {}, {}, {}, {}, {}},
        {"bare", bare, {}, nullptr, {}, {}, {}, {}, {}},
        {"bare maximized", bare, {"--maximized"}, nullptr, {}, {}, {}, {}, {}},
    };
    const auto find = [&programs](const char *name) -> Program & {
        for (Program &p : programs)
            if (qstrcmp(p.name, name) == 0)
                return p;
        std::abort();
    };

    // One untimed start each: the first start seeds the data folders.
    for (const Program &program : programs)
        runOnce(watch, program, env);

    // Taking turns, so that a busy spell of the machine hits all alike; a
    // ratio is taken within a round.
    for (int round = 0; round < rounds; ++round) {
        std::vector<Run> runs;
        for (Program &program : programs) {
            const Run run = runOnce(watch, program, env);
            std::fprintf(stderr, "round %d %s: mapped %.0f ms, painted %.0f ms, %.0f MB\n", round, program.name,
                         run.mapped, run.painted, run.resident);
            runs.push_back(run);
            if (run.painted < 0) {
                std::fprintf(stderr, "%s: no window within 30 s\n", program.name);
                return 1;
            }
            program.mapped.values.push_back(run.mapped);
            program.painted.values.push_back(run.painted);
            program.resident.values.push_back(run.resident);
            program.proportional.values.push_back(run.proportional);
        }
        for (size_t i = 0; i < programs.size(); ++i)
            if (programs[i].peer)
                programs[i].paintedRatio.values.push_back(runs[i].painted / find(programs[i].peer).painted.values.back());
    }

    for (const Program &program : programs) {
        const QByteArray name = QByteArray("startup ") + program.name;
        printFigure(name + " mapped", program.mapped, "ms");
        printFigure(name + " painted", program.painted, "ms");
        printFigure(QByteArray("memory ") + program.name + " resident", program.resident, "MB");
        printFigure(QByteArray("memory ") + program.name + " proportional", program.proportional, "MB");
    }
    for (const Program &program : programs) {
        if (!program.peer)
            continue;
        const QByteArray name = QByteArray("ratio ") + program.name + "/" + program.peer;
        std::printf("%s painted: %.2f\n", name.constData(), program.paintedRatio.median());
        std::printf("%s painted spread: %.2f-%.2f\n", name.constData(), program.paintedRatio.low(), program.paintedRatio.high());
        std::printf("%s memory: %.2f\n", name.constData(), program.resident.median() / find(program.peer).resident.median());
    }
    return 0;
}
