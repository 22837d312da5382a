// The pad's window as a user drives it: start, files, the save question, the
// edit and language menus, and the keys that belong to the editor.
#include "pad/PadSettings.h"
#include "pad/modRegEditor.h"
#include "pad/frmAbout.h"
#include "tests/pad/PadFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/NamedPipe.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QRegularExpression>

using namespace pellor;
using pellor::platform::vbCancel;
using pellor::platform::vbNo;
using pellor::platform::vbYes;

using PadWindow = pellor::test::PadFixture;

TEST(PadStart, AQuotedCommandLineWithBlanksOpensTheFile)
{
    platform::ScriptedPrompts::installNew();
    const QString dir = test::TestEnvironment::instance()->makeDir(QStringLiteral("my files"));
    test::writeFile(dir + QStringLiteral("/read me.txt"), "hello\n");
    EXPECT_EQ(pad::CommandLineOf({QStringLiteral("zindle"), QStringLiteral("\"") + dir, QStringLiteral("read me.txt\"")}),
              QStringLiteral("\"") + dir + QStringLiteral(" read me.txt\""));
    std::unique_ptr<pad::frmEditor> window(pad::Main(QStringLiteral(" \"") + dir + QStringLiteral("/read me.txt\" ")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zindle Pad- ") + dir + QStringLiteral("/read me.txt"));
    EXPECT_EQ(window->txtEdit->Text(), QStringLiteral("hello\n"));
    EXPECT_FALSE(window->Changed());
}

TEST(PadStart, AMissingFileShowsAnEmptyNewFileAndSaysSo)
{
    auto &prompts = platform::ScriptedPrompts::installNew();
    std::unique_ptr<pad::frmEditor> window(pad::Main(QStringLiteral("/nonexistent/gone.txt")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zindle Pad- New File"));
    EXPECT_TRUE(window->txtEdit->Text().isEmpty());
    const auto asked = prompts.askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Unable to open file /nonexistent/gone.txt. "))) << asked[0].text.toStdString();
    EXPECT_EQ(asked[0].title, pad::PadTitle);
    EXPECT_EQ(asked[0].style, platform::vbCritical);
}

TEST_F(PadWindow, AnOpenedFileIsColouredByItsExtension)
{
    test::writeFile(path(QStringLiteral("a.pas")), "begin x end");
    prompts->answerFiles({path(QStringLiteral("a.pas"))});
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(pad->txtEdit->language(), QStringLiteral("Pascal"));
    EXPECT_EQ(pad->txtEdit->styleAt(0), 2);  // keyword
    EXPECT_NE(pad->txtEdit->styleAt(6), 2); // plain word
}

TEST_F(PadWindow, AFailedOpenKeepsTheTextAndTheFileName)
{
    test::writeFile(path(QStringLiteral("a.pas")), "begin end");
    prompts->answerFiles({path(QStringLiteral("a.pas"))});
    pad->mnuOpen->trigger();
    prompts->answerFiles({path(QStringLiteral("missing.txt"))});
    pad->mnuOpen->trigger();
    EXPECT_EQ(pad->txtEdit->Text(), QStringLiteral("begin end"));
    EXPECT_EQ(pad->CurrentFile(), path(QStringLiteral("a.pas")));
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Zindle Pad- ") + path(QStringLiteral("a.pas")));
    EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("Pascal")});
    // The open dialog offers every language's extensions.
    const auto dialogs = prompts->askedOf(QStringLiteral("openFileNames"));
    EXPECT_TRUE(dialogs[0].file.filter.startsWith(QStringLiteral("All Files|*;*.*;*.pas|Text Files|*.txt|")));
    EXPECT_TRUE(dialogs[0].file.filter.endsWith(QStringLiteral("|Pascal Source Files|*.pas")));
}

TEST_F(PadWindow, Utf16WithoutAMarkIsEditedAsTextAndSavedAsItCame)
{
    const QByteArray le("h\0i\0\n\0", 6), be("\0h\0i\0\n", 6);
    for (const QByteArray &bytes : {le, be}) {
        const QString name = path(QStringLiteral("wide.txt"));
        test::writeFile(name, bytes);
        prompts->answerFiles({name});
        key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(pad->txtEdit->Text(), QStringLiteral("hi\n"));
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_Delete);
        key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(test::readFile(name), bytes.mid(2));
    }
}

TEST_F(PadWindow, WhatIsNotAFileIsRefusedUnreadAndTheTextStays)
{
    test::NamedPipe pipe(path(QStringLiteral("pipe.txt")));
    ASSERT_TRUE(pipe.made());
    test::writeFile(path(QStringLiteral("a.pas")), "begin end");
    prompts->answerFiles({path(QStringLiteral("a.pas"))});
    key(Qt::Key_O, Qt::ControlModifier);
    for (const QString &odd : {pipe.path(), QStringLiteral("/dev/null"), folder}) {
        SCOPED_TRACE(odd.toStdString());
        prompts->asked.clear();
        prompts->answerFiles({odd});
        key(Qt::Key_O, Qt::ControlModifier);
        const auto asked = prompts->askedOf(QStringLiteral("messageBox"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Unable to open file ") + odd + QStringLiteral(". It is ")))
            << asked[0].text.toStdString();
        EXPECT_TRUE(asked[0].text.endsWith(QStringLiteral(", not a file."))) << asked[0].text.toStdString();
        EXPECT_EQ(pad->txtEdit->Text(), QStringLiteral("begin end"));
        EXPECT_EQ(pad->CurrentFile(), path(QStringLiteral("a.pas")));
    }
    EXPECT_FALSE(pipe.wasOpenedForReading());
}

TEST(PadStart, ANamedPipeOnTheCommandLineIsRefusedUnread)
{
    auto &prompts = platform::ScriptedPrompts::installNew();
    const QString dir = test::TestEnvironment::instance()->makeDir(QStringLiteral("pipes"));
    test::NamedPipe pipe(dir + QStringLiteral("/pipe.txt"));
    ASSERT_TRUE(pipe.made());
    std::unique_ptr<pad::frmEditor> window(pad::Main(pipe.path()));
    EXPECT_TRUE(window->txtEdit->Text().isEmpty());
    const auto asked = prompts.askedOf(QStringLiteral("messageBox"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Unable to open file ") + pipe.path() + QStringLiteral(". It is a named pipe, not a file."));
    EXPECT_FALSE(pipe.wasOpenedForReading());
}

TEST_F(PadWindow, TheSaveQuestion)
{
    struct Case
    {
        const char *what;
        int answer;
        QString saveName; // "" cancels the save dialog
        bool goesOn;
    };
    const Case cases[] = {
        {"Yes and a name: saved, then New", vbYes, QStringLiteral("saved.txt"), true},
        {"Yes and a cancelled dialog: nothing goes on", vbYes, QString(), false},
        {"Yes and a save that fails: nothing goes on", vbYes, QStringLiteral("no/such/folder/x.txt"), false},
        {"No: the changes are dropped", vbNo, QString(), true},
        {"Cancel: everything stays", vbCancel, QString(), false},
    };
    for (const Case &c : cases) {
        pad->txtEdit->setFocus();
        key(Qt::Key_N, Qt::ControlModifier); // a fresh untitled text
        type(QStringLiteral("draft"));
        ASSERT_TRUE(pad->Changed()) << c.what;
        prompts->answer(c.answer);
        if (c.answer == vbYes)
            prompts->answerSaveName(c.saveName.isEmpty() ? QString() : path(c.saveName));
        key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(pad->txtEdit->Text().isEmpty(), c.goesOn) << c.what;
        EXPECT_EQ(pad->Changed(), !c.goesOn) << c.what;
        if (c.answer == vbYes && !c.saveName.isEmpty() && c.goesOn)
            EXPECT_EQ(test::readFile(path(c.saveName)), QByteArray("draft")) << c.what;
        // Leave no question behind for the next case.
        if (pad->Changed()) {
            prompts->answer(vbNo);
            key(Qt::Key_N, Qt::ControlModifier);
        }
        EXPECT_EQ(prompts->pendingAnswers(), 0) << c.what;
    }
    const auto asked = prompts->askedOf(QStringLiteral("messageBox"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Do you want to save changes to the current file?"));
    EXPECT_EQ(asked[0].title, QStringLiteral("Save"));
    EXPECT_EQ(asked[0].style, platform::vbQuestion | platform::vbYesNoCancel);
}

TEST_F(PadWindow, CancellingTheCloseKeepsTheWindowButStoresTheSettings)
{
    type(QStringLiteral("x"));
    pad->txtEdit->SetFontSize(13);
    prompts->answer(vbCancel);
    EXPECT_FALSE(pad->close());
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(pad::GetRegString(QStringLiteral("\\Editor\\Data\\"), QStringLiteral("fontsize"), QString()).toString(),
              QStringLiteral("13"));
}

TEST_F(PadWindow, SaveAndSaveAsNameTheFileAndPickItsLanguage)
{
    type(QStringLiteral("begin"));
    prompts->answerSaveName(path(QStringLiteral("unit.pas")));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(test::readFile(path(QStringLiteral("unit.pas"))), QByteArray("begin"));
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Zindle Pad- ") + path(QStringLiteral("unit.pas")));
    EXPECT_EQ(pad->txtEdit->language(), QStringLiteral("Pascal"));
    EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("Pascal")});
    // Save on an unchanged named file writes it again, without asking.
    QFile::remove(path(QStringLiteral("unit.pas")));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(test::readFile(path(QStringLiteral("unit.pas"))), QByteArray("begin"));
    EXPECT_EQ(prompts->askedOf(QStringLiteral("saveFileName")).size(), 1);

    prompts->answerSaveName(path(QStringLiteral("notes")));
    pad->mnuSaveAs->trigger();
    EXPECT_EQ(pad->CurrentFile(), path(QStringLiteral("notes")));
    EXPECT_TRUE(pad->txtEdit->language().isEmpty());
    EXPECT_TRUE(checkedLanguages().isEmpty());
}

TEST_F(PadWindow, EditMenuCopyCutPasteAndDateTime)
{
    type(QStringLiteral("abc"));
    QApplication::clipboard()->setText(QStringLiteral("old"));
    key(Qt::Key_Insert, Qt::ControlModifier); // Copy with nothing selected
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete, Qt::ShiftModifier); // Cut
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_TRUE(pad->txtEdit->Text().isEmpty());
    key(Qt::Key_Insert, Qt::ShiftModifier); // Paste
    EXPECT_EQ(pad->txtEdit->Text(), QStringLiteral("abc"));
    key(Qt::Key_A, Qt::ControlModifier);
    pad->mnuDateTime->trigger(); // replaces the selection
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d \\S+ \\d{4}, \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(stamp.match(pad->txtEdit->Text()).hasMatch()) << pad->txtEdit->Text().toStdString();
}

TEST_F(PadWindow, EditorKeysActOnlyWhileTheEditorHasTheFocus)
{
    type(QStringLiteral("abc"));
    pad->txtEdit->SetCaretPos(0, 0);
    key(Qt::Key_Delete);
    EXPECT_EQ(pad->txtEdit->Text(), QStringLiteral("bc"));

    pad->txtCom->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() != pad->txtEdit; }));
    type(QStringLiteral("dir"));
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    EXPECT_EQ(pad->txtCom->currentText(), QStringLiteral("ir"));
    EXPECT_EQ(pad->txtEdit->Text(), QStringLiteral("bc"));
}

TEST_F(PadWindow, MenusCaptionsAndShortcuts)
{
    const struct { QAction *action; const char *caption; const char *keys; } items[] = {
        {pad->mnuFileNew, "&New Code File", "Ctrl+N"}, {pad->mnuOpen, "&Open Code File", "Ctrl+O"},
        {pad->mnuSave, "&Save File..", "Ctrl+S"},     {pad->mnuSaveAs, "Save File &As..", ""},
        {pad->mnuPrint, "&Print", ""},                {pad->mnuExit, "&Exit", ""},
        {pad->mnuUndo, "&Undo", "Ctrl+Z"},            {pad->mnuRedo, "&Redo", ""},
        {pad->mnuCut, "&Cut", "Shift+Del"},           {pad->mnuCopy, "&Copy", "Ctrl+Ins"},
        {pad->mnuPaste, "&Paste", "Shift+Ins"},       {pad->mnuDelete, "&Delete", "Del"},
        {pad->mnuSelectAll, "&Select All", "Ctrl+A"}, {pad->mnuDateTime, "Date/&Time", ""},
        {pad->mnuFind, "&Find", "Ctrl+F"},            {pad->mnuReplace, "&Replace", "Ctrl+H"},
        {pad->mnuGoto, "&Goto Line", "Ctrl+G"},       {pad->mnuConsole, "&View Console", ""},
        {pad->mnuOptions, "&Editor Options", ""},     {pad->mnuAbout, "&About Zindle Editor", ""},
    };
    for (const auto &item : items) {
        EXPECT_EQ(item.action->text(), QLatin1String(item.caption));
        EXPECT_EQ(item.action->shortcut().toString(), QLatin1String(item.keys)) << item.caption;
    }
    QStringList menus;
    for (QAction *menu : pad->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Search", "&View", "&Language", "&Tools", "&About"}));
}

TEST_F(PadWindow, ALanguageItemColoursWhateverTheExtension)
{
    test::writeFile(path(QStringLiteral("a.txt")), "begin");
    prompts->answerFiles({path(QStringLiteral("a.txt"))});
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(checkedLanguages().isEmpty());
    QAction *pascal = pad->Lang.last();
    ASSERT_EQ(pascal->text(), QStringLiteral("Pascal"));
    pascal->trigger();
    EXPECT_EQ(pad->txtEdit->language(), QStringLiteral("Pascal"));
    EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("Pascal")});
    // New keeps the language of the file shown before.
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(pad->txtEdit->language(), QStringLiteral("Pascal"));
}

TEST_F(PadWindow, TheAboutBoxShowsTitleAndVersion)
{
    QString caption, title, version;
    bool picture = false;
    test::whenModalShows<pad::frmAbout>([&](pad::frmAbout *about) {
        caption = about->windowTitle();
        title = about->lblTitle->text();
        version = about->lblVersion->text();
        picture = !about->picIcon->pixmap().isNull();
        about->cmdOK->click();
    });
    pad->mnuAbout->trigger();
    EXPECT_EQ(caption, QStringLiteral("About Zindle Pad 1.1"));
    EXPECT_EQ(title, QStringLiteral("Zindle Pad 1.1"));
    EXPECT_EQ(version, QStringLiteral("Version 1.1.0"));
    // The pad's own picture, which its window also carries.
    EXPECT_TRUE(picture);
    EXPECT_FALSE(pad->windowIcon().isNull());
}
