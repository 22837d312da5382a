// Save and save-as of a document slot: a file on disk is replaced atomically
// by the editor's writer, an FTP document is uploaded to its account, an
// untitled one goes through the save dialog. A failed or cancelled save never
// clears the change mark.

#include "core/modFile.h"
#include "core/modMain.h"
#include "documents/DocumentFile.h"
#include "documents/DocumentRules.h"
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "languages/ExtensionMap.h"
#include "core/ProgramFilters.h"
#include "platform/editor/CodeEditor.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

using pellor::platform::MsgBox;
namespace docs = pellor::documents;

namespace {

frmDoc *documentIn(int slot)
{
    if (slot < 1 || slot >= DocumentSlots::MaxSlot)
        return nullptr;
    return DocumentSlots::DocumentWindows[size_t(slot)];
}

void markSaved(frmDoc *doc)
{
    doc->Changed = false;
    doc->DChanged = false;
    doc->SetCaption(false);
}

const QString kSaveFailed = QStringLiteral("Unable to save the file. Path/File access error");

} // namespace

bool SaveDocumentFile(int slot)
{
    frmDoc *doc = documentIn(slot);
    if (!doc)
        return false;
    if (doc->ViewMode == 1)
        doc->UpdateText();

    if (doc->Ftp) {
        QString error = QStringLiteral("The FTP upload is not available.");
        const auto &upload = documentServices().ftpUpload;
        // The bytes the local copy holds after a save: the server gets the same.
        pellor::platform::TextEncoding encoding = doc->rt->encoding();
        const QByteArray bytes = docs::EncodeForWrite(doc->rt->Text().toUtf8(), encoding);
        if (upload)
            error.clear();
        // The upload lets the frame run meanwhile: the document may be closed
        // before it ends, and is then left alone.
        const QPointer<frmDoc> uploading = doc;
        const bool uploaded = upload && upload(doc->FTPAccount, doc->FTPDir, doc->FTPFileName, bytes, &error);
        if (!uploading)
            return uploaded;
        if (!uploaded) {
            // The text is on no server yet: it stays marked as changed.
            if (!error.isEmpty())
                MsgBox(QStringLiteral("An error occurred while trying to upload the file"),
                       pellor::platform::vbInformation, QStringLiteral("FTP Error"));
            return false;
        }
        markSaved(doc);
        doc->rt->SaveFile(doc->Filename, true); // the local copy only mirrors the server
        doc->rememberDiskState();
        doc->SetTabCaption();
        return true;
    }

    if (IsNewDocument(doc)) {
        const bool saved = SaveDocumentFileAs(slot);
        if (documentIn(slot) == doc)
            doc->SetTabCaption();
        return saved;
    }

    if (doc->changedOnDisk()) {
        const int answer = MsgBox(doc->Filename + QStringLiteral(" has been changed by another program since it was "
                                                                 "opened or last saved. Would you like to replace it "
                                                                 "with your version?"),
                                  pellor::platform::vbYesNo | pellor::platform::vbExclamation,
                                  QStringLiteral("File Changed"));
        if (answer != pellor::platform::vbYes)
            return false; // the text stays changed, the other program's file stays
    }
    QString error;
    if (!doc->rt->SaveFile(doc->Filename, true, &error)) {
        MsgBox(kSaveFailed, pellor::platform::vbCritical, pellor::ProgramTitle);
        return false;
    }
    doc->rememberDiskState();
    doc->DelAutosaveFile();
    markSaved(doc);
    if (documentServices().addRecentFile)
        documentServices().addRecentFile(doc->Filename);
    doc->SetTabCaption();
    return true;
}

bool SaveDocumentFileAs(int slot)
{
    frmDoc *doc = documentIn(slot);
    if (!doc)
        return false;
    QString chosen;
    for (;;) {
        pellor::languages::BuildFileFilter();
        QString type = doc->NewExt.toLower();
        // The type is the name's own extension: a dot in a folder name is none.
        const QString name = QFileInfo(doc->Filename).fileName();
        if (type.isEmpty() && name.contains(u'.'))
            type = pellor::GetLastPart(name, QStringLiteral("."));
        pellor::platform::FileDialogRequest request;
        request.title = QStringLiteral("Save File - ") + doc->Caption();
        request.filter = SaveFilter;
        request.fileName = QStringLiteral("newfile");
        request.initialDir = QDir::currentPath();
        request.filterIndex = docs::GetFilterIndex(SaveFilter, type.toLower());
        request.overwritePrompt = false; // the program asks its own question below
        chosen = pellor::platform::PromptService::instance().saveFileName(request);
        if (chosen.isEmpty())
            return false;
        chosen = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
        // Any existing file counts, even one this user cannot read: it would
        // be replaced all the same.
        if (!QFileInfo::exists(chosen))
            break;
        const int answer = MsgBox(chosen + QStringLiteral(" already exists. Would you like to replace it?"),
                                  pellor::platform::vbYesNo | pellor::platform::vbQuestion, QStringLiteral("Overwrite File?"));
        if (answer == pellor::platform::vbYes)
            break;
    }

    if (!doc->rt->SaveFile(chosen, true)) {
        MsgBox(kSaveFailed, pellor::platform::vbCritical, pellor::ProgramTitle);
        return false;
    }
    doc->NewExt.clear();
    if (!doc->Filename.isEmpty()) {
        docs::OwnFiles::removeOwn(docs::DesignCopyPath(doc->Filename));
        docs::OwnFiles::removeOwn(docs::LegacyDesignCopyPath(doc->Filename));
    }
    doc->DelAutosaveFile();
    doc->setCaptionText(chosen);
    doc->Filename = chosen;
    doc->rememberDiskState();
    doc->rt->SetLanguage(GetLangForFile(chosen));
    markSaved(doc);
    doc->SetTabCaption();
    doc->SetCaption(false);
    if (documentServices().addRecentFile)
        documentServices().addRecentFile(chosen);
    if (documentServices().refreshProjectTree)
        documentServices().refreshProjectTree();
    return true;
}
