// bench_editor [--keep] [work folder]
//
// Opens a 50 MB, one-million-line C file and measures, each in a process of
// its own (so that peak memory is that scenario's alone):
//   custom   - the editor widget with the shipped C definition;
//   cpp      - QScintilla's own C++ lexer (QsciLexerCPP), loaded the same fast way;
//   cpp_text - QsciLexerCPP with the text put through setText;
//   cat      - a plain `cat` of the file.
// Then, in the editor with the C definition, the cost of a keystroke and of a
// caret move at 90% of the big file against the same in a 1,000-line file;
// the first and the next key typed after Ctrl+End, against the same in a
// plain QScintilla editor with QsciLexerCPP (which pays QScintilla's own
// per-edit counting from the document's start on every key); and the time
// LoadLanguages takes for the shipped definitions.
// Output: "name: value unit" and "ratio name: value" lines.

#include "languages/ExtensionMap.h"
#include "core/ProgramFilters.h"
#include "languages/modLang.h"
#include "platform/editor/CodeEditor.h"
#include "platform/editor/CodeEditorPrivate.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using pellor::platform::CodeEditor;

namespace {

const QString kShipped = QStringLiteral(PELLOR_SOURCE_DIR "/data/language");

// One million lines, about 50 bytes each, in a mix of C constructs.
void writeCFile(const QString &path, int lines)
{
    QFile f(path);
    if (f.exists())
        return;
    f.open(QIODevice::WriteOnly);
    static const char *const pattern[] = {
        "/* block comment opening a group of lines of the file\n",
        "   that goes on to a second line before it ends */\n",
        "static int counter_%07d = 0; // a counter of things counted\n",
        "int function_%07d(const char *text, int count)\n",
        "{   /* the body of the function follows */\n",
        "    if (count > 10 && text[0] == 'x') return count * 2 + 7;\n",
        "    printf(\"value %%d of %%s\\n\", count, \"some text\");\n",
        "    for (int i = 0; i < count; ++i) counter_total += i;\n",
        "    return 0x1F + (count << 3);   /* tail comment */\n",
        "}   /* end of the function */\n",
    };
    QByteArray buffer;
    buffer.reserve(1 << 20);
    char line[128];
    for (int i = 0; i < lines; ++i) {
        const int n = std::snprintf(line, sizeof line, pattern[i % 10], i);
        buffer.append(line, n);
        if (buffer.size() > (1 << 20) - 128) {
            f.write(buffer);
            buffer.clear();
        }
    }
    f.write(buffer);
}

long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Paints until the visible lines are styled; returns when they are.
void paintFirstScreen(QsciScintilla &editor)
{
    editor.viewport()->repaint();
    const long lastVisible = editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)
        + editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    const long needed = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastVisible);
    while (editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < needed) {
        QApplication::processEvents();
        editor.viewport()->repaint();
    }
}

void registerShipped()
{
    ResetProgramFilters();
    pellor::languages::LoadLanguages(kShipped);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

int scenario(const QString &mode, const QString &path)
{
    QElapsedTimer t;
    if (mode == QLatin1String("custom")) {
        registerShipped();
        CodeEditor editor;
        editor.resize(1000, 800);
        editor.show();
        editor.SetLanguage(QStringLiteral("C"));
        t.start();
        editor.OpenFile(path);
        paintFirstScreen(editor);
        const qint64 ms = t.elapsed();
        std::printf("%lld %ld %d\n", ms, peakKb(), editor.styleAt(4) == 5 ? 1 : 0);
        return 0;
    }
    QsciScintilla editor;
    editor.resize(1000, 800);
    editor.show();
    QsciLexerCPP lexer;
    if (mode == QLatin1String("cpp_text")) {
        editor.setLexer(&lexer);
        t.start();
        editor.setText(QString::fromUtf8(readAll(path)));
    } else {
        // The same loader the editor uses, sized one byte over the text as the
        // editor sizes it (an exact size makes Scintilla double its buffers);
        // the lexer is then set on the new document.
        editor.setLexer(&lexer);
        t.start();
        const QByteArray bytes = readAll(path);
        auto *loader = reinterpret_cast<ILoader *>(editor.SendScintilla(QsciScintillaBase::SCI_CREATELOADER,
                                                                       long(bytes.size()) + 1L, 0L));
        loader->AddData(bytes.constData(), bytes.size());
        void *doc = loader->ConvertToDocument();
        editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0L, doc);
        editor.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0L, doc);
        editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, long(QsciScintillaBase::SC_CP_UTF8));
        editor.SendScintilla(QsciScintillaBase::SCI_SETLEXER, long(QsciScintillaBase::SCLEX_CPP));
        editor.SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, 0UL, lexer.keywords(1));
    }
    paintFirstScreen(editor);
    const qint64 ms = t.elapsed();
    std::printf("%lld %ld 1\n", ms, peakKb());
    return 0;
}

