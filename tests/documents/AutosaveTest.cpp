// Autosave and recovery with the real frame: the timer, deactivation, the
// recovery question when a file is opened again, untitled documents brought
// back at the next start, and the crash round trip through SIGKILL.

#include "tests/documents/DocumentFixture.h"
#include "tests/support/SmallDisk.h"
#include "documents/DocumentFile.h"

#include <QApplication>
#include <QDir>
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

// The question, and under it the document it asks about.
QString recoveryQuestion(const QString &path)
{
    return QStringLiteral("The changes you made to this document was not saved properly last time. "
                          "Would you like the Autosave Assistant to retreive your latest changes?\n\n")
           + QDir::toNativeSeparators(path);
}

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
    // A new run: a new autosave session, no slots and no numbers used.
    pellor::documents::AutosaveSession::renew();
    FreeAll();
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
    EXPECT_FALSE(QFileInfo::exists(pellor::test::hiddenBeside(busy, ".auto")));
    typeInto(doc, "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(pellor::test::hiddenBeside(busy, ".auto")); }));
    doc->waitForAutosave();
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(busy, ".auto")), "xb");
    EXPECT_FALSE(QFileInfo::exists(pellor::test::hiddenBeside(quiet, ".auto")));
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
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "changed a");
}

// The text of a large document is copied between keys: the autosave hands
// back at once, and what is typed while the copy is made is in the copy.
TEST_F(DocumentTest, AutosaveOfALargeDocumentLetsTheKeysThrough)
{
    frame->timAutosave.stop();
    QByteArray text;
    while (text.size() < 64 * 1024 * 1024)
        text += "    if (value > limit) { total += value * 2; } // a line of code\n";
    const QString path = file("large.txt", "");
    ASSERT_TRUE(writeBytes(path, text));
    frmDoc *doc = open(path);
    doc->rt->setFocus();
    pellor::test::press(Qt::Key_End, Qt::ControlModifier);
    pellor::test::press("a");
    doc->AutoSave();
    EXPECT_TRUE(doc->rt->isCopyingText());
    pellor::test::press("fter");
    doc->waitForAutosave();
    const QByteArray copy = readBytes(pellor::test::hiddenBeside(path, ".auto"));
    EXPECT_EQ(copy.size(), text.size() + 5);
    EXPECT_TRUE(copy == text + "after");
}

TEST_F(DocumentTest, AnUntouchedTextIsNotWrittenAgainUntilTheNextEdit)
{
    frame->timAutosave.stop();
    const QString path = file("same.txt", "s");
    frmDoc *doc = open(path);
    typeInto(doc, "x");
    doc->AutoSave();
    doc->waitForAutosave();
    ASSERT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "xs");
    // A marker on disk shows whether the next tick writes again.
    ASSERT_TRUE(writeBytes(pellor::test::hiddenBeside(path, ".auto"), "marker"));
    doc->AutoSave();
    doc->waitForAutosave();
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "marker");
    typeInto(doc, "y");
    doc->AutoSave();
    doc->waitForAutosave();
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "xys");
}

