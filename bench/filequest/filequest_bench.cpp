// bench_filequest [FOLDERS FILES_PER_FOLDER]
//
// Makes a tree of 5,000 folders holding 100,000 files (by default), then in
// interleaved best-of-3 runs times `find` listing the "*.txt;*.md" files of
// it against Filequest's window searching it for the same pattern (from the
// click on "&Find Files" until the list holds every row and the button is
// back). Checks that both found exactly the same files. Then presses Stop
// shortly after a search starts and times how long until the button says
// "&Find Files" again. While the window searches, a 1 ms timer measures the
// longest stretch the event loop was blocked.
// Prints "name: value unit" lines and "ratio name: value" (window / find).

#include "frmPlugin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QToolButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const char *const kExtensions[] = {".txt", ".md", ".htm", ".TXT", ".css", ".Md", ".js", ".png"};

// 50 top folders, each holding a chain of sub-folders, so the tree has depth
// as well as breadth.
int makeTree(const QString &root, int folders, int filesPerFolder)
{
    int made = 0;
    for (int f = 0; f < folders; ++f) {
        const int top = f % 50;
        const int below = f / 50;
        QString path = root + QStringLiteral("/top%1").arg(top);
        path += QStringLiteral("/sub%1/deep%2").arg(below % 10).arg(below);
        QDir().mkpath(path);
        for (int i = 0; i < filesPerFolder; ++i) {
            QFile file(path + QStringLiteral("/file%1%2").arg(i).arg(QLatin1String(kExtensions[(f + i) % 8])));
            if (file.open(QIODevice::WriteOnly))
                ++made;
        }
    }
    return made;
}

QStringList runFind(const QString &root, double *ms)
{
    QElapsedTimer clock;
    clock.start();
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-name"), QStringLiteral(".*"), QStringLiteral("-prune"),
                                         QStringLiteral("-o"), QStringLiteral("-type"), QStringLiteral("f"),
                                         QStringLiteral("("), QStringLiteral("-iname"), QStringLiteral("*.txt"),
                                         QStringLiteral("-o"), QStringLiteral("-iname"), QStringLiteral("*.md"),
                                         QStringLiteral(")"), QStringLiteral("-print")});
    find.waitForFinished(-1);
    const QByteArray out = find.readAllStandardOutput();
    *ms = double(clock.nsecsElapsed()) / 1e6;
    QStringList paths = QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts);
    return paths;
}

QStringList runWindow(filequest::frmPlugin &form, const QString &root, double *ms, double *stallMs)
{
    form.txtCriteria->setText(QStringLiteral("*.txt;*.md"));
    form.txtFrom->setText(root);
    QElapsedTimer clock;
    qint64 last = 0, stall = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        stall = std::max(stall, now - last);
        last = now;
    });
    clock.start();
    ticker.start();
    form.cmdGo->click();
    while (form.searching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents(); // the view takes in the last rows
    const qint64 end = clock.nsecsElapsed();
    stall = std::max(stall, end - last);
    *ms = double(end) / 1e6;
    *stallMs = double(stall) / 1e6;
    return form.rowPaths();
}

double stopLatency(filequest::frmPlugin &form, const QString &root)
{
    form.txtCriteria->setText(QStringLiteral("*.*"));
    form.txtFrom->setText(root);
    form.cmdGo->click();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 20)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!form.searching())
        return -1; // finished before Stop could be pressed
    QElapsedTimer clock;
    clock.start();
    form.cmdGo->click(); // "&Stop.."
    while (form.searching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int folders = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int perFolder = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/tree");
    const int files = makeTree(root, folders, perFolder);
    std::printf("tree: %d files in %d folders\n", files, folders);

    filequest::frmPlugin form;
    form.show();

    double bestFind = 1e18, bestWindow = 1e18, worstStall = 0;
    bool same = true;
    qsizetype count = 0;
    for (int run = 0; run < 3; ++run) {
        double findMs = 0, windowMs = 0, stallMs = 0;
        QStringList byFind = runFind(root, &findMs);
        QStringList byWindow = runWindow(form, root, &windowMs, &stallMs);
        bestFind = std::min(bestFind, findMs);
        bestWindow = std::min(bestWindow, windowMs);
        worstStall = std::max(worstStall, stallMs);
        count = byWindow.size();
        std::sort(byFind.begin(), byFind.end());
        std::sort(byWindow.begin(), byWindow.end());
        same = same && byFind == byWindow;
    }
    double worstStop = 0;
    for (int run = 0; run < 3; ++run)
        worstStop = std::max(worstStop, stopLatency(form, root));

    std::printf("files found: %lld\n", static_cast<long long>(count));
    std::printf("same files as find: %s\n", same ? "yes" : "NO");
    std::printf("find: %.1f ms\n", bestFind);
    std::printf("filequest search: %.1f ms\n", bestWindow);
    std::printf("filequest longest event-loop stall: %.1f ms\n", worstStall);
    std::printf("filequest stop takes effect: %.1f ms\n", worstStop);
    std::printf("ratio filequest/find: %.2f\n", bestWindow / bestFind);
    return same ? 0 : 1;
}