struct Measured
{
    double ms = 0;
    long peakKb = 0;
};

Measured runOnce(const QString &mode, const QString &path)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scenario"), mode, path});
    p.waitForFinished(-1);
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() >= 2 && parts.value(2) == "0")
        std::fprintf(stderr, "warning: %s did not colour the first screen\n", qPrintable(mode));
    return {parts.value(0).toDouble(), parts.value(1).toLong()};
}

// The best of nine runs: the machine's other load only ever adds time, and
// on a shared machine either program lands in a slow spell about one run in
// three, so five runs left the ratio at the mercy of that spell.
// The scenarios take turns, so that a busy spell hits both alike.
void runPair(const QString &a, const QString &b, const QString &path, Measured &ma, Measured &mb)
{
    ma = runOnce(a, path);
    mb = runOnce(b, path);
    for (int i = 0; i < 8; ++i) {
        const Measured x = runOnce(a, path);
        const Measured y = runOnce(b, path);
        ma = {std::min(ma.ms, x.ms), std::min(ma.peakKb, x.peakKb)};
        mb = {std::min(mb.ms, y.ms), std::min(mb.peakKb, y.peakKb)};
    }
}

// Mean cost of `action` followed by a synchronous repaint, over n runs.
template <typename F>
double perAction(CodeEditor &editor, int n, F action, bool paint = true)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        action();
        if (paint)
            editor.viewport()->repaint();
    }
    return double(t.nsecsElapsed()) / n / 1e6;
}

void editCosts(const QString &bigPath, const QString &smallPath)
{
    registerShipped();
    auto measure = [](const QString &path, double &key, double &move, double &keyOnly) {
        CodeEditor editor;
        editor.resize(1000, 800);
        editor.show();
        editor.SetLanguage(QStringLiteral("C"));
        editor.OpenFile(path);
        const int line = editor.LineCount() * 9 / 10;
        editor.SetCaretPos(line, 10);
        editor.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        editor.setFocus();
        // Let idle styling catch up to the shown lines.
        paintFirstScreen(editor);
        for (int i = 0; i < 20; ++i) // warm-up
            QTest::keyClick(&editor, Qt::Key_A);
        key = perAction(editor, 200, [&] { QTest::keyClick(&editor, Qt::Key_A); });
        // The edit alone, without the repaint that dominates the figure above.
        keyOnly = perAction(editor, 2000, [&] { QTest::keyClick(&editor, Qt::Key_B); }, false);
        move = perAction(editor, 200, [&] { QTest::keyClick(&editor, Qt::Key_Left); });
    };
    double bigKey = 0, bigMove = 0, smallKey = 0, smallMove = 0, bigOnly = 0, smallOnly = 0;
    measure(smallPath, smallKey, smallMove, smallOnly);
    measure(bigPath, bigKey, bigMove, bigOnly);
    std::printf("keystroke_unpainted_small: %.4f ms\n", smallOnly);
    std::printf("keystroke_unpainted_90pct_50MB: %.4f ms\n", bigOnly);
    std::printf("ratio keystroke_unpainted_big_vs_small: %.2f\n", bigOnly / smallOnly);
    std::printf("keystroke_small: %.3f ms\n", smallKey);
    std::printf("keystroke_90pct_50MB: %.3f ms\n", bigKey);
    std::printf("caret_move_small: %.3f ms\n", smallMove);
    std::printf("caret_move_90pct_50MB: %.3f ms\n", bigMove);
    std::printf("ratio keystroke_big_vs_small: %.2f\n", bigKey / smallKey);
    std::printf("ratio caret_move_big_vs_small: %.2f\n", bigMove / smallMove);
}

// The first key typed after Ctrl+End, and the one after it, each with the
// repaint that shows it: in the editor with the C definition and in a plain
// QScintilla editor with QsciLexerCPP. Whatever the first edit at a new place
// pays for beyond the next one shows as the difference.
template <typename Editor>
void firstKeyAfterEnd(Editor &editor, double &first, double &next)
{
    editor.resize(1000, 800);
    editor.show();
    editor.setFocus();
    paintFirstScreen(editor);
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    paintFirstScreen(editor);
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    QTest::keyClick(&editor, Qt::Key_A);
    editor.viewport()->repaint();
    first = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    QTest::keyClick(&editor, Qt::Key_B);
    editor.viewport()->repaint();
    next = double(t.nsecsElapsed()) / 1e6;
}

