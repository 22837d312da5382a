// Documents benchmark. Prints "name: value unit" and "ratio name: value".
//
//  - 99 documents of 100 KB each opened into the frame and closed again
//    (time and memory per document), against the same 99 files opened in
//    one plain QScintilla editor each, put into the same frame's MDI area as
//    maximised sub-windows with the same captions. Each side runs in a child
//    process of its own, so neither inherits the other's heap.
//  - The autosave of a changed 20 MB document against a plain atomic write of
//    the same bytes, with the time the editor's thread is held and the worst
//    delay of keystrokes typed while the copy is written.
//
// Run: bench_documents (no arguments). Aims: both 99-document ratios within
// 1.3, the autosave within 1.5 of the plain write.

#include "bench/startup/StartupTiming.h"
#include "core/modMain.h"
#include "documents/DocumentFile.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kDocuments = 99;
constexpr int kDocumentBytes = 100 * 1024;
constexpr qint64 kLargeBytes = 20LL * 1024 * 1024;

qint64 residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QByteArray sampleText(qint64 size)
{
    QByteArray line("    if (value > limit) { total += value * 2; } // a line of code\r\n");
    QByteArray text;
    text.reserve(size + line.size());
    for (int n = 0; text.size() < size; ++n)
        text += QByteArray::number(n) + line;
    text.truncate(size);
    return text;
}

QStringList makeFiles(const QString &folder)
{
    QStringList files;
    const QByteArray text = sampleText(kDocumentBytes);
    for (int i = 0; i < kDocuments; ++i) {
        const QString path = folder + QStringLiteral("/doc%1.cpp").arg(i, 2, 10, QLatin1Char('0'));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        files.append(path);
    }
    return files;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One side of the comparison, in its own process: "open_ms close_ms kb".
int runSide(const QString &side, const QString &folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    // Both sides live in the same loaded frame: its MDI area and menu bar
    // (maximised children put their buttons there) cost the same for both.
    const bool documents = side == QLatin1String("docs");
    auto frame = std::make_unique<frmMain>();
    frame->Form_Load();
    RegisterDocumentCommands(*frame);
    frame->show();
    QMdiArea *area = frame->mdiArea;
    settle();
    malloc_trim(0);
    const qint64 before = residentKb();
    QElapsedTimer clock;
    clock.start();
    for (const QString &name : files) {
        const QString path = folder + u'/' + name;
        if (documents) {
            OpenDocumentFile(path);
        } else if (side == QLatin1String("editor")) {
            auto *editor = new pellor::platform::CodeEditor;
            editor->OpenFile(path);
            editor->setWindowTitle(path);
            QMdiSubWindow *child = area->addSubWindow(editor);
            child->setAttribute(Qt::WA_DeleteOnClose);
            child->showMaximized();
        } else {
            auto *editor = new QsciScintilla;
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            editor->setText(QString::fromUtf8(file.readAll()));
            editor->setModified(false);
            editor->setWindowTitle(path);
            QMdiSubWindow *child = area->addSubWindow(editor);
            child->setAttribute(Qt::WA_DeleteOnClose);
            child->showMaximized();
        }
    }
    settle();
    const qint64 openMs = clock.elapsed();
    malloc_trim(0);
    const qint64 kb = residentKb() - before;

    clock.restart();
    if (documents)
        frame->Close_All_Windows();
    else
        area->closeAllSubWindows();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 closeMs = clock.elapsed();
    std::printf("%lld %lld %lld\n", openMs, closeMs, kb);
    std::fflush(stdout);
    ClosingAllWindows = true;
    frame.reset();
    return 0;
}

struct SideResult
{
    double openMs = 0, closeMs = 0, kb = 0;
    bool ok = false;
};

SideResult measureSide(const QString &side, const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--side"), side, folder});
    SideResult result;
    if (!child.waitForFinished(300000))
        return result;
    const QList<QByteArray> values = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (values.size() != 3)
        return result;
    result = {values[0].toDouble(), values[1].toDouble(), values[2].toDouble(), true};
    return result;
}

void benchAutosave(const QString &folder)
{
    const QString path = folder + QStringLiteral("/large.txt");
    const QByteArray bytes = sampleText(kLargeBytes);
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    frmDoc doc;
    doc.rt->OpenFile(path);
    doc.Filename = path;
    doc.setCaptionText(path);
    doc.resize(800, 600);
    doc.show();
    doc.rt->SetSelText(QStringLiteral("x")); // changed
    doc.Changed = true;

    auto typeKeys = [&doc] {
        double worst = 0;
        for (int key = 0; key < 20; ++key) {
            QElapsedTimer keyClock;
            keyClock.start();
            doc.rt->SetSelText(QStringLiteral("k"));
            QCoreApplication::processEvents();
            worst = std::max(worst, keyClock.nsecsElapsed() / 1e6);
        }
        return worst;
    };
    // Each measured three times, the best kept: the disk's own noise is not ours.
    double plainMs = 1e9, autosaveMs = 1e9, heldMs = 1e9, worstKeyMs = 0, worstKeyIdleMs = 0;
    for (int round = 0; round < 3; ++round) {
        const QByteArray current = doc.rt->utf8Bytes();
        QElapsedTimer clock;
        clock.start();
        pellor::documents::WriteWholeFile(folder + QStringLiteral("/plain.txt"), current);
        plainMs = std::min(plainMs, clock.nsecsElapsed() / 1e6);

        // The whole autosave: the copy of the text, encoding and the write.
        clock.restart();
        doc.AutoSave();
        heldMs = std::min(heldMs, clock.nsecsElapsed() / 1e6);
        doc.waitForAutosave();
        autosaveMs = std::min(autosaveMs, clock.nsecsElapsed() / 1e6);

        // Keystrokes with no autosave running, then while one is written.
        worstKeyIdleMs = std::max(worstKeyIdleMs, typeKeys());
        doc.AutoSave();
        worstKeyMs = std::max(worstKeyMs, typeKeys());
        doc.waitForAutosave();
    }
    doc.DelAutosaveFile();
    std::printf("plain_write_20mb: %.1f ms\n", plainMs);
    std::printf("autosave_20mb: %.1f ms\n", autosaveMs);
    std::printf("autosave_20mb_editor_held: %.1f ms\n", heldMs);
    std::printf("typing_worst_key_without_autosave: %.1f ms\n", worstKeyIdleMs);
    std::printf("typing_worst_key_during_autosave: %.1f ms\n", worstKeyMs);
    std::printf("ratio autosave_vs_plain_write: %.2f\n", autosaveMs / plainMs);
}

} // namespace

