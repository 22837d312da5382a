// The frame's document commands (new, open, close, save, save as, save all,
// close all windows) and the wiring between the frame's MDI area, its
// autosave timer and the document windows.

#include "core/modMain.h"
#include "documents/DocumentSlots.h"
#include "documents/frmAskSave.h"
#include "documents/frmDoc.h"
#include "languages/ProgramFilters.h"
#include "mainwindow/frmMain.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace pellor::documents {

// Connects the frame's MDI area and autosave timer to the document windows,
// once per frame. Called when the commands are registered and again, to be
// sure, whenever a document is shown.
void HookFrame(frmMain &frame)
{
    if (!frame.mdiArea || frame.mdiArea->property("documentsHooked").toBool())
        return;
    frame.mdiArea->setProperty("documentsHooked", true);
    auto last = std::make_shared<QPointer<frmDoc>>();
    QObject::connect(frame.mdiArea, &QMdiArea::subWindowActivated, frame.mdiArea, [last](QMdiSubWindow *child) {
        auto *doc = child ? qobject_cast<frmDoc *>(child->widget()) : nullptr;
        if (*last && *last != doc)
            (*last)->Form_Deactivate(); // a changed document is autosaved when another one comes forward
        *last = doc;
        if (doc)
            doc->Form_Activate();
    });
    QObject::connect(&frame.timAutosave, &QTimer::timeout, frame.mdiArea, [] {
        if (frmDoc *doc = ActiveDocument())
            doc->AutoSave();
    });
}

} // namespace pellor::documents

void RegisterDocumentCommands(frmMain &frame)
{
    pellor::documents::HookFrame(frame);
    frmMain *main = &frame;
    auto &dispatcher = frame.dispatcher;

    // The frame's hooks into the documents (its dispatcher host and its
    // toolbar's New drop-down call these).
    frame.createNewDocument = [](const QString &type, const QString &fileName) { CreateNewDocument(type, fileName); };
    frame.updateActiveText = [] {
        if (frmDoc *doc = ActiveDocument())
            doc->UpdateText();
    };
    frame.designExecCommand = [](int, int) {}; // the design view's commands come with the design view

    dispatcher.setBody(QStringLiteral("New_Document"), [main] {
        main->setEnabled(false);
        CreateNewDocument(QStringLiteral("Txt"));
        main->setEnabled(true);
        return QString();
    });

    dispatcher.setBody(QStringLiteral("Open_Document"), [] {
        const auto &services = documentServices();
        const QString project = services.projectFolder ? services.projectFolder() : QString();
        pellor::platform::FileDialogRequest request;
        request.title = QStringLiteral("Open File");
        request.filter = QStringLiteral("All Files|*.*;*|") + OpenFilter;
        request.filterIndex = 0;
        request.initialDir = project.isEmpty() ? pellor::platform::AppPaths::programFolder() : project;
        const QStringList chosen = pellor::platform::PromptService::instance().openFileNames(request);
        if (chosen.isEmpty() || chosen.constFirst().isEmpty())
            return QString(); // cancelled: the command ends quietly
        QString file = chosen.constFirst(), ftpFile, ftpDir;
        if (!OpenDocumentFile(file, false, false, ftpFile, ftpDir, QString()))
            return QString();
        if (project.trimmed().isEmpty() && services.loadProjectFolder)
            services.loadProjectFolder(QFileInfo(file).absolutePath());
        return QString();
    });

    dispatcher.setBody(QStringLiteral("Close_Document"), [main] {
        if (QMdiSubWindow *child = main->mdiArea->activeSubWindow())
            child->close();
        return QString();
    });

    dispatcher.setBody(QStringLiteral("Save_Document"), [] {
        if (const frmDoc *doc = ActiveDocument())
            SaveDocumentFile(doc->slot());
        return QString();
    });

    dispatcher.setBody(QStringLiteral("Save_Document_As"), [] {
        if (const frmDoc *doc = ActiveDocument())
            SaveDocumentFileAs(doc->slot());
        return QString();
    });

    dispatcher.setBody(QStringLiteral("Save_All"), [] {
        AskSave();
        return QString();
    });

    dispatcher.setBody(QStringLiteral("Close_All_Windows"), [main] {
        main->Close_All_Windows();
        return QString();
    });
}
