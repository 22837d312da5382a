// The Language menu (the active document's language), the Run menu (the run
// commands of the checked language, the project's compile.bat, the desktop's
// own program) and the console line that runs them.

#include "mainwindow/frmMain.h"

#include "Explorer Controls/FolderFileTree.h"

#include "automation/Console.h"
#include "core/modFile.h"
#include "core/modMain.h"
#include "core/modShell.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "languages/ExtensionMap.h"
#include "languages/frmLangManager.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/console/ConsoleRunner.h"
#include "platform/editor/CodeEditor.h"
#include "platform/langdef/LanguageDefinitionFile.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/modUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QTabBar>

using pellor::platform::MsgBox;

namespace {

// Stored as item 0's data while the checked language has no commands. LangCommand_Click compares
// against it to choose between running lines and opening the compiler options, so both places must
// use this constant.
const QString kNoCommandsTag = QStringLiteral("s");
const QString kSetCompilerOptions = QStringLiteral("&Set Compiler Options");

QString nowText() { return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat); }

// Puts 27 dashes on each side of the bracketed text, so "Starting" gives a line with "[Starting At
// " and the local short date and time in the middle.
QString bannerLine(const QString &what)
{
    const QString dashes(27, QLatin1Char('-'));
    return dashes + QLatin1Char('[') + what + QStringLiteral(" At ") + nowText() + QLatin1Char(']') + dashes;
}

// Keeps the menu's own order, which checkLanguageItems relies on when it takes the first item as
// the plain text choice. A null menu gives an empty list, so callers need no test of their own.
QList<QAction *> langItems(QMenu *menu)
{
    QList<QAction *> items;
    if (menu)
        for (QAction *item : menu->actions())
            if (item->objectName() == QLatin1String("lang"))
                items.append(item);
    return items;
}

} // namespace

// The assistant pane must exist before this runs, since its hooks and the Esc shortcut are set
// without a test. The console is created first because the lambdas below use it whenever they are
// called.
void frmMain::wireRunCommands()
{
    console = new pellor::automation::Console(
        {
            [this](const QString &text, bool IfBreak, bool IfPrompt) { PutStatus(text, IfBreak, IfPrompt); },
            [this] {
                if (assistantPane)
                    assistantPane->clearOutput();
            },
            [] {
                // Looked up at each call, so the file name follows whichever document is in front
                // then. It is empty when no document is active.
                const frmDoc *doc = ActiveDocument();
                return doc ? doc->Filename : QString();
            },
            {},
        },
        this);
    assistantPane->consoleRunner = [this](const QString &line) { console->ExecuteCommand(line); };
    assistantPane->consoleTyped = [this](const QString &typed) { return console->RunTyped(typed); };
    // Esc in the console box stops the commands still running.
    auto *stop = new QShortcut(QKeySequence(Qt::Key_Escape), assistantPane->txtCom, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    connect(stop, &QShortcut::activated, this, [this] {
        // With nothing running, Esc leaves the output alone and no "Stopped." line appears.
        if (console->runningCount() == 0)
            return;
        console->StopAll();
        PutStatus(QStringLiteral("Stopped."), false, true);
    });

    // These bodies have no result to hand back, so each returns an empty string once its method
    // has returned.
    dispatcher.setBody(QStringLiteral("Compile_And_Run"), [this] {
        Compile_And_Run();
        return QString();
    });
    dispatcher.setBody(QStringLiteral("Execute_Batch"), [this] {
        Execute_Batch();
        return QString();
    });
    dispatcher.setBody(QStringLiteral("Run_With_Program"), [this] {
        Run_With_Program();
        return QString();
    });
}

// lang_Click and SetLang move the check mark without rebuilding the commands. The rebuild just
// before the menu opens picks up such a change, and the one on window activation follows a switch
// of documents.
void frmMain::wireRunMenu()
{
    // The Run menu always shows the commands of the language checked now.
    if (QMenu *run = menu(QStringLiteral("mnuRun")))
        connect(run, &QMenu::aboutToShow, this, [this] { ResetRunMenu(); });
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { ResetRunMenu(); });
}