int firstKeyScenario(const QString &mode, const QString &path)
{
    double first = 0, next = 0;
    if (mode == QLatin1String("firstkey_custom")) {
        registerShipped();
        CodeEditor editor;
        editor.SetLanguage(QStringLiteral("C"));
        editor.OpenFile(path);
        firstKeyAfterEnd(editor, first, next);
    } else {
        QsciScintilla editor;
        QsciLexerCPP lexer;
        editor.setLexer(&lexer);
        editor.setUtf8(true);
        editor.setText(QString::fromUtf8(readAll(path)));
        firstKeyAfterEnd(editor, first, next);
    }
    std::printf("%.3f %.3f\n", first, next);
    return 0;
}

QByteArray wordLine(qint64 bytes)
{
    QByteArray chunk;
    for (int i = 0; i < 1000; ++i)
        chunk += "word" + QByteArray::number(i % 10) + ' ';
    QByteArray line;
    line.reserve(bytes + chunk.size());
    while (line.size() < bytes)
        line += chunk;
    line.truncate(bytes);
    return line;
}

// One key typed into a single line of `bytes` bytes, with its repaint, in a
// plain QScintilla editor loaded the fast way: what editing such a line costs.
int longLineKeyScenario(qint64 bytes)
{
    const QByteArray line = wordLine(bytes);
    QsciScintilla editor;
    editor.resize(1000, 800);
    editor.show();
    editor.setUtf8(true);
    auto *loader = reinterpret_cast<ILoader *>(
        editor.SendScintilla(QsciScintillaBase::SCI_CREATELOADER, long(line.size()) + 4096L, 0L));
    loader->AddData(line.constData(), line.size());
    void *doc = loader->ConvertToDocument();
    editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0L, doc);
    editor.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0L, doc);
    editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, long(QsciScintillaBase::SC_CP_UTF8));
    editor.setFocus();
    editor.viewport()->repaint();
    QElapsedTimer t;
    t.start();
    QTest::keyClick(&editor, Qt::Key_A);
    editor.viewport()->repaint();
    std::printf("%.1f\n", double(t.nsecsElapsed()) / 1e6);
    return 0;
}

