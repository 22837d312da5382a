// The frame's file and project commands: the project folder, FTP open and
// save, printing, the folder refreshes, the exports to the code library, the
// binary editor, inserting a file and the stress test. New, open, close, save,
// save-as, save-all and close-all are the documents' own bodies.

#include "mainwindow/frmMain.h"

#include "core/modFile.h"
#include "core/modMain.h"
#include "core/modReg.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "internet/FtpConnection.h"
#include "internet/frmFTP.h"
#include "internet/frmUpload.h"
#include "Explorer Controls/FolderFileTree.h"
#include "automation/frmScript.h"
#include "panes/frmDir.h"
#include "panes/frmLoad.h"
#include "panes/frmWork.h"
#include "platform/editor/CodeEditor.h"
#include "platform/editor/TextEncoding.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/savefile/SaveFile.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QTime>

using pellor::platform::MsgBox;
namespace prompt = pellor::platform;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The FTP browser: made on first use, gone once the user closes it.
QPointer<pellor::internet::frmFTP> ftpBrowser;

pellor::internet::frmFTP *ftpBrowserFor(QWidget *frame)
{
    if (!ftpBrowser || ftpBrowser->isUnloaded() || ftpBrowser->parentWidget() != frame)
        ftpBrowser = new pellor::internet::frmFTP(frame);
    return ftpBrowser;
}

