// Typing as a user sees it, on a private X server with openbox: Pellor,
// Zindle and a bare window with one editor each open a 1,000-line C file and
// a 50 MB one, taking turns. After the first settled paint, Ctrl+End goes to
// the end of the text (its repaints are counted until the screen settles:
// background colouring should repaint only when what is on screen changes,
// and the time until the program stops working is taken), then keys alternate between a letter and Backspace there, each timed from
// the X server having it to the first paint that follows.
//
// Then Pellor types on at the end of the 50 MB file for over ten seconds, so
// that its autosave timer writes the copy of the text at least once while
// keys come: the keys sent from two seconds before each copy landed until
// it landed are the keys during an autosave.
//
//   bench_screen_typing [ROUNDS] [KEYS]
#include "bench/screen/ScreenWatch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace bench;

namespace {

struct Program
{
    const char *name;
    QString path;
};

struct Text
{
    const char *name;
    QString path;
};

struct Series
{
    Figures keys;         // every key of every round
    Figures roundKeys;    // each round's median key
    Figures endPaints;    // repaints after Ctrl+End
    Figures endSettled;   // Ctrl+End to the last of those repaints
    Figures endBusy;      // Ctrl+End to the program's going idle
};

bool writeSource(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (int i = 0; chunk.size() < (1 << 20); ++i)
        chunk += QByteArrayLiteral("static int step_") + QByteArray::number(i)
               + QByteArrayLiteral("(int x) { return x * 31 + 7; } /* a line of C */\n");
    if (bytes < chunk.size()) {
        const QList<QByteArray> lines = chunk.split('\n');
        for (qint64 i = 0; i < bytes; ++i)
            file.write(lines[i] + '\n');
        return true;
    }
    for (qint64 written = 0; written < bytes; written += chunk.size())
        file.write(chunk);
    return true;
}

// The program's own files beside the text (autosave copies) go, so that the
// next start finds nothing to recover.
void removeAllBut(const QString &folder, const QStringList &keep)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (!keep.contains(name))
            dir.remove(name);
}

// The processor time a process has used, in clock ticks.
long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in brackets.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// When the process has used no processor time for half a second.
Clock::time_point waitIdle(qint64 pid, Clock::time_point deadline)
{
    long long ticks = cpuTicks(pid);
    Clock::time_point still = Clock::now();
    while (Clock::now() < deadline) {
        QThread::msleep(100);
        const long long now = cpuTicks(pid);
        if (now != ticks) {
            ticks = now;
            still = Clock::now();
        } else if (Clock::now() - still >= std::chrono::milliseconds(500)) {
            break;
        }
    }
    return still;
}

