// The real start procedure with the real program, plus a probe that acts as
// the user once start-up is over: it types PELLOR_PROBE_KEYS into whatever
// has the keyboard and writes what the user would then see to
// PELLOR_PROBE_OUT. With PELLOR_PROBE_CRASH set it then autosaves every
// document; either way it dies without cleaning up, as a killed program does.
// Questions are answered Yes (the recovery question among them), or, with
// PELLOR_PROBE_QUESTIONS naming a file, shown as they are to a user (who
// answers them) and their texts written to that file.

#include "app/ProgramStart.h"
#include "core/modMain.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

void actAsTheUser()
{
    const QString keys = qEnvironmentVariable("PELLOR_PROBE_KEYS");
    QTest::keyClicks(QApplication::focusWidget(), keys);
    QCoreApplication::processEvents();

    QWidget *focus = QApplication::focusWidget();
    frmDoc *doc = ActiveDocument();
    auto *frame = qobject_cast<frmMain *>(QApplication::activeWindow());
    QStringList report;
    report << QStringLiteral("focus=%1").arg(focus && qobject_cast<pellor::platform::CodeEditor *>(focus)
                                                 ? QStringLiteral("editor")
                                                 : QString::fromLatin1(focus ? focus->metaObject()->className() : "none"));
    report << QStringLiteral("focusedDocument=%1").arg(doc && focus == doc->rt ? QStringLiteral("active") : QStringLiteral("other"));
    report << QStringLiteral("caption=%1").arg(doc ? doc->Caption() : QString());
    report << QStringLiteral("text=%1").arg(doc ? doc->rt->Text() : QString());
    if (frame && frame->tbFiles->currentIndex() >= 0)
        report << QStringLiteral("tab=%1").arg(frame->tbFiles->tabText(frame->tbFiles->currentIndex()));
    QFile out(qEnvironmentVariable("PELLOR_PROBE_OUT"));
    if (out.open(QIODevice::WriteOnly))
        out.write(report.join(u'\n').toUtf8());
    out.close();
    if (qEnvironmentVariableIsSet("PELLOR_PROBE_CRASH")) {
        // The copies are written off the GUI thread: wait until they land.
        for (frmDoc *each : AllDocuments()) {
            each->AutoSave();
            QTest::qWaitFor([each] { return QFileInfo(each->GetAutosaveFile()).size() > 0; }, 10000);
        }
    }
    std::_Exit(0); // the document is changed: a normal exit would ask to save
}

} // namespace

int main(int argc, char **argv)
{
    const QString questionsFile = qEnvironmentVariable("PELLOR_PROBE_QUESTIONS");
    if (questionsFile.isEmpty()) {
        auto &prompts = pellor::platform::ScriptedPrompts::installNew();
        for (int i = 0; i < 8; ++i)
            prompts.answer(pellor::platform::vbYes);
    }

    pellor::StartProgram program = pellor::app::program();
    const auto makeFrame = program.makeFrame;
    program.makeFrame = [makeFrame, questionsFile] {
        if (!questionsFile.isEmpty()) {
            // Each message box once, as it shows.
            auto *seen = new QTimer(qApp);
            QObject::connect(seen, &QTimer::timeout, qApp, [questionsFile, last = QPointer<QWidget>()]() mutable {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box || box == last || !box->isVisible())
                    return;
                last = box;
                QFile out(questionsFile);
                if (out.open(QIODevice::Append))
                    out.write((box->windowTitle() + u'\n' + box->text() + QStringLiteral("\n--\n")).toUtf8());
            });
            seen->start(20);
        }
        // Start-up is over when the start procedure says so and the frame
        // is the active window; then the user acts.
        auto *watch = new QTimer(qApp);
        QObject::connect(watch, &QTimer::timeout, qApp, [watch] {
            if (!StartupDone || !QApplication::activeWindow())
                return;
            watch->stop();
            QTimer::singleShot(0, qApp, actAsTheUser);
        });
        watch->start(20);
        return makeFrame();
    };
    return pellor::Main(argc, argv, program);
}
