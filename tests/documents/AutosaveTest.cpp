// Autosave and recovery with the real frame: the timer, deactivation, the
// recovery question when a file is opened again, untitled documents brought
// back at the next start, and the crash round trip through SIGKILL.

#include "tests/documents/DocumentFixture.h"

#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdio>

using namespace DocumentSlots;
using pellor::test::DocumentTest;
using pellor::test::readBytes;
using pellor::test::typeInto;
using pellor::test::writeBytes;

namespace {

const QString kRecoveryQuestion = QStringLiteral(
    "The changes you made to this document was not saved properly last time. "
    "Would you like the Autosave Assistant to retreive your latest changes?");

// The frame goes away without closing its documents, as when the program dies.
void dropFrameWithoutUnload(std::unique_ptr<frmMain> &frame)
{
    for (frmDoc *doc : AllDocuments())
        doc->waitForAutosave();
    frame.reset();
    QCoreApplication::processEvents();
}

std::unique_ptr<frmMain> startAgain()
{
    FreeAll(); // a new run starts with no slots and no numbers used
    auto frame = std::make_unique<frmMain>();
    frame->Form_Load();
    pellor::test::registerTestLanguages();
    RegisterDocumentCommands(*frame);
    frame->show();
    FreeAll();
    SlotHighWater = 0;
    return frame;
}

} // namespace

TEST_F(DocumentTest, TheTimerWritesOnlyChangedDocuments)
{
    const QString quiet = file("quiet.txt", "q");
    const QString busy = file("busy.txt", "b");
    open(quiet);
    frmDoc *doc = open(busy);
    frame->timAutosave.setInterval(30);
    frame->timAutosave.start();
    QTest::qWait(150);
    EXPECT_FALSE(QFileInfo::exists(busy + ".auto"));
    typeInto(doc, "x");
    for (int i = 0; i < 250 && !QFileInfo::exists(busy + ".auto"); ++i)
        QTest::qWait(20);
    doc->waitForAutosave();
    EXPECT_EQ(readBytes(busy + ".auto"), "xb");
    EXPECT_FALSE(QFileInfo::exists(quiet + ".auto"));
}

TEST_F(DocumentTest, DeactivationWritesEvenWithTheTimerOff)
{
    frame->timAutosave.stop();
    const QString path = file("a.txt", "a");
    frmDoc *doc = open(path);
    typeInto(doc, "changed ");
    frmDoc *other = CreateNewDocument("Txt");
    ASSERT_EQ(ActiveDocument(), other);
    doc->waitForAutosave();
    EXPECT_EQ(readBytes(path + ".auto"), "changed a");
}

TEST_F(DocumentTest, AnUntouchedTextIsNotWrittenAgainUntilTheNextEdit)
{
    frame->timAutosave.stop();
    const QString path = file("same.txt", "s");
    frmDoc *doc = open(path);
    typeInto(doc, "x");
    doc->AutoSave();
    doc->waitForAutosave();
    ASSERT_EQ(readBytes(path + ".auto"), "xs");
    // A marker on disk shows whether the next tick writes again.
    ASSERT_TRUE(writeBytes(path + ".auto", "marker"));
    doc->AutoSave();
    doc->waitForAutosave();
    EXPECT_EQ(readBytes(path + ".auto"), "marker");
    typeInto(doc, "y");
    doc->AutoSave();
    doc->waitForAutosave();
    EXPECT_EQ(readBytes(path + ".auto"), "xys");
}

TEST_F(DocumentTest, ReopeningOffersTheAutosaveBack)
{
    const QString yes = file("yes.html", "<p>old</p>");
    const QString no = file("no.html", "<p>old</p>");
    for (const QString &path : {yes, no}) {
        frmDoc *doc = open(path);
        typeInto(doc, "<p>newer</p>");
        doc->AutoSave();
    }
    dropFrameWithoutUnload(frame);
    ASSERT_TRUE(QFileInfo::exists(yes + ".auto"));
    frame = startAgain();

    prompts->answer(pellor::platform::vbYes);
    frmDoc *doc = open(yes);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].title, "Autosave Feature");
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text, kRecoveryQuestion);
    EXPECT_EQ(doc->rt->Text(), "<p>newer</p><p>old</p>");
    // Not saved anywhere yet: marked changed, the copy kept until saved or closed.
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(tabText(doc), "yes.html *");
    EXPECT_TRUE(QFileInfo::exists(yes + ".auto"));
    EXPECT_EQ(readBytes(yes), "<p>old</p>");
    prompts->answer(pellor::platform::vbNo); // closed without saving
    ASSERT_TRUE(doc->Unload());
    EXPECT_FALSE(QFileInfo::exists(yes + ".auto"));

    prompts->answer(pellor::platform::vbNo);
    frmDoc *declined = open(no);
    EXPECT_EQ(declined->rt->Text(), "<p>old</p>");
    EXPECT_FALSE(declined->Changed);
    EXPECT_FALSE(QFileInfo::exists(no + ".auto"));
}