TEST_F(DocumentTest, TheNextStartOffersFileDocumentsBack)
{
    const QString yes = file("yes.html", "<p>old</p>");
    const QString no = file("no.html", "<p>old</p>");
    for (const QString &path : {yes, no}) {
        frmDoc *doc = open(path);
        typeInto(doc, "<p>newer</p>");
        doc->AutoSave();
    }
    dropFrameWithoutUnload(frame);
    ASSERT_TRUE(QFileInfo::exists(pellor::test::hiddenBeside(yes, ".auto")));

    // Each file opens again and asks, in the order of their names.
    prompts->answer(pellor::platform::vbNo);  // no.html
    prompts->answer(pellor::platform::vbYes); // yes.html
    frame = startAgain();
    const auto asked = prompts->askedOf("messageBox");
    ASSERT_EQ(asked.size(), 2);
    for (const auto &question : asked)
        EXPECT_EQ(question.title, "Autosave Feature");
    EXPECT_EQ(asked[0].text, recoveryQuestion(no));
    EXPECT_EQ(asked[1].text, recoveryQuestion(yes));
    ASSERT_EQ(AllDocuments().size(), 2);
    frmDoc *declined = AllDocuments()[0];
    frmDoc *doc = AllDocuments()[1];
    ASSERT_EQ(declined->Filename, no);
    ASSERT_EQ(doc->Filename, yes);

    EXPECT_EQ(doc->rt->Text(), "<p>newer</p><p>old</p>");
    // Not saved anywhere yet: marked changed, the copy kept until saved or closed.
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(tabText(doc), "yes.html *");
    EXPECT_TRUE(QFileInfo::exists(pellor::test::hiddenBeside(yes, ".auto")));
    EXPECT_EQ(readBytes(yes), "<p>old</p>");
    // Undo cannot take the recovered text back to the file's: it stays changed.
    typeInto(doc, "x");
    doc->rt->ExecuteCmd(pellor::platform::CmdUndo);
    QCoreApplication::processEvents();
    ASSERT_EQ(doc->rt->Text(), "<p>newer</p><p>old</p>");
    EXPECT_TRUE(doc->Changed);
    EXPECT_EQ(tabText(doc), "yes.html *");
    prompts->answer(pellor::platform::vbNo); // closed without saving
    ASSERT_TRUE(doc->Unload());
    EXPECT_FALSE(QFileInfo::exists(pellor::test::hiddenBeside(yes, ".auto")));

    EXPECT_EQ(declined->rt->Text(), "<p>old</p>");
    EXPECT_FALSE(declined->Changed);
    EXPECT_FALSE(QFileInfo::exists(pellor::test::hiddenBeside(no, ".auto")));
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
    EXPECT_EQ(QDir(pellor::documents::AutosaveSession::folder()).entryList({"*.auto"}, QDir::Files).size(), 2);

    frame = startAgain();
    const QDir autosave(pellor::documents::AutosaveSession::folder());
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

TEST_F(DocumentTest, AFileInAReadOnlyFolderIsAutosavedAndOfferedBack)
{
    pellor::test::SmallDisk disk("readonly");
    PELLOR_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.path() + "/note.txt";
    ASSERT_TRUE(writeBytes(path, "old\n"));
    ASSERT_TRUE(disk.setReadOnly(true));
    frmDoc *doc = open(path);
    ASSERT_NE(doc, nullptr);
    pellor::test::clickInto(doc);
    pellor::test::press("x");
    CreateNewDocument("Txt"); // leaving the document autosaves it
    doc->waitForAutosave();
    const QString copy = doc->GetAutosaveFile();
    EXPECT_TRUE(copy.startsWith(pellor::platform::AppPaths::autosaveFolder() + "/")) << copy.toStdString();
    EXPECT_EQ(readBytes(copy), "xold\n");
    dropFrameWithoutUnload(frame);

    // Found at the next start, even with the folder writable again; the
    // copy then moves beside the file, where this run writes it.
    ASSERT_TRUE(disk.setReadOnly(false));
    prompts->answer(pellor::platform::vbYes);
    frame = startAgain();
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text, recoveryQuestion(path));
    ASSERT_EQ(AllDocuments().size(), 1);
    EXPECT_EQ(AllDocuments()[0]->rt->Text(), "xold\n");
    EXPECT_EQ(readBytes(pellor::test::hiddenBeside(path, ".auto")), "xold\n");
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(readBytes(path), "old\n");
}