// True means the name belongs here, even if the handler then found no document and did nothing.
// False leaves the name for another handler.
bool frmMain::runMenuAction(const QString &name, int index)
{
    if (name == QLatin1String("lang"))
        lang_Click(index);
    else if (name == QLatin1String("LangCommand"))
        LangCommand_Click(index);
    else if (name == QLatin1String("mnuViewIndentation"))
        mnuViewIndentation_Click();
    else if (name == QLatin1String("mnuLangEdit"))
        mnuLangEdit_Click();
    else
        return false;
    return true;
}

// ---- Language menu ----

void frmMain::checkLanguageItems(const QString &language)
{
    // The match is on the item's exact text, case included. A language that has no item leaves
    // them all unchecked, and ResetRunMenu then finds no definition file and offers the compiler
    // options instead.
    const QList<QAction *> items = langItems(menu(QStringLiteral("language")));
    for (QAction *item : items)
        item->setChecked(!item->isSeparator() && item->property("index").toInt() > 0 && item->text() == language);
    // Item 0 stands for no language. The loop has just unchecked it because its index is not above
    // 0, so it is marked here, after the loop.
    if (language.isEmpty() && !items.isEmpty())
        items.first()->setChecked(true);
}

void frmMain::lang_Click(int Index)
{
    frmDoc *doc = ActiveDocument();
    if (!doc || !doc->rt)
        return;
    QAction *chosen = menuItem(QStringLiteral("lang"), Index);
    // Index 0 takes the language away and gives the document the extension "Txt". For other items
    // the text itself is the language name, and the extension is looked up from it.
    if (Index == 0) {
        doc->rt->SetLanguage(QString());
        doc->NewExt = QStringLiteral("Txt");
    } else {
        if (chosen)
            doc->rt->SetLanguage(chosen->text());
        doc->NewExt = pellor::languages::GetLanguageExt(chosen ? chosen->text() : QString());
    }
    // An unsaved document shows its extension in its name, so the caption changes with the
    // language: extension "Txt" and count 3 give "> New Document (Txt) 3". The tab is found by its
    // data, "key" plus the document's tag, not by its position.
    if (IsNewDocument(doc)) {
        const QString caption = QStringLiteral("> New Document (") + doc->NewExt + QStringLiteral(") ")
            + QString::number(doc->NewCount);
        doc->setCaptionText(caption);
        for (int i = 0; tbFiles && i < tbFiles->count(); ++i)
            if (tbFiles->tabData(i).toString() == QStringLiteral("key") + doc->Tag())
                tbFiles->setTabText(i, caption);
    }
    // Read back from the editor, so that the check mark, the status bar and the toolbox all show
    // the language the editor reports.
    const QString language = doc->rt->language();
    checkLanguageItems(language);
    if (QLabel *panel = statusPanel(3))
        panel->setText(language);
    // The lookup toolbox follows the menu's choice, whatever "Auto Change Lookup" says.
    if (documentServices().selectLookupLanguage)
        documentServices().selectLookupLanguage(language);
    if (QLabel *panel = statusPanel(1))
        panel->setText(QStringLiteral("Editing ") + pellor::GetLastPart(doc->Caption(), QStringLiteral("\\")));
    doc->SetTabVisible();
}

// Sets the language by name. Unlike lang_Click it leaves the document's extension, its caption and
// the lookup toolbox as they are.
void frmMain::SetLang(const QString &LangName)
{
    frmDoc *doc = ActiveDocument();
    if (!doc || !doc->rt)
        return;
    // The language is cleared first, so "Normal Text" in any letter case needs no further step and
    // simply leaves the editor without one.
    doc->rt->SetLanguage(QString());
    if (LangName.toLower() != QLatin1String("normal text"))
        doc->rt->SetLanguage(LangName);
    checkLanguageItems(doc->rt->language());
    if (QLabel *panel = statusPanel(3))
        panel->setText(doc->rt->language());
}

void frmMain::mnuViewIndentation_Click()
{
    // The mark is flipped before the document's SetLang runs, so anything that reads the mark from
    // there on finds the new state. With no active document just the mark changes.
    if (QAction *item = menuItem(QStringLiteral("mnuViewIndentation")))
        item->setChecked(!item->isChecked());
    if (frmDoc *doc = ActiveDocument())
        doc->SetLang();
}