// The program started on the text with a home of its own (nothing of an
// earlier run's to recover), ended when this goes out of scope.
class Run
{
public:
    Run(ScreenWatch &watch, const QByteArray &display, const Program &program, const Text &text)
        : m_watch(watch)
    {
        m_process.setProcessEnvironment(screenEnvironment(m_home.path(), display));
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        const Clock::time_point start = Clock::now();
        m_process.start(program.path, {text.path});
        if (!m_process.waitForStarted(10000))
            return;
        m_pid = m_process.processId();
        m_shown = watch.waitForWindow(m_pid, start + std::chrono::seconds(60))
            && watch.waitForTitle(m_pid, QFileInfo(text.path).fileName(), start + std::chrono::seconds(60));
        if (m_shown)
            watch.waitSettled(std::chrono::milliseconds(1200), start + std::chrono::seconds(60));
    }
    ~Run()
    {
        if (!m_pid)
            return;
        endProgram(m_process);
        m_watch.waitGone(m_pid, Clock::now() + std::chrono::seconds(5));
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Its window shows the text's name and has settled.
    bool shown() const { return m_shown; }
    qint64 pid() const { return m_pid; }

private:
    ScreenWatch &m_watch;
    QTemporaryDir m_home;
    QProcess m_process;
    qint64 m_pid = 0;
    bool m_shown = false;
};

// Types the `i`th key (a letter, then Backspace, in turn) and times it from
// the X server having it to the first paint that follows; nothing when no
// paint came.
std::optional<double> typeKey(ScreenWatch &watch, int i)
{
    const Clock::time_point sent = watch.key(i % 2 ? XK_BackSpace : XK_x);
    const std::optional<Clock::time_point> paint = watch.waitPaint(sent + std::chrono::seconds(5));
    if (!paint)
        return std::nullopt;
    watch.waitSettled(std::chrono::milliseconds(120), sent + std::chrono::seconds(5));
    return msBetween(sent, *paint);
}

bool runOnce(ScreenWatch &watch, const QByteArray &display, const Program &program, const Text &text, int keys, Series &series)
{
    Run run(watch, display, program, text);
    if (!run.shown())
        return false;

    // A program that colours all of the text before it paints is busy,
    // not settled, until its first paint.
    const Clock::time_point end = watch.key(XK_End, true);
    const std::optional<Clock::time_point> first = watch.waitPaint(end + std::chrono::seconds(60));
    const ScreenWatch::Settled settled = watch.waitSettled(std::chrono::milliseconds(1200), end + std::chrono::seconds(60));
    series.endPaints.values.push_back((first ? 1 : 0) + settled.paints);
    series.endSettled.values.push_back(settled.paints ? msBetween(end, settled.last) : first ? msBetween(end, *first) : -1);
    // Colouring in the background may go on without a paint: the keys
    // are timed once the program has stopped working.
    series.endBusy.values.push_back(msBetween(end, waitIdle(run.pid(), end + std::chrono::seconds(120))));

    Figures round;
    for (int i = 0; i < keys; ++i) {
        const std::optional<double> ms = typeKey(watch, i);
        if (!ms)
            break;
        round.values.push_back(*ms);
    }
    const bool ok = int(round.values.size()) == keys;
    series.keys.values.insert(series.keys.values.end(), round.values.begin(), round.values.end());
    if (ok)
        series.roundKeys.values.push_back(round.median());
    return ok;
}

// Keys typed at the end of the text for `seconds`, across the program's own
// autosave (its timer writes every ten seconds while the text is changed).
struct AutosaveSeries
{
    Figures during;    // keys sent while a copy was being made and written
    Figures all;       // every key
    Figures worst;     // each round's worst key during an autosave
    int autosaves = 0; // copies that landed while the keys came
};

bool runAutosave(ScreenWatch &watch, const QByteArray &display, const Program &program, const Text &text, int seconds,
                 AutosaveSeries &series)
{
    Run run(watch, display, program, text);
    if (!run.shown())
        return false;
    const QFileInfo info(text.path);
    const QString copy = info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".auto");
    const Clock::time_point end = watch.key(XK_End, true);
    watch.waitSettled(std::chrono::milliseconds(1200), end + std::chrono::seconds(60));
    waitIdle(run.pid(), end + std::chrono::seconds(120));

    struct Key
    {
        QDateTime sent;
        double ms;
    };
    std::vector<Key> keys;
    std::vector<QDateTime> landed; // each copy's time on disk
    const Clock::time_point typing = Clock::now();
    bool ok = true;
    for (int i = 0; Clock::now() - typing < std::chrono::seconds(seconds); ++i) {
        const QDateTime wall = QDateTime::currentDateTimeUtc();
        const std::optional<double> ms = typeKey(watch, i);
        if (!ms) {
            ok = false;
            break;
        }
        keys.push_back({wall, *ms});
        const QDateTime written = QFileInfo(copy).lastModified().toUTC();
        if (written.isValid() && (landed.empty() || landed.back() != written))
            landed.push_back(written);
    }
    double worst = -1;
    for (const Key &key : keys) {
        series.all.values.push_back(key.ms);
        for (const QDateTime &written : landed)
            if (key.sent >= written.addMSecs(-2000) && key.sent <= written) {
                series.during.values.push_back(key.ms);
                worst = std::max(worst, key.ms);
                break;
            }
    }
    if (worst >= 0)
        series.worst.values.push_back(worst);
    series.autosaves += int(landed.size());
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int keys = argc > 2 ? std::max(2, std::atoi(argv[2])) : 20;

