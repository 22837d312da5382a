// Design view benchmark. Prints "name: value unit" and "ratio name: value".
//
//  - A 200 KB page written the way people write pages by hand (upper-case
//    tags, unquoted attributes, entities, tables without tbody, comments,
//    <?php ?> and <% %> blocks, CR LF) is switched to the design view of a
//    document in a real frame and back to the code, 20 times; after each
//    round the code must be byte-identical to the file.
//  - The same file is loaded 20 times into a plain QWebEngineView.
//  - Then the switch to the design view after an edit of the code (the page
//    must be made again), 7 times.
// The rounds alternate, and the first of each side (the web engine's own
// start) is not counted. Medians are reported.
//
// Run: bench_designview (no arguments). Aim: the switch to the design view
// within 1.5 of the plain load.
// bench_designview --show FILE: the frame on the screen with FILE open in
// the design view, to look at it.

#include "bench/startup/StartupTiming.h"
#include "core/modMain.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "languages/ExtensionMap.h"
#include "mainwindow/frmMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/editor/LanguageRegistry.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 20;
constexpr int kEditedRounds = 7;
constexpr int kPageBytes = 200 * 1024;

QByteArray handWrittenPage()
{
    QByteArray page = "<?php include 'top.php'; ?>\r\n"
                      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\r\n"
                      "  \"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
                      "<HTML>\r\n<HEAD>\r\n<TITLE>A long page</TITLE>\r\n"
                      "<META http-equiv=Content-Type content=\"text/html; charset=utf-8\">\r\n</HEAD>\r\n"
                      "<BODY bgColor=#ffffff text=#000000>\r\n";
    for (int n = 0; page.size() < kPageBytes; ++n) {
        const QByteArray i = QByteArray::number(n);
        page += "<H2 align=center class=head>Section " + i + "</H2>\r\n"
                "<P class=text>Some running text of section " + i + ", &copy; 2026 &mdash; with <B>bold</B>, "
                "<I>italic</i> and a <A href=\"page" + i + ".html?a=1&amp;b=2\" target=_blank>link</A>.</P>\r\n"
                "<TABLE border=1 cellPadding=2 width=\"100%\">\r\n"
                "<TR><TD nowrap>row " + i + "</TD><TD><% Response.Write(" + i + ") %></TD></TR>\r\n"
                "</TABLE>\r\n"
                "<P>Hello <?php echo $name" + i + "; ?></P>\r\n"
                "<!-- end of section " + i + " -->\r\n";
    }
    return page + "</BODY>\r\n</HTML>\r\n";
}

// The frame alone loads no language files: the two the page needs.
void registerHtml()
{
    pellor::platform::CodeLanguage html;
    pellor::platform::LanguageRegistry::instance().registerLanguage(QStringLiteral("html"), html);
    pellor::platform::LanguageRegistry::instance().registerLanguage(QStringLiteral("php"), html);
    pellor::languages::lstSub().add(QStringLiteral("html"), QStringLiteral("HTML"));
    pellor::languages::lstSub().add(QStringLiteral("php"), QStringLiteral("PHP"));
}