// An export name is a plain file name: it may not lead out of the chosen
// folder nor carry characters no one can type back.
bool isPlainExportName(const QString &name)
{
    if (name.contains(u'/') || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// The text as the document holds it on disk, so that an export carries its
// bytes unchanged.
QByteArray documentBytes(const pellor::platform::CodeEditor &editor, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return editor.encoding() == pellor::platform::TextEncoding::Windows1252 ? pellor::platform::Utf8ToCp1252(utf8)
                                                                            : utf8;
}

} // namespace

void frmMain::registerFileAndEditCommands()
{
    auto &d = dispatcher;

    // Opening a document reads and loads the work desk's project folder.
    QPointer<frmWork> desk = workDesk;
    documentServices().projectFolder = [desk] { return desk ? desk->projectPath() : QString(); };
    documentServices().loadProjectFolder = [desk](const QString &folder) {
        if (desk)
            desk->setProjectPath(folder);
    };

    documentServices().refreshProjectTree = [desk] {
        if (desk)
            desk->RefreshAll();
    };
    workDesk->execM = [this](const QString &command) { return ExecM(command); };
    workDesk->insertFile = [this](const QString &file) { InsertFile(file); };
    workDesk->fileContextMenu = [this](QWidget *view, const QString &path, double x, double y, int shift) {
        return FileContextMenu(view, path, x, y, shift);
    };
    workDesk->runScript = [](const QString &caption, const QString &script) { frmScript::Run(caption, script); };

    d.setBody(QStringLiteral("Open_Project_Folder"), [this] {
        frmLoad dialog(workDesk, this);
        dialog.exec();
        return QString();
    });

    // The library exports share one chooser, which keeps the folder of its
    // last OK; a new project gets a chooser of its own each time.
    auto libraryChooser = std::make_shared<QPointer<frmDir>>();
    GetLibPath = [this, libraryChooser](QString &LibPath, const QString &FormCaption, const QString &Desc,
                                        const QString &BottomCap, bool IfSel, bool ForLibrary) {
        if (!ForLibrary) {
            // Above the welcome page that asks for it.
            QWidget *owner = QApplication::activeModalWidget();
            frmDir chooser(owner ? owner : this);
            return chooser.GetLibPath(LibPath, FormCaption, Desc, BottomCap, IfSel, ForLibrary);
        }
        if (!*libraryChooser)
            *libraryChooser = new frmDir(this);
        frmDir *chooser = *libraryChooser;
        // A library tab never opened has no folder chosen: the chooser starts on the root.
        chooser->libraryTree = workDesk ? workDesk->builtLibraryTree() : nullptr;
        return chooser->GetLibPath(LibPath, FormCaption, Desc, BottomCap, IfSel, ForLibrary);
    };
    refreshLibraryTree = [desk] {
        if (desk)
            desk->refreshLibrary();
    };

    d.setBody(QStringLiteral("Close_Project_Folder"), [this] {
        if (!workDesk || workDesk->projectPath().isEmpty())
            return QString(); // no project loaded: the stored folder stays too
        int answer = prompt::vbNo;
        if (tbFiles && tbFiles->isVisibleTo(this))
            answer = MsgBox(QStringLiteral("Do you want to close all open windows?"),
                            prompt::vbYesNo | prompt::vbQuestion, pellor::ProgramTitle);
        // A cancelled save prompt keeps the documents and the tree.
        if (answer != prompt::vbYes || Close_All_Windows())
            workDesk->setProjectPath(QString());
        SaveInterfaceSetting(QStringLiteral("Workdir"), QStringLiteral("Path"), QString());
        return QString();
    });

    // The FTP windows report into the output box; saving an FTP document uploads it.
    auto &internet = pellor::internet::internetServices();
    internet.putStatus = [this](const QString &line, bool ifBreak, bool ifPrompt) { PutStatus(line, ifBreak, ifPrompt); };
    documentServices().ftpUpload = [this](const QString &account, const QString &dir, const QString &file,
                                          const QByteArray &bytes, QString *) {
        return pellor::internet::UploadDocument(account, dir, file, bytes, this);
    };
    documentServices().hideFtpBrowser = [] {
        if (ftpBrowser && ftpBrowser->isVisible())
            ftpBrowser->hide();
    };

    d.setBody(QStringLiteral("Open_From_FTP"), [this] {
        pellor::internet::frmFTP *browser = ftpBrowserFor(this);
        browser->setWindowTitle(QStringLiteral("Open From FTP"));
        browser->PB->setValue(0);
        browser->txtFile->clear();
        browser->cmdOpen->setText(QStringLiteral("&Open"));
        browser->applyMode();
        browser->show();
        browser->raise();
        browser->activateWindow();
        return QString();
    });
    d.setBody(QStringLiteral("Save_To_FTP"), [this] {
        frmDoc *doc = ActiveDocument();
        if (!doc)
            return QString();
        QPointer<pellor::internet::frmFTP> browser = ftpBrowserFor(this);
        // A browser shown in open mode cannot become modal: it is hidden first.
        browser->hide();
        browser->setWindowTitle(QStringLiteral("Save Document"));
        browser->cmdOpen->setText(QStringLiteral("&Save"));
        browser->applyMode();
        browser->SaveString = doc->rt->Text();
        DocumentSlots::ActiveDocumentSlot = doc->slot();
        browser->SaveSlot = doc->slot();
        browser->exec();
        if (browser) {
            browser->SaveString.clear();
            browser->SaveSlot = -1;
        }
        return QString();
    });

    // The print flags are the editor's: 13 asks for the printer first, 12 does not.
    d.setBody(QStringLiteral("PrintFile"), [] {
        if (frmDoc *doc = ActiveDocument())
            doc->rt->PrintContents(0, 13);
        return QString();
    });
    d.setBody(QStringLiteral("Printer_Setup"), [] {
        if (frmDoc *doc = ActiveDocument())
            doc->rt->PrintContents(0, 12);
        return QString();
    });

    d.setBody(QStringLiteral("Refresh_lookup_Folder"), [this] {
        Refresh_lookup_Folder();
        return QString();
    });

    d.setBody(QStringLiteral("Refresh_Library_Folder"), [this] {
        if (refreshLibraryTree)
            refreshLibraryTree();
        return QString();
    });

    auto exportToLibrary = [this](bool selection) {
        frmDoc *doc = ActiveDocument();
        if (!doc)
            return QString();
        const QString text = selection ? doc->rt->SelText() : doc->rt->Text();
        if (text.isEmpty() || !GetLibPath)
            return QString();
        QString libPath;
        // Both exports show the chooser as "Export File To Library".
        const QString name = GetLibPath(libPath, QStringLiteral("Export To Library"),
                                        QStringLiteral("Select Folder To Export"), QStringLiteral("Description"),
                                        false, true);
        if (libPath.isEmpty() || name.trimmed().isEmpty())
            return QString(); // cancelled
        if (!libPath.endsWith(u'/'))
            libPath += u'/';
        bool done = isPlainExportName(name) && pellor::platform::WriteWholeFile(libPath + name + QStringLiteral(".txt"),
                                                              documentBytes(*doc->rt, text));
        if (done && refreshLibraryTree)
            refreshLibraryTree();
        if (!done)
            MsgBox(QStringLiteral("Unable to export the file. Try entering a valid name"), prompt::vbInformation,
                   pellor::ProgramTitle);
        return QString();
    };
    d.setBody(QStringLiteral("Export_Selection_To_Library"), [exportToLibrary] { return exportToLibrary(true); });
    d.setBody(QStringLiteral("Export_File_To_Library"), [exportToLibrary] { return exportToLibrary(false); });

    d.setBody(QStringLiteral("Binary_Editor"), [] {
        // Never with the open document: the binary editor starts empty.
        QProcess process;
        process.setProgram(pellor::platform::AppPaths::programFolder() + QStringLiteral("/veltobin"));
        if (process.startDetached())
            return QString();
        return QStringLiteral("Unable to start the binary editor %1: %2").arg(process.program(), process.errorString());
    });

    registerEditCommands();
}

void frmMain::InsertFile(const QString &File)
{
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Unable to open the file ") + File + QStringLiteral(". Kindly try again"),
               prompt::vbInformation, pellor::ProgramTitle);
        return;
    }
    file.close();
    // Every line, the last one too, ends in CR LF.
    const QString text = pellor::ReadTextFile(File);
    if (frmDoc *doc = ActiveDocument())
        InsertIntoDocument(doc->rt, text);
}

QString frmMain::StressTest()
{
    const std::optional<QString> answer =
        prompt::PromptService::instance().inputText(QStringLiteral("Windows to open"), pellor::ProgramTitle, QString());
    const int count = answer ? answer->trimmed().toInt() : 0;
    if (count == 0)
        return QString();
    const QString started = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    for (int i = 0; i < count; ++i) {
        setEnabled(false);
        CreateNewDocument(QStringLiteral("Txt"));
        setEnabled(true);
    }
    const QString finished = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    MsgBox(QStringLiteral("Windows opened =") + QString::number(count) + kCrLf + QStringLiteral("Started =") + started
               + kCrLf + QStringLiteral("Finished=") + finished + kCrLf + kCrLf
               + QStringLiteral("Now going to close all windows.."),
           prompt::vbInformation, pellor::ProgramTitle);
    const QString closeStarted = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    Close_All_Windows();
    const QString closeFinished = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    MsgBox(QStringLiteral("Windows closed =") + QString::number(count) + kCrLf + QStringLiteral("Started =")
               + closeStarted + kCrLf + QStringLiteral("Finished=") + closeFinished + kCrLf + QStringLiteral(" Done.."),
           prompt::vbInformation, pellor::ProgramTitle);
    return QString();
}
