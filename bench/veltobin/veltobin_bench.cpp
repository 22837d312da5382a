// bench_veltobin [work folder, default /tmp]
//
// In one run, interleaved, best of several tries:
//   - open a 3 GB file in the window and draw its first page, then its last
//     page (End), against the same for a 4 KB file; and how much resident
//     memory the big file added;
//   - search for a 4-byte hex pattern placed at the end of a 1 GB file,
//     through the window's Search button and through the buffer alone,
//     against memmem over the same mapped bytes; and the longest time the
//     window went without answering during the window's search.
// The big files are sparse, made in the work folder and removed at the end.
// Output: "name: value unit" and "ratio name: value" lines.

#include "Code/Hexedit/FileBuffer.h"
#include "Code/Hexedit/frmBin.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr int kTries = 5;

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

bool makeSparse(const QString &path, qint64 size, const QByteArray &tail)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.resize(size))
        return false;
    return f.seek(size - tail.size()) && f.write(tail) == tail.size();
}

void print(const char *name, double value, const char *unit) { std::printf("%s: %.3f %s\n", name, value, unit); }
void ratio(const char *name, double value) { std::printf("ratio %s: %.3f\n", name, value); }

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

struct PageCost
{
    double first = std::numeric_limits<double>::max();
    double last = std::numeric_limits<double>::max();
};

// Opens the file as the command line does and draws the first page; then
// End and the last page. Drawing means the panes painted into an image.
void openAndDraw(frmBin &win, const QString &path, PageCost &cost)
{
    QElapsedTimer t;
    t.start();
    win.StartFile = path;
    win.cmdFileOpen_Click();
    win.picContainer->grab();
    cost.first = std::min(cost.first, ms(t));

    t.restart();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &end);
    win.picContainer->grab();
    cost.last = std::min(cost.last, ms(t));
    if (win.page().pageEnd != win.fileData().size())
        std::fprintf(stderr, "End did not reach the last page of %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pellor::platform::ScriptedPrompts::installNew(); // nothing may wait on a dialog
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    const QString big = work + QStringLiteral("/veltobin-bench-3g.bin");
    const QString small = work + QStringLiteral("/veltobin-bench-4k.bin");
    const QString search = work + QStringLiteral("/veltobin-bench-1g.bin");
    const QByteArray pattern = QByteArray::fromHex("DEADBEEF");
    const bool made = makeSparse(big, qint64(3) << 30, QByteArray("the end of three gigabytes"))
                      && makeSparse(small, 4096, QByteArray("the end of four kilobytes"))
                      && makeSparse(search, qint64(1) << 30, pattern);
    if (!made) {
        std::fprintf(stderr, "cannot make the files in %s\n", qPrintable(work));
        return 1;
    }

    frmBin win;
    win.show();
    QApplication::processEvents();

    // ---- open and draw ----
    PageCost bigCost, smallCost;
    openAndDraw(win, small, smallCost); // warm the code paths
    const qint64 before = residentKb();
    openAndDraw(win, big, bigCost);
    const qint64 grown = residentKb() - before;
    for (int i = 0; i < kTries; ++i) {
        openAndDraw(win, small, smallCost);
        openAndDraw(win, big, bigCost);
    }
    print("open_first_page_3g", bigCost.first, "ms");
    print("open_first_page_4k", smallCost.first, "ms");
    print("last_page_3g", bigCost.last, "ms");
    print("last_page_4k", smallCost.last, "ms");
    print("rss_growth_3g", double(grown) / 1024.0, "MB");
    ratio("open_first_page_3g_vs_4k", bigCost.first / smallCost.first);
    ratio("last_page_3g_vs_4k", bigCost.last / smallCost.last);

    // ---- hex search at the end of 1 GB ----
    QFile file(search);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const uchar *bytes = file.map(0, file.size());
    veltobin::FileBuffer buffer;
    if (!bytes || !buffer.load(search).isEmpty())
        return 1;
    const auto size = size_t(file.size());
    const void *volatile touched = std::memchr(bytes, 1, size); // every page in memory before anyone is timed
    (void)touched;

    win.StartFile = search;
    win.cmdFileOpen_Click();
    QTest::mouseClick(win.OptSearch[0], Qt::LeftButton);
    win.txbSearch->setText(QStringLiteral("DEADBEEF"));

    double memmemBest = 1e30, bufferBest = 1e30, windowBest = 1e30, longestGap = 0;
    bool allFound = true;
    for (int i = 0; i < kTries; ++i) {
        QElapsedTimer t;
        t.start();
        const void *hit = memmem(bytes, size, pattern.constData(), size_t(pattern.size()));
        memmemBest = std::min(memmemBest, ms(t));
        allFound = allFound && hit == bytes + size - 4;

        t.restart();
        qint64 from = 1;
        const qint64 pos = buffer.find(pattern, from, std::numeric_limits<qint64>::max());
        bufferBest = std::min(bufferBest, ms(t));
        allFound = allFound && pos == file.size() - 3;

        // The window's search, with a timer that shows how long the window
        // went without answering.
        QElapsedTimer sinceTick;
        double gap = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, ms(sinceTick));
            sinceTick.restart();
        });
        win.LastFoundPos = 0;
        ticker.start();
        sinceTick.start();
        t.restart();
        win.cmdSearchOrFindNext->click();
        windowBest = std::min(windowBest, ms(t));
        gap = std::max(gap, ms(sinceTick));
        ticker.stop();
        longestGap = std::max(longestGap, gap);
        allFound = allFound && win.LastFoundPos == file.size() - 3;
    }
    const double gb = double(size) / double(1 << 30);
    print("memmem_1g", memmemBest, "ms");
    print("buffer_find_1g", bufferBest, "ms");
    print("window_search_1g", windowBest, "ms");
    print("window_search_throughput", gb / (windowBest / 1000.0), "GB/s");
    print("window_longest_unanswered", longestGap, "ms");
    ratio("buffer_find_vs_memmem_throughput", memmemBest / bufferBest);
    ratio("window_search_vs_memmem_throughput", memmemBest / windowBest);
    std::printf("all_found: %d bool\n", allFound ? 1 : 0);

    file.close();
    QFile::remove(big);
    QFile::remove(small);
    QFile::remove(search);
    return allFound ? 0 : 1;
}