// Runs the event loop until `done` holds; false after the time-out.
template <typename Done>
bool waitFor(Done done, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void switchTo(frmDoc *doc, int view)
{
    doc->tabMain->setCurrentIndex(view);
    doc->tabMain_Click();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::unique_ptr<frmMain> makeFrame()
{
    auto frame = std::make_unique<frmMain>();
    frame->Form_Load();
    registerHtml();
    frame->resize(1200, 800);
    frame->show();
    DocumentSlots::FreeAll();
    return frame;
}

int show(const QString &file)
{
    auto frame = makeFrame();
    frame->showMaximized();
    if (!OpenDocumentFile(file))
        return 1;
    frmDoc *doc = ActiveDocument();
    if (!doc || !doc->tabMain)
        return 1;
    switchTo(doc, 1);
    const int result = QApplication::exec();
    ClosingAllWindows = true;
    frame.reset();
    return result;
}

int runRounds(const QString &folder)
{
    const QByteArray page = handWrittenPage();
    const QString path = folder + QStringLiteral("/page.html");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size())
        return 1;
    out.close();

    auto frame = makeFrame();
    if (!OpenDocumentFile(path))
        return 1;
    frmDoc *doc = ActiveDocument();
    if (!doc || !doc->tabMain) {
        std::fprintf(stderr, "the page has no design view\n");
        return 1;
    }
    // The plain view is made after the first design view: the design view's
    // own scheme must be known before the web engine starts.
    std::unique_ptr<QWebEngineView> plain;
    bool plainLoaded = false;

    std::vector<double> toDesign, toCode, loads;
    int identical = 0;
    for (int round = 0; round <= kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        switchTo(doc, 1);
        if (!waitFor([&] { return doc->designViewReady(); })) {
            std::fprintf(stderr, "the design view did not load\n");
            return 1;
        }
        const double designMs = clock.nsecsElapsed() / 1e6;
        clock.restart();
        switchTo(doc, 0);
        const double codeMs = clock.nsecsElapsed() / 1e6;
        const bool same = doc->rt->utf8Bytes() == page && !doc->Changed;

        if (!plain) {
            plain = std::make_unique<QWebEngineView>();
            plain->resize(1200, 700);
            plain->show();
            QObject::connect(plain.get(), &QWebEngineView::loadFinished, [&](bool) { plainLoaded = true; });
        }
        plainLoaded = false;
        clock.restart();
        plain->load(QUrl::fromLocalFile(path));
        if (!waitFor([&] { return plainLoaded; })) {
            std::fprintf(stderr, "the plain view did not load\n");
            return 1;
        }
        const double loadMs = clock.nsecsElapsed() / 1e6;
        if (round == 0)
            continue; // the engine's start
        toDesign.push_back(designMs);
        toCode.push_back(codeMs);
        loads.push_back(loadMs);
        identical += same ? 1 : 0;
    }
    // The switch when the code changed since the page was loaded: the page
    // is written, loaded and read back again.
    std::vector<double> afterEdit;
    for (int round = 0; round < kEditedRounds; ++round) {
        doc->rt->SetText(doc->rt->Text()); // an edit that leaves the same text
        QElapsedTimer clock;
        clock.start();
        switchTo(doc, 1);
        if (!waitFor([&] { return doc->designViewReady(); })) {
            std::fprintf(stderr, "the design view did not load after an edit\n");
            return 1;
        }
        afterEdit.push_back(clock.nsecsElapsed() / 1e6);
        switchTo(doc, 0);
    }
    std::printf("page_size: %lld KB\n", static_cast<long long>(page.size() / 1024));
    std::printf("switch_to_design: %.1f ms\n", median(toDesign));
    std::printf("switch_to_code: %.1f ms\n", median(toCode));
    std::printf("plain_webview_load: %.1f ms\n", median(loads));
    std::printf("rounds_byte_identical: %d of %d\n", identical, kRounds);
    std::printf("ratio switch_to_design_vs_plain_load: %.2f\n", median(toDesign) / median(loads));
    std::printf("ratio round_trip_vs_plain_load: %.2f\n", (median(toDesign) + median(toCode)) / median(loads));
    std::printf("switch_to_design_after_code_edit: %.1f ms\n", median(afterEdit));
    std::printf("ratio switch_after_code_edit_vs_plain_load: %.2f\n", median(afterEdit) / median(loads));
    plain.reset();
    ClosingAllWindows = true;
    frame.reset();
    return identical == kRounds ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    const bool showing = argc >= 3 && QByteArray(argv[1]) == "--show";
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/pellor-bench-XXXXXX"));
    if (!showing) {
        bench::usePrivateHome(root.path());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellor"));
    if (showing)
        return show(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
    pellor::platform::ScriptedPrompts::installNew();
    const QString folder = root.path() + QStringLiteral("/files");
    QDir().mkpath(folder);
    return runRounds(folder);
}