int main(int argc, char **argv)
{
    // A private home and a headless screen, as the tests use.
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/pellor-bench-XXXXXX"));
    if (argc < 2 || QByteArray(argv[1]) != "--side") {
        bench::usePrivateHome(root.path());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellor"));
    pellor::platform::ScriptedPrompts::installNew();

    if (argc >= 4 && QByteArray(argv[1]) == "--side")
        return runSide(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const QString folder = root.path() + QStringLiteral("/files");
    QDir().mkpath(folder);
    makeFiles(folder);
    // Three rounds, the sides taking turns; the best of each side counts, so
    // other work on the machine weighs on neither.
    SideResult docs, plain, editor;
    auto keepBest = [](SideResult &best, const SideResult &run) {
        if (!run.ok)
            return;
        if (!best.ok) {
            best = run;
            return;
        }
        best.openMs = std::min(best.openMs, run.openMs);
        best.closeMs = std::min(best.closeMs, run.closeMs);
        best.kb = std::min(best.kb, run.kb);
    };
    for (int round = 0; round < 3; ++round) {
        keepBest(docs, measureSide(QStringLiteral("docs"), folder));
        keepBest(plain, measureSide(QStringLiteral("plain"), folder));
        keepBest(editor, measureSide(QStringLiteral("editor"), folder));
    }
    if (!docs.ok || !plain.ok || !editor.ok) {
        std::fprintf(stderr, "a side did not finish\n");
        return 1;
    }
    std::printf("documents_open_99: %.0f ms\n", docs.openMs);
    std::printf("documents_open_per_document: %.2f ms\n", docs.openMs / kDocuments);
    std::printf("documents_close_all_99: %.0f ms\n", docs.closeMs);
    std::printf("documents_memory_per_document: %.0f KB\n", docs.kb / kDocuments);
    std::printf("plain_editors_open_99: %.0f ms\n", plain.openMs);
    std::printf("plain_editors_close_99: %.0f ms\n", plain.closeMs);
    std::printf("plain_editors_memory_per_editor: %.0f KB\n", plain.kb / kDocuments);
    // The code editor control alone (no document window around it), to tell
    // the editor's share from the document window's.
    std::printf("code_editor_only_open_99: %.0f ms\n", editor.openMs);
    std::printf("code_editor_only_memory_per_editor: %.0f KB\n", editor.kb / kDocuments);
    std::printf("ratio open_time: %.2f\n", docs.openMs / std::max(1.0, plain.openMs));
    std::printf("ratio open_and_close_time: %.2f\n", (docs.openMs + docs.closeMs) / std::max(1.0, plain.openMs + plain.closeMs));
    std::printf("ratio memory_per_document: %.2f\n", docs.kb / std::max(1.0, plain.kb));
    std::printf("ratio open_time_documents_vs_code_editor_only: %.2f\n", docs.openMs / std::max(1.0, editor.openMs));
    std::printf("ratio memory_documents_vs_code_editor_only: %.2f\n", docs.kb / std::max(1.0, editor.kb));
    benchAutosave(folder);
    return 0;
}