void frmMain::mnuLangEdit_Click()
{
    frmLang::showManager(this); // its close reloads the languages
}

// ---- Run menu ----

QVariant frmMain::ResetRunMenu()
{
    // Item 0 stays in the menu and is refilled, while items 1 onwards are removed and built again.
    // That keeps the pointer in "first" good throughout, even after the index of menu items has
    // been dropped.
    QMenu *run = menu(QStringLiteral("mnuRun"));
    QAction *first = menuItem(QStringLiteral("LangCommand"), 0);
    if (!run || !first)
        return {};
    QString file;
    for (QAction *item : langItems(menu(QStringLiteral("language")))) {
        if (item->isChecked()) {
            // The checked language item carries the file name of its definition as data. It is
            // joined to the language folder below.
            file = item->data().toString();
            break;
        }
    }
    // The frame's index of menu items is dropped only when items go or come:
    // this runs at every switch of documents, and the index is rebuilt by a
    // walk of the whole menu bar.
    bool removed = false;
    // actions() returns a copy of the list, so removing items inside the loop does not disturb it.
    // deleteLater puts off the destruction until control is back in the event loop, in case the
    // rebuild was reached from one of these items.
    for (QAction *item : run->actions()) {
        if (item->objectName() == QLatin1String("LangCommand") && item->property("index").toInt() > 0) {
            run->removeAction(item);
            item->deleteLater();
            removed = true;
        }
    }
    if (removed)
        forgetMenuItems();
    const auto noCommands = [first] {
        first->setText(kSetCompilerOptions);
        first->setData(kNoCommandsTag);
    };
    QList<pellor::languages::LanguageCommand> commands;
    // The order of the tests matters: an empty name must stop here, or the bare folder path would
    // be read as a definition file.
    if (file.isEmpty()
        || !pellor::languages::ReadLanguageCommands(pellor::platform::AppPaths::languageFolder() + file, commands)
        || commands.isEmpty()) {
        noCommands();
        return {};
    }
    QAction *before = first;
    const QList<QAction *> all = run->actions();
    const qsizetype at = all.indexOf(first);
    before = at + 1 < all.size() ? all.at(at + 1) : nullptr; // the separator below the commands
    // Command 0 goes into the existing item and the rest into new ones. With three commands, items
    // 1 and 2 are each inserted before the same action, so they end up in the order 0, 1, 2. When
    // "before" is null they are appended.
    for (int n = 0; n < commands.size(); ++n) {
        QAction *item = first;
        if (n > 0) {
            item = new QAction(run);
            item->setObjectName(QStringLiteral("LangCommand"));
            item->setProperty("index", n);
            // Connected for new items alone. Item 0 outlives the rebuilds, so connecting it here
            // would add one more run per click each time.
            connect(item, &QAction::triggered, this, [this, n] { LangCommand_Click(n); });
            run->insertAction(before, item);
        }
        item->setVisible(true);
        item->setText(pellor::TrimBlanks(commands[n].menuName));
        // One string holds all lines of the command, and LangCommand_Click splits it again at
        // "\r\n".
        item->setData(pellor::TrimBlanks(commands[n].lines));
    }
    if (commands.size() > 1)
        forgetMenuItems();
    return {};
}

void frmMain::LangCommand_Click(int Index)
{
    frmDoc *doc = ActiveDocument();
    QAction *first = menuItem(QStringLiteral("LangCommand"), 0);
    QAction *chosen = menuItem(QStringLiteral("LangCommand"), Index);
    if (!doc || !first || !chosen)
        return;
    if (IsNewDocument(doc)) {
        MsgBox(QStringLiteral("Kindly save the document before trying to compile or build it."),
               pellor::platform::vbInformation, QStringLiteral("Not Saved"));
        return;
    }
    // The tag sits on item 0 and speaks for the whole menu, so item 0 is tested here whichever
    // item was chosen.
    if (first->data().toString() != kNoCommandsTag) {
        // ExecCommand brings the assistant pane and its Output tab forward.
        const QStringList lines = chosen->data().toString().split(QStringLiteral("\r\n"));
        for (const QString &line : lines) {
            // Lines are handed over one by one in their order, skipping blank ones. The trimming
            // serves the test alone: the line goes out with its own spaces.
            if (!pellor::TrimBlanks(line).isEmpty())
                output.ExecCommand(line);
        }
        return;
    }
    // The language has no commands, so the click leads to its settings, found by the extension of
    // the document's file.
    const QString ext = pellor::GetLastPart(doc->Filename, QStringLiteral("."));
    if (!ext.isEmpty())
        frmLang::SetLanguage(ext, this);
}

