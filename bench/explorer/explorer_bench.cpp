// bench_explorer [N]
//
// Makes a folder of N files (default 100,000) and, in interleaved best-of-3
// runs, times a plain QDir listing of it against the file list filling it
// and the folder tree expanding it (both shown, until their views are laid
// out). While the controls fill, a 1 ms timer measures the longest stretch
// the event loop was blocked. Prints "name: value unit" lines and
// "ratio name: value" lines (control / QDir).

#include "Explorer Controls/FolderFileList.h"
#include "Explorer Controls/FolderFileTree.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Run
{
    double ms = 0;
    double stallMs = 0;
};

// Starts the work, then runs the event loop until `done`, noting the longest
// time between two turns of the loop.
Run timeFill(const std::function<void()> &start, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 stall = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        stall = std::max(stall, now - last);
        last = now;
    });
    clock.start();
    ticker.start();
    start();
    stall = std::max(stall, clock.nsecsElapsed() - last);
    last = clock.nsecsElapsed();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents(); // the view lays the new rows out
    const qint64 end = clock.nsecsElapsed();
    stall = std::max(stall, end - last);
    return {double(end) / 1e6, double(stall) / 1e6};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/many");
    QDir().mkpath(folder);
    const char *types[] = {"txt", "htm", "cpp", "h", "png"};
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/file%1.%2").arg(i, 6, 10, QLatin1Char('0')).arg(types[i % 5]));
        if (!file.open(QIODevice::WriteOnly)) {
            std::printf("error: cannot make the folder of files\n");
            return 1;
        }
    }

    double qdirBest = 1e300, listBest = 1e300, treeBest = 1e300;
    double listStall = 0, treeStall = 0;
    for (int r = 0; r < 3; ++r) {
        QElapsedTimer timer;
        timer.start();
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
        qdirBest = std::min(qdirBest, double(timer.nsecsElapsed()) / 1e6);
        if (names.size() != count)
            std::printf("error: QDir listed %d files\n", int(names.size()));

        pellor::explorer::FolderFileList list;
        list.resize(400, 600);
        list.show();
        const Run listRun = timeFill([&] { list.FillPath(folder, QString(), false); }, [&] { return !list.busy(); });
        if (list.rowCount() != count)
            std::printf("error: the list shows %d rows\n", list.rowCount());
        listBest = std::min(listBest, listRun.ms);
        listStall = std::max(listStall, listRun.stallMs);

        pellor::explorer::FolderFileTree tree;
        tree.resize(400, 600);
        tree.show();
        const Run treeRun = timeFill([&] { tree.InitAll(folder, QStringLiteral("Many"), true); },
                                     [&] { return !tree.busy(); });
        if (tree.childKeys(tree.rootKey()).size() != count)
            std::printf("error: the tree shows %d files\n", int(tree.childKeys(tree.rootKey()).size()));
        treeBest = std::min(treeBest, treeRun.ms);
        treeStall = std::max(treeStall, treeRun.stallMs);
    }

    std::printf("files: %d\n", count);
    std::printf("qdir_list: %.1f ms\n", qdirBest);
    std::printf("file_list_fill: %.1f ms\n", listBest);
    std::printf("folder_tree_expand: %.1f ms\n", treeBest);
    std::printf("file_list_longest_block: %.1f ms\n", listStall);
    std::printf("folder_tree_longest_block: %.1f ms\n", treeStall);
    std::printf("ratio file_list/qdir: %.2f\n", listBest / qdirBest);
    std::printf("ratio folder_tree/qdir: %.2f\n", treeBest / qdirBest);
    return 0;
}
