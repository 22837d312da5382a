// bench_largefile [size in MB ...] (default: 100 1024 2048)
//
// For each size a text file of code lines is written, then measured in child
// processes of their own, so that each peak memory is that side's alone:
//   plain  - QFile::readAll of the file and a QSaveFile write of the bytes;
//   pellor - the loaded frame opening the file as a document
//            (OpenDocumentFile), 30 keys typed at its end, an autosave (the
//            time the editor's thread is held, the whole write, and the worst
//            of 30 keys typed while it is written), and Ctrl+S.
// Each side runs three times, interleaved; the best time of each counts, and
// the largest peak. A file above the largest size Pellor opens is refused
// with its question (answered No here): its row says "refused".
// Output: "name: value unit" and "ratio name: value" lines.

#include "bench/startup/StartupTiming.h"
#include "core/modMain.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

constexpr int kKeys = 30;
constexpr int kRounds = 3;

// A field of /proc/self/status in kB (VmRSS, VmHWM).
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Forgets the peak so far: the next VmHWM is the peak from here on.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void writeFile(const QString &path, qint64 bytes)
{
    if (QFileInfo(path).size() == bytes)
        return;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const QByteArray line("    if (value > limit) { total += value * 2; } // a line of code\n");
    QByteArray block;
    for (int n = 0; block.size() < (1 << 20); ++n)
        block += line;
    block.truncate(1 << 20);
    for (qint64 written = 0; written < bytes; written += block.size())
        file.write(block.constData(), std::min<qint64>(block.size(), bytes - written));
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

double ms(const QElapsedTimer &clock) { return double(clock.nsecsElapsed()) / 1e6; }

int runPlain(const QString &path)
{
    const qint64 base = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const double readMs = ms(clock);
    clock.restart();
    QSaveFile out(path + QStringLiteral(".plain"));
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.commit();
    const double writeMs = ms(clock);
    const qint64 peakKb = statusKb("VmHWM:") - base;
    QFile::remove(path + QStringLiteral(".plain"));
    std::printf("RESULT %.1f %.1f %lld\n", readMs, writeMs, peakKb);
    return 0;
}

// Worst and median key-to-handled time of keys typed into the focused editor.
std::pair<double, double> typeKeys(QWidget *editor)
{
    std::vector<double> keys;
    for (int i = 0; i < kKeys; ++i) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(editor, Qt::Key_X);
        QCoreApplication::processEvents();
        keys.push_back(ms(clock));
    }
    std::sort(keys.begin(), keys.end());
    return {keys.back(), keys[keys.size() / 2]};
}

int runPellor(const QString &path)
{
    auto &prompts = pellor::platform::ScriptedPrompts::installNew();
    auto frame = std::make_unique<frmMain>();
    frame->Form_Load();
    RegisterDocumentCommands(*frame);
    frame->timAutosave.stop(); // the autosave is started below, at a known time
    frame->resize(1000, 700);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    settle();
    malloc_trim(0);
    const qint64 base = statusKb("VmRSS:");
    resetPeak();

    prompts.answer(pellor::platform::vbNo); // a refused file's offer of the binary editor
    const qint64 sizeBefore = QFileInfo(path).size();
    QElapsedTimer clock;
    clock.start();
    OpenDocumentFile(path);
    settle();
    const double openMs = ms(clock);
    frmDoc *doc = ActiveDocument();
    if (!doc) {
        std::printf("RESULT refused %.1f\n", openMs);
        return 0;
    }
    const qint64 openPeakKb = statusKb("VmHWM:") - base;

    doc->rt->setFocus();
    QTest::keyClick(doc->rt, Qt::Key_End, Qt::ControlModifier);
    settle();
    const auto [worstKey, medianKey] = typeKeys(doc->rt);

    clock.restart();
    doc->AutoSave();
    const double autosaveHeldMs = ms(clock);
    const auto [worstKeyDuringAutosave, medianKeyDuringAutosave] = typeKeys(doc->rt);
    doc->waitForAutosave();
    const double autosaveMs = ms(clock);
    settle();

    clock.restart();
    QTest::keyClick(doc->rt, Qt::Key_S, Qt::ControlModifier);
    settle();
    const double saveMs = ms(clock);
    // Saved, with every key typed at the end of the text.
    const bool saved = !doc->Changed && QFileInfo(path).size() == sizeBefore + 2 * kKeys;
    const qint64 peakKb = statusKb("VmHWM:") - base;
    std::printf("RESULT %.1f %lld %.1f %.1f %.1f %.1f %.1f %.1f %lld %d\n", openMs, openPeakKb, worstKey, medianKey,
                autosaveHeldMs, autosaveMs, worstKeyDuringAutosave, saveMs, peakKb, saved ? 1 : 0);
    std::fflush(stdout);
    doc->Changed = false;
    ClosingAllWindows = true;
    std::_Exit(0); // the frame's teardown of a gigabyte document is not measured
}