void frmMain::Compile_And_Run()
{
    // Brings item 0 up to date with the checked language, since this command can run without the
    // Run menu having been opened.
    ResetRunMenu();
    LangCommand_Click(0);
}

void frmMain::Execute_Batch()
{
    // Shown in two cases: no folder is selected in the project tree, or the folder has no batch
    // file.
    const auto help = [] {
        MsgBox(QStringLiteral("This menu command will help you to compile your project using a custom batch file\r\n"
                              "\r\n"
                              "To use this command..\r\n"
                              "\r\n"
                              "       1) You should load a project to the Work Desk\r\n"
                              "       2) Create a batch file named Compile.bat in the root folder of your project\r\n"
                              "       3) Write commands in Compile.bat to compile your project\r\n"
                              "       4) Choose this command to execute the batch file\r\n"),
               pellor::platform::vbInformation, QStringLiteral("Compile Using Batch Files.."));
    };
    // The folder of the node selected in the project tree: a subfolder with
    // its own batch file compiles that part of the project.
    const QString folder =
        workDesk && workDesk->fftMain ? pellor::TrimBlanks(workDesk->fftMain->Path()) : QString();
    if (folder.isEmpty()) {
        help();
        return;
    }
    // The help names it "Compile.bat"; folders here tell the two apart.
    QString batch;
    // The lower-case name is tried first and wins if both exist. A folder that already ends in "/"
    // gets no second one.
    for (const QString &name : {QStringLiteral("compile.bat"), QStringLiteral("Compile.bat")}) {
        const QString path = folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isFile()) {
            batch = path;
            break;
        }
    }
    if (batch.isEmpty()) {
        help();
        return;
    }
    // The user's file stays untouched: a private copy runs, in the project folder.
    QString text = pellor::ReadTextFile(batch);
    // Line ends are made uniform before the split; otherwise a carriage return would stay at the
    // end of each command.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('@')))
            line.remove(0, 1); // "@" keeps a line out of the output, as in the batch file we write
    }
    // This must be the first line, so that relative paths in the batch file start from the project
    // folder. If the folder cannot be entered, "|| exit" ends the run before any command acts
    // somewhere else.
    lines.prepend(QStringLiteral("cd ") + pellor::platform::ShellQuote(QFileInfo(batch).absolutePath()) + QStringLiteral(" || exit"));
    PutStatus(bannerLine(QStringLiteral("Starting")), false, true);
    const QString copy = pellor::platform::WriteBatchFile(QStringLiteral("compile"), lines);
    // The closing lines are written from the callback, once the exit code is known. Code 0 gives
    // the plain message, a negative one "(stopped)", and 2 gives "(exit status 2)".
    console->ExecuteApp(copy, [this](int exitCode) {
        PutStatus(exitCode == 0 ? QStringLiteral("Compilation Done..")
                  : exitCode < 0 ? QStringLiteral("Compilation Done.. (stopped)")
                                 : QStringLiteral("Compilation Done.. (exit status %1)").arg(exitCode),
                  false, true);
        PutStatus(bannerLine(QStringLiteral("Finished")), false, true);
    });
}

void frmMain::Run_With_Program()
{
    frmDoc *doc = ActiveDocument();
    if (!doc || IsNewDocument(doc)) {
        MsgBox(QStringLiteral("Kindly save the document before trying to preview it."), pellor::platform::vbInformation,
               QStringLiteral("Not Saved"));
        return;
    }
    // Follows the Windows ShellExecute convention, where a result of 32 or less means that the
    // file could not be opened.
    if (pellor::ShellOpen(doc->Filename, this) < 33)
        MsgBox(QStringLiteral("Unable to execute the file. Kindly set an association for this file type, from "
                              "Windows explorer and then try again."),
               pellor::platform::vbInformation, QStringLiteral("No Program Associated"));
}