TEST_F(DocumentTest, UntitledAutosavesComeBackAtTheNextStart)
{
    frmDoc *first = CreateNewDocument("html");
    typeInto(first, "first text");
    frmDoc *second = CreateNewDocument("Txt");
    typeInto(second, "second text");
    first->AutoSave();
    second->AutoSave();
    CreateNewDocument("Txt"); // unchanged: leaves nothing behind
    dropFrameWithoutUnload(frame);
    const QDir autosave(pellor::platform::AppPaths::autosaveFolder());
    EXPECT_EQ(autosave.entryList({"*.auto"}, QDir::Files).size(), 2);

    frame = startAgain();
    const QList<frmDoc *> back = AllDocuments();
    ASSERT_EQ(back.size(), 2);
    QStringList captions, texts;
    for (frmDoc *doc : back) {
        captions.append(doc->Caption());
        texts.append(doc->rt->Text());
        EXPECT_TRUE(doc->Changed);
        EXPECT_TRUE(IsNewDocument(doc));
        EXPECT_TRUE(tabText(doc).endsWith(" *"));
        EXPECT_TRUE(QFileInfo::exists(doc->GetAutosaveFile())) << doc->GetAutosaveFile().toStdString();
    }
    EXPECT_EQ(captions, QStringList({"> New Document (Recovered) 1", "> New Document (Recovered) 2"}));
    texts.sort();
    EXPECT_EQ(texts, QStringList({"first text", "second text"}));

    // A new document after the recovered ones takes a slot of its own.
    frmDoc *fresh = CreateNewDocument("Txt");
    EXPECT_EQ(fresh->Tag(), "3");

    // Saved, a recovered document's copy goes; a run after that finds nothing.
    prompts->answerSaveName(dir + "/kept.txt");
    ASSERT_TRUE(SaveDocumentFileAs(back[0]->slot()));
    EXPECT_FALSE(QFileInfo::exists(back[0]->GetAutosaveFile()));
    prompts->answer(pellor::platform::vbNo);
    ASSERT_TRUE(back[1]->Unload());
    EXPECT_TRUE(autosave.entryList({"*.auto"}, QDir::Files).isEmpty());
    dropFrameWithoutUnload(frame);
    frame = startAgain();
    EXPECT_TRUE(AllDocuments().isEmpty());
}

// --- the crash round trip: a separate process edits, autosaves and is killed ---

TEST(CrashRoundTrip, ChildEditsThenWaitsToBeKilled)
{
    if (qEnvironmentVariableIsEmpty("PELLOR_CRASH_CHILD"))
        GTEST_SKIP() << "run as the child of CrashRoundTrip.TextsComeBackAfterSigkill";
    // Use the parent's folders, so the next start finds what this one left.
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, qgetenv((QByteArray("PELLOR_CRASH_") + name).constData()));
    frmMain frame;
    frame.Form_Load();
    pellor::test::registerTestLanguages();
    RegisterDocumentCommands(frame);
    frame.show();
    ASSERT_TRUE(OpenDocumentFile(qEnvironmentVariable("PELLOR_CRASH_FILE")));
    frmDoc *titled = ActiveDocument();
    typeInto(titled, "titled change ");
    frmDoc *untitled = CreateNewDocument("Txt");
    typeInto(untitled, "untitled text");
    std::printf("EDITED\n");
    std::fflush(stdout);
    // The timer's copies (every 10 s) are what the next start finds; the
    // parent kills this process once they are on disk, however busy the
    // machine is.
    const bool written = QTest::qWaitFor(
        [&] {
            return pellor::test::readBytes(titled->GetAutosaveFile()).startsWith("titled change")
                && pellor::test::readBytes(untitled->GetAutosaveFile()) == "untitled text";
        },
        90000);
    std::printf(written ? "AUTOSAVED\n" : "NOT AUTOSAVED\n");
    std::fflush(stdout);
    QTest::qWait(600000); // until killed
}

TEST(CrashRoundTrip, TextsComeBackAfterSigkill)
{
    auto &prompts = pellor::platform::ScriptedPrompts::installNew();
    pellor::test::registerTestLanguages();
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("crash");
    const QString titled = dir + "/titled.txt";
    ASSERT_TRUE(writeBytes(titled, "original"));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PELLOR_CRASH_CHILD", "1");
    env.insert("PELLOR_CRASH_FILE", titled);
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.insert(QString("PELLOR_CRASH_") + name, qEnvironmentVariable(name));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CrashRoundTrip.ChildEditsThenWaitsToBeKilled"});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains("AUTOSAVED") && clock.elapsed() < 100000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("EDITED")) << out.toStdString() << child.readAllStandardError().toStdString();
    // Past the 10 s autosave interval: the child says so once both copies are written.
    ASSERT_TRUE(out.contains("\nAUTOSAVED")) << out.toStdString() << child.readAllStandardError().toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    auto frame = startAgain();
    const QList<frmDoc *> recovered = AllDocuments();
    ASSERT_EQ(recovered.size(), 1);
    EXPECT_EQ(recovered[0]->rt->Text(), "untitled text");
    EXPECT_TRUE(recovered[0]->Caption().startsWith("> New Document (Recovered) "));

    prompts.answer(pellor::platform::vbYes);
    ASSERT_TRUE(OpenDocumentFile(titled));
    ASSERT_EQ(prompts.askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts.askedOf("messageBox")[0].text, kRecoveryQuestion);
    EXPECT_EQ(ActiveDocument()->rt->Text(), "titled change original");
    ClosingAllWindows = true;
    frame.reset();
    ClosingAllWindows = false;
}