// Best of five for each, the two editors taking turns.
void firstKeyCosts(const QString &path)
{
    auto run = [&path](const QString &mode) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scenario"), mode, path});
        p.waitForFinished(-1);
        const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
        return std::pair<double, double>(parts.value(0).toDouble(), parts.value(1).toDouble());
    };
    double first[2] = {1e9, 1e9}, next[2] = {1e9, 1e9};
    const QString modes[2] = {QStringLiteral("firstkey_custom"), QStringLiteral("firstkey_cpp")};
    for (int i = 0; i < 5; ++i) {
        for (int m = 0; m < 2; ++m) {
            const auto [f, n] = run(modes[m]);
            first[m] = std::min(first[m], f);
            next[m] = std::min(next[m], n);
        }
    }
    std::printf("first_key_after_ctrl_end_custom: %.2f ms\n", first[0]);
    std::printf("next_key_after_ctrl_end_custom: %.2f ms\n", next[0]);
    std::printf("first_key_after_ctrl_end_qscilexercpp: %.2f ms\n", first[1]);
    std::printf("next_key_after_ctrl_end_qscilexercpp: %.2f ms\n", next[1]);
    std::printf("ratio first_key_after_ctrl_end_custom_vs_qscilexercpp: %.2f\n", first[0] / first[1]);
    std::printf("ratio first_vs_next_key_after_ctrl_end_custom: %.2f\n", first[0] / next[0]);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--long-line-key"))
        return longLineKeyScenario(args[2].toLongLong());
    if (args.size() >= 4 && args[1] == QLatin1String("--scenario"))
        return args[2].startsWith(QLatin1String("firstkey_")) ? firstKeyScenario(args[2], args[3])
                                                               : scenario(args[2], args[3]);

    const QString folder = args.size() >= 2 && !args.last().startsWith(QLatin1String("--"))
        ? args.last()
        : QDir::tempPath() + QStringLiteral("/pellor-bench-editor");
    QDir().mkpath(folder);
    const QString big = folder + QStringLiteral("/big.c");
    const QString small = folder + QStringLiteral("/small.c");
    writeCFile(big, 1000000);
    writeCFile(small, 1000);
    std::printf("file_size: %.1f MB\n", QFileInfo(big).size() / 1e6);

    QElapsedTimer t;
    t.start();
    QProcess cat;
    cat.setStandardOutputFile(QProcess::nullDevice());
    cat.start(QStringLiteral("cat"), {big});
    cat.waitForFinished(-1);
    std::printf("cat_time: %.1f ms\n", double(t.nsecsElapsed()) / 1e6);

    Measured custom, cpp;
    runPair(QStringLiteral("custom"), QStringLiteral("cpp"), big, custom, cpp);
    const Measured cppText = runOnce(QStringLiteral("cpp_text"), big);
    std::printf("first_screen_custom: %.0f ms\n", custom.ms);
    std::printf("first_screen_qscilexercpp: %.0f ms\n", cpp.ms);
    std::printf("first_screen_qscilexercpp_settext: %.0f ms\n", cppText.ms);
    std::printf("peak_memory_custom: %.1f MB\n", custom.peakKb / 1024.0);
    std::printf("peak_memory_qscilexercpp: %.1f MB\n", cpp.peakKb / 1024.0);
    std::printf("peak_memory_qscilexercpp_settext: %.1f MB\n", cppText.peakKb / 1024.0);
    std::printf("ratio first_screen_custom_vs_qscilexercpp: %.2f\n", custom.ms / cpp.ms);
    std::printf("ratio peak_memory_custom_vs_qscilexercpp: %.2f\n", double(custom.peakKb) / cpp.peakKb);

    editCosts(big, small);
    firstKeyCosts(big);

    // A key in single lines of 2, 10 and 50 MB, were they editable: the
    // figures behind the editor's limit on an editable line.
    for (const qint64 mb : {2, 10, 50}) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--long-line-key"), QString::number(mb * 1000 * 1000)});
        p.waitForFinished(-1);
        std::printf("keystroke_in_one_%lld_MB_line_if_editable: %.0f ms\n", mb,
                    p.readAllStandardOutput().trimmed().toDouble());
    }
    // In the editor: a line at the limit is edited; a 10 MB line opens
    // read-only and must stay quick to move through.
    {
        const QString atLimit = folder + QStringLiteral("/line-at-limit.txt");
        QFile f(atLimit);
        f.open(QIODevice::WriteOnly);
        f.write(wordLine(CodeEditor::EditableLineBytes));
        f.close();
        CodeEditor editor;
        editor.resize(1000, 800);
        editor.show();
        editor.OpenFile(atLimit);
        editor.setFocus();
        editor.viewport()->repaint();
        const double key = perAction(editor, 5, [&] { QTest::keyClick(&editor, Qt::Key_A); });
        std::printf("keystroke_in_a_line_at_the_editable_limit_%lld_KB: %.1f ms (read-only: %d)\n",
                    CodeEditor::EditableLineBytes / 1024, key, int(editor.isReadOnly()));
    }
    const QString longLine = folder + QStringLiteral("/long-line.txt");
    if (!QFile::exists(longLine)) {
        QFile f(longLine);
        f.open(QIODevice::WriteOnly);
        f.write(wordLine(10 * 1000 * 1000));
    }
    {
        CodeEditor editor;
        editor.resize(1000, 800);
        editor.show();
        QElapsedTimer lt;
        lt.start();
        editor.OpenFile(longLine);
        editor.viewport()->repaint();
        std::printf("long_line_open: %.0f ms (lines: %d, read-only: %d)\n", double(lt.nsecsElapsed()) / 1e6,
                    editor.LineCount(), int(editor.isReadOnly()));
        // The view is read-only: what must stay quick is moving through it.
        const double scroll = perAction(editor, 50, [&] {
            editor.SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0UL, 40L);
        });
        std::printf("long_line_page_scroll: %.1f ms\n", scroll);
        const double caret = perAction(editor, 50, [&] {
            editor.SendScintilla(QsciScintillaBase::SCI_LINEDOWN);
        });
        std::printf("long_line_caret_move: %.1f ms\n", caret);
    }

    QElapsedTimer reg;
    reg.start();
    registerShipped();
    std::printf("register_shipped_languages: %.2f ms (%d languages)\n", double(reg.nsecsElapsed()) / 1e6,
                int(pellor::platform::LanguageRegistry::instance().names().size()));
    if (!args.contains(QStringLiteral("--keep")))
        QFile::remove(big);
    return 0;
}