TEST_F(DocumentTest, AFileOnAFullDiskIsAutosavedInTheProgramsFolderAndOfferedBack)
{
    pellor::test::SmallDisk disk("full");
    PELLOR_REQUIRE_SMALL_DISK(disk);
    frame->timAutosave.stop();
    const QString path = disk.path() + "/note.txt";
    ASSERT_TRUE(writeBytes(path, "old\n"));
    frmDoc *doc = open(path);
    ASSERT_NE(doc, nullptr);
    frmDoc *other = CreateNewDocument("Txt");
    const auto backTo = [&](frmDoc *window) {
        window->SetTab();
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame.get(); }));
        ASSERT_EQ(ActiveDocument(), window);
        pellor::test::clickInto(window);
    };
    backTo(doc);
    const auto leave = [&] {
        // Going to another document autosaves this one.
        backTo(other);
        doc->waitForAutosave();
        QCoreApplication::processEvents(); // the writer's report reaches the window
        backTo(doc);
    };
    pellor::test::press("a");
    leave();
    const QString beside = doc->GetAutosaveFile();
    ASSERT_EQ(readBytes(beside), "aold\n");

    // The disk fills up: the copy goes to the program's own folder, the one
    // beside the file (older text) goes, and nothing asks.
    disk.fill();
    pellor::test::press("b");
    leave();
    const QString kept = pellor::documents::FallbackAutosavePath(path);
    EXPECT_TRUE(kept.startsWith(pellor::platform::AppPaths::autosaveFolder() + "/")) << kept.toStdString();
    EXPECT_EQ(readBytes(kept), "baold\n");
    EXPECT_FALSE(QFileInfo::exists(beside));
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());

    // Ctrl+S fails with one box, and the autosave that follows is silent
    // (the disk filled again: the old copy gave back its room).
    disk.fill();
    pellor::test::press(Qt::Key_S, Qt::ControlModifier);
    leave();
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text, "Unable to save the file. Path/File access error");
    EXPECT_EQ(readBytes(path), "old\n");

    // The program dies; the next start (the disk still full) offers the text back.
    dropFrameWithoutUnload(frame);
    prompts->asked.clear();
    prompts->answer(pellor::platform::vbYes);
    frame = startAgain();
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text, recoveryQuestion(path));
    frmDoc *back = nullptr;
    for (frmDoc *open : AllDocuments())
        if (open->Filename == path)
            back = open;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rt->Text(), "baold\n");
    EXPECT_TRUE(back->Changed);
    EXPECT_EQ(readBytes(path), "old\n");

    // Closed without saving: no copy is left anywhere.
    prompts->answer(pellor::platform::vbNo);
    ASSERT_TRUE(back->Unload());
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(beside));
}

TEST_F(DocumentTest, OlderRunsCopiesAreOfferedAndLeftoverDesignCopiesGo)
{
    using pellor::documents::OwnFiles;
    using pellor::test::hiddenBeside;
    // What a run that died left: an autosave copy under the older visible
    // name, and design copies under both names; and the user's own file.
    const QString path = file("old.txt", "old\n");
    ASSERT_TRUE(writeBytes(path + ".auto", "older run's text\n"));
    OwnFiles::record(path + ".auto", path);
    const QString page = file("page.html", "<p>x</p>");
    for (const QString &copy : {hiddenBeside(page, ".tmp"), page + ".tmp"}) {
        ASSERT_TRUE(writeBytes(copy, "design copy"));
        OwnFiles::record(copy);
    }
    const QString users = file("notes.html.tmp", "the user's own");
    dropFrameWithoutUnload(frame);

    prompts->answer(pellor::platform::vbYes);
    frame = startAgain();
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].text, recoveryQuestion(path));
    ASSERT_EQ(AllDocuments().size(), 1);
    frmDoc *doc = AllDocuments()[0];
    EXPECT_EQ(doc->rt->Text(), "older run's text\n");
    // The copy now lives under the hidden name; the old one is gone.
    EXPECT_EQ(readBytes(hiddenBeside(path, ".auto")), "older run's text\n");
    EXPECT_FALSE(QFileInfo::exists(path + ".auto"));
    EXPECT_FALSE(QFileInfo::exists(hiddenBeside(page, ".tmp")));
    EXPECT_FALSE(QFileInfo::exists(page + ".tmp"));
    EXPECT_EQ(readBytes(users), "the user's own");

    // A design copy this window did not write goes when its document closes.
    ASSERT_TRUE(writeBytes(hiddenBeside(page, ".tmp"), "design copy"));
    OwnFiles::record(hiddenBeside(page, ".tmp"));
    frmDoc *pageDoc = open(page);
    ASSERT_NE(pageDoc, nullptr);
    ASSERT_TRUE(pageDoc->Unload());
    EXPECT_FALSE(QFileInfo::exists(hiddenBeside(page, ".tmp")));
    EXPECT_EQ(readBytes(users), "the user's own");
}

// --- the crash round trip: a separate program edits, autosaves and is killed ---

namespace {

// An untitled copy written by any session.
bool anyUntitledCopy()
{
    const QDir autosave(pellor::platform::AppPaths::autosaveFolder());
    for (const QString &session : autosave.entryList({"session-*"}, QDir::Dirs))
        if (!QDir(autosave.filePath(session)).entryList({"*.auto"}, QDir::Files).isEmpty())
            return true;
    return false;
}

} // namespace

