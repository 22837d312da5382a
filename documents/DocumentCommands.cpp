// The frame's document commands (new, open, close, save, save as, save all,
// close all windows) and the wiring between the frame's MDI area, its
// autosave timer and the document windows.

#include "core/modMain.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentSlots.h"
#include "documents/frmAskSave.h"
#include "documents/frmDoc.h"
#include "core/ProgramFilters.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/webview/DesignEdit.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace pellor::documents {

// Connects the frame's MDI area and autosave timer to the document windows,
// once per frame. Called when the commands are registered and again, to be
// sure, whenever a document is shown.
void HookFrame(DocumentHost &frame)
{
    QMdiArea *area = frame.documentArea();
    if (!area || area->property("documentsHooked").toBool())
        return;
    area->setProperty("documentsHooked", true);
    auto last = std::make_shared<QPointer<frmDoc>>();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [last](QMdiSubWindow *child) {
        auto *doc = child ? qobject_cast<frmDoc *>(child->widget()) : nullptr;
        if (*last && *last != doc)
            (*last)->Form_Deactivate(); // a changed document is autosaved when another one comes forward
        *last = doc;
        if (doc)
            doc->Form_Activate();
        FollowDocumentInFront();
    });
    QObject::connect(frame.autosaveTimer(), &QTimer::timeout, area, [] {
        if (frmDoc *doc = ActiveDocument())
            doc->AutoSave();
    });
}

} // namespace pellor::documents

void RegisterDocumentCommands(pellor::documents::DocumentHost &frame)
{
    pellor::documents::HookFrame(frame);
    pellor::documents::DocumentHost *main = &frame;

    // The frame's hooks into the documents (its dispatcher host and its
    // toolbar's New drop-down call these).
    pellor::documents::DocumentHooks hooks;
    hooks.createNewDocument = [](const QString &type, const QString &fileName) { CreateNewDocument(type, fileName); };
    hooks.updateActiveText = [] {
        if (frmDoc *doc = ActiveDocument())
            doc->UpdateText();
    };
    hooks.designExecCommand = [](int command, int option) {
        frmDoc *doc = ActiveDocument();
        if (doc && doc->designControl())
            doc->designControl()->ExecCommand(command, option);
    };
    frame.setDocumentHooks(std::move(hooks));

    frame.setCommandBody(QStringLiteral("New_Document"), [main] {
        main->hostWindow()->setEnabled(false);
        CreateNewDocument(QStringLiteral("Txt"));
        main->hostWindow()->setEnabled(true);
        return QString();
    });

    frame.setCommandBody(QStringLiteral("Open_Document"), [] {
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

    frame.setCommandBody(QStringLiteral("Close_Document"), [main] {
        if (QMdiSubWindow *child = main->documentArea()->activeSubWindow())
            child->close();
        return QString();
    });

    frame.setCommandBody(QStringLiteral("Save_Document"), [] {
        if (const frmDoc *doc = ActiveDocument())
            SaveDocumentFile(doc->slot());
        return QString();
    });

    frame.setCommandBody(QStringLiteral("Save_Document_As"), [] {
        if (const frmDoc *doc = ActiveDocument())
            SaveDocumentFileAs(doc->slot());
        return QString();
    });

    frame.setCommandBody(QStringLiteral("Save_All"), [] {
        AskSave();
        return QString();
    });

    frame.setCommandBody(QStringLiteral("Close_All_Windows"), [main] {
        main->closeAllWindows();
        return QString();
    });
}