    XServer server;
    ScreenWatch watch(server.display());
    if (!watch.ok()) {
        std::fprintf(stderr, "no X server to measure on\n");
        return 1;
    }
    QTemporaryDir files;
    const std::vector<Text> texts = {{"1000 lines", files.filePath("small.c")}, {"50 MB", files.filePath("big.c")}};
    if (!writeSource(texts[0].path, 1000) || !writeSource(texts[1].path, 50ll << 20)) {
        std::fprintf(stderr, "cannot write the texts\n");
        return 1;
    }
    const QString bin = QStringLiteral(PELLOR_BIN_DIR);
    const std::vector<Program> programs = {
        {"pellor", bin + "/pellor"},
        {"zindle", bin + "/zindle"},
        {"bare", QStringLiteral(BENCH_BIN_DIR "/bench_startup_bare")},
    };

    std::vector<std::vector<Series>> series(programs.size(), std::vector<Series>(texts.size()));
    for (int round = 0; round < rounds; ++round)
        for (size_t p = 0; p < programs.size(); ++p)
            for (size_t t = 0; t < texts.size(); ++t) {
                if (!runOnce(watch, server.display(), programs[p], texts[t], keys, series[p][t]))
                    std::fprintf(stderr, "%s with %s: a key reached no paint\n", programs[p].name, texts[t].name);
                removeAllBut(files.path(), {"small.c", "big.c"});
            }

    for (size_t p = 0; p < programs.size(); ++p)
        for (size_t t = 0; t < texts.size(); ++t) {
            const QByteArray name = QByteArray(programs[p].name) + " " + texts[t].name;
            printFigure("typing " + name + " key", series[p][t].keys, "ms");
            printFigure("ctrl+end " + name + " repaints", series[p][t].endPaints, "paints");
            printFigure("ctrl+end " + name + " settled", series[p][t].endSettled, "ms");
            printFigure("ctrl+end " + name + " busy", series[p][t].endBusy, "ms");
        }
    bool ok = true;
    for (size_t p = 0; p < programs.size(); ++p) {
        const Series &small = series[p][0], &big = series[p][1];
        Figures ratio;
        for (size_t r = 0; r < std::min(small.roundKeys.values.size(), big.roundKeys.values.size()); ++r)
            ratio.values.push_back(big.roundKeys.values[r] / small.roundKeys.values[r]);
        std::printf("ratio %s 50 MB/1000 lines key: %.2f\n", programs[p].name, ratio.median());
        std::printf("ratio %s 50 MB/1000 lines key spread: %.2f-%.2f\n", programs[p].name, ratio.low(), ratio.high());
        ok = ok && !ratio.values.empty();
    }
    const Series &bare = series.back()[1];
    for (size_t p = 0; p + 1 < programs.size(); ++p)
        std::printf("ratio %s/bare 50 MB key: %.2f\n", programs[p].name, series[p][1].keys.median() / bare.keys.median());

    // Typing across the autosave of the 50 MB text, in Pellor.
    AutosaveSeries autosave;
    for (int round = 0; round < rounds; ++round) {
        if (!runAutosave(watch, server.display(), programs[0], texts[1], 12, autosave))
            std::fprintf(stderr, "pellor autosave round: a key reached no paint\n");
        removeAllBut(files.path(), {"small.c", "big.c"});
    }
    printFigure("typing pellor 50 MB key during autosave", autosave.during, "ms");
    printFigure("typing pellor 50 MB worst key during autosave", autosave.worst, "ms");
    printFigure("typing pellor 50 MB key across autosave", autosave.all, "ms");
    std::printf("autosaves during typing: %d\n", autosave.autosaves);
    ok = ok && autosave.autosaves > 0;
    return ok ? 0 : 1;
}