TEST(CrashRoundTrip, ChildEditsThenWaitsToBeKilled)
{
    if (qEnvironmentVariableIsEmpty("PELLOR_CRASH_CHILD"))
        GTEST_SKIP() << "run as the child of CrashRoundTrip.OnlyCopiesOfAGoneProgramComeBack";
    // Use the parent's data folders, so the next start finds what this one
    // left; the runtime folder is its own, as for a second login.
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, qgetenv((QByteArray("PELLOR_CRASH_") + name).constData()));
    frmMain frame;
    frame.Form_Load();
    pellor::test::registerTestLanguages();
    RegisterDocumentCommands(frame);
    frame.show();
    frame.timAutosave.setInterval(50); // the copies land at once, not after 10 s
    frame.timAutosave.start();
    ASSERT_TRUE(OpenDocumentFile(qEnvironmentVariable("PELLOR_CRASH_FILE")));
    frmDoc *titled = ActiveDocument();
    typeInto(titled, "titled change ");
    frmDoc *untitled = CreateNewDocument("Txt");
    typeInto(untitled, "untitled text");
    std::printf("EDITED\n");
    std::fflush(stdout);
    // The timer's copies are what the next start finds; the parent kills
    // this process once they are on disk, however busy the machine is.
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

TEST(CrashRoundTrip, OnlyCopiesOfAGoneProgramComeBack)
{
    auto &prompts = pellor::platform::ScriptedPrompts::installNew();
    pellor::test::registerTestLanguages();
    const auto *env = pellor::test::TestEnvironment::instance();
    const QString dir = env->makeDir("crash");
    const QString titled = dir + "/titled.txt";
    ASSERT_TRUE(writeBytes(titled, "original"));

    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert("PELLOR_CRASH_CHILD", "1");
    childEnv.insert("PELLOR_CRASH_FILE", titled);
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        childEnv.insert(QString("PELLOR_CRASH_") + name, qEnvironmentVariable(name));
    const QString otherRuntime = env->makeDir("other-runtime");
    QFile::setPermissions(otherRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    childEnv.insert("PELLOR_CRASH_XDG_RUNTIME_DIR", otherRuntime);
    child.setProcessEnvironment(childEnv);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CrashRoundTrip.ChildEditsThenWaitsToBeKilled"});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        out += child.readAllStandardOutput();
        return out.contains("AUTOSAVED") || child.state() != QProcess::Running;
    }, 100000));
    ASSERT_TRUE(out.contains("\nAUTOSAVED")) << out.toStdString() << child.readAllStandardError().toStdString();

    // A second program beside the running one takes none of its copies,
    // asks nothing, and leaves them where they are when it goes.
    auto frame = startAgain();
    EXPECT_TRUE(AllDocuments().isEmpty());
    ASSERT_TRUE(OpenDocumentFile(titled));
    EXPECT_TRUE(prompts.askedOf("messageBox").isEmpty());
    EXPECT_EQ(ActiveDocument()->rt->Text(), "original");
    ASSERT_TRUE(ActiveDocument()->Unload());
    ClosingAllWindows = true;
    frame.reset();
    ClosingAllWindows = false;
    EXPECT_TRUE(QFileInfo::exists(pellor::test::hiddenBeside(titled, ".auto")));
    EXPECT_TRUE(anyUntitledCopy());

    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // Gone, its untitled text comes back and its file document is offered.
    prompts.answer(pellor::platform::vbYes);
    frame = startAgain();
    const QList<frmDoc *> recovered = AllDocuments();
    ASSERT_EQ(recovered.size(), 2);
    EXPECT_EQ(recovered[0]->rt->Text(), "untitled text");
    EXPECT_TRUE(recovered[0]->Caption().startsWith("> New Document (Recovered) "));
    ASSERT_EQ(prompts.askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts.askedOf("messageBox")[0].text, recoveryQuestion(titled));
    EXPECT_EQ(recovered[1]->Filename, titled);
    EXPECT_EQ(recovered[1]->rt->Text(), "titled change original");
    ClosingAllWindows = true;
    frame.reset();
    ClosingAllWindows = false;
}