QList<QByteArray> runSide(const QString &side, const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--side"), side, path});
    if (!child.waitForFinished(1800000))
        return {};
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("RESULT "))
            return line.mid(7).split(' ');
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/pellor-bench-XXXXXX"));
    const bool child = argc >= 4 && QByteArray(argv[1]) == "--side";
    if (!child)
        bench::usePrivateHome(root.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellor"));
    if (child) {
        const QString path = QString::fromLocal8Bit(argv[3]);
        return QByteArray(argv[2]) == "plain" ? runPlain(path) : runPellor(path);
    }

    QList<qint64> sizesMb;
    for (int i = 1; i < argc; ++i)
        sizesMb.append(QByteArray(argv[i]).toLongLong());
    if (sizesMb.isEmpty())
        sizesMb = {100, 1024, 2048};
    for (const qint64 mb : sizesMb) {
        const QString path = root.path() + QStringLiteral("/large-%1mb.cpp").arg(mb);
        writeFile(path, mb << 20);
        const QString name = mb >= 1024 ? QStringLiteral("%1gb").arg(mb / 1024) : QStringLiteral("%1mb").arg(mb);
        const auto label = [&name](const char *what) { return (QString::fromLatin1(what) + u'_' + name).toLatin1(); };
        std::vector<double> read, write, plainPeak, open, openPeak, key, held, autosave, keyDuring, save, peak;
        bool refused = false;
        double refusedMs = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            const QList<QByteArray> plain = runSide(QStringLiteral("plain"), path);
            if (plain.size() == 3) {
                read.push_back(plain[0].toDouble());
                write.push_back(plain[1].toDouble());
                plainPeak.push_back(plain[2].toDouble() / 1024);
            }
            // The last round's Ctrl+S wrote its typed keys at the end: gone
            // again, every round opens the same file.
            QFile::resize(path, mb << 20);
            const QList<QByteArray> mine = runSide(QStringLiteral("pellor"), path);
            if (mine.size() == 2 && mine[0] == "refused") {
                refused = true;
                refusedMs = std::min(refusedMs, mine[1].toDouble());
            } else if (mine.size() == 10) {
                open.push_back(mine[0].toDouble());
                openPeak.push_back(mine[1].toDouble() / 1024);
                key.push_back(mine[2].toDouble());
                held.push_back(mine[4].toDouble());
                autosave.push_back(mine[5].toDouble());
                keyDuring.push_back(mine[6].toDouble());
                save.push_back(mine[7].toDouble());
                peak.push_back(mine[8].toDouble() / 1024);
                if (mine[9] != "1")
                    std::printf("# %s: Ctrl+S did not save the typed text\n", name.toLatin1().constData());
            }
        }
        const auto worst = [](const std::vector<double> &v) { return v.empty() ? -1 : *std::max_element(v.begin(), v.end()); };
        std::printf("plain_read_%s: %.0f ms\n", name.toLatin1().constData(), bench::best(read));
        std::printf("plain_write_%s: %.0f ms\n", name.toLatin1().constData(), bench::best(write));
        std::printf("plain_peak_memory_%s: %.0f MB\n", name.toLatin1().constData(), worst(plainPeak));
        if (refused) {
            std::printf("%s: refused in %.1f ms (offered to the binary editor)\n", label("open").constData(), refusedMs);
            continue;
        }
        std::printf("%s: %.0f ms (%.0f..%.0f)\n", label("open").constData(), bench::best(open), bench::best(open), worst(open));
        std::printf("%s: %.0f MB\n", label("open_peak_memory").constData(), worst(openPeak));
        std::printf("%s: %.1f ms (%.1f..%.1f)\n", label("typing_worst_key").constData(), bench::median(key), bench::best(key), worst(key));
        std::printf("%s: %.1f ms (%.1f..%.1f)\n", label("autosave_editor_held").constData(), bench::median(held), bench::best(held), worst(held));
        std::printf("%s: %.0f ms (%.0f..%.0f)\n", label("autosave").constData(), bench::best(autosave), bench::best(autosave), worst(autosave));
        std::printf("%s: %.1f ms (%.1f..%.1f)\n", label("typing_worst_key_during_autosave").constData(), bench::median(keyDuring), bench::best(keyDuring), worst(keyDuring));
        std::printf("%s: %.0f ms (%.0f..%.0f)\n", label("save").constData(), bench::best(save), bench::best(save), worst(save));
        std::printf("%s: %.0f MB\n", label("peak_memory").constData(), worst(peak));
        const double fileMb = double(mb);
        std::printf("ratio %s: %.2f\n", label("open_vs_plain_read").constData(), bench::best(open) / bench::best(read));
        std::printf("ratio %s: %.2f\n", label("autosave_vs_plain_write").constData(), bench::best(autosave) / bench::best(write));
        std::printf("ratio %s: %.2f\n", label("save_vs_plain_write").constData(), bench::best(save) / bench::best(write));
        std::printf("ratio %s: %.2f\n", label("peak_memory_vs_plain").constData(), worst(peak) / std::max(1.0, worst(plainPeak)));
        std::printf("ratio %s: %.2f\n", label("peak_memory_vs_file").constData(), worst(peak) / fileMb);
        std::fflush(stdout);
    }
    return 0;
}
