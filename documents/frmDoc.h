#pragma once
// The document window: one per open document, a child window of the frame's
// MDI area, found again through its slot (Tag), the frame's active child or
// its window tab "key" + slot.
//
// It holds the code view `rt` (the code editor control) and, for HTML-like
// languages, the place of the design view `dhEdit`, with the Edit/Design tab
// strip `tabMain` and the preview toolbar `tbMain`. The design view's
// control is made the first time Design is shown (frmDoc_design.cpp); until
// then `UpdateText`, `DHUndo` and `DHRedo` have nothing to act on.
//
// Its bytes: reading and writing go through the editor (byte-exact, encoding
// and line ends kept) and DocumentFile (autosave copies on a worker thread,
// side files it may delete). Nothing here reports an error to its caller: a
// failing step is skipped, as the program's document windows do.

#include "documents/DesignRoundTrip.h"
#include "documents/DocumentFile.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QMdiSubWindow;
class QTabBar;
class QToolBar;

namespace pellor::platform {
class CodeEditor;
class DesignEdit;
}

class frmDoc : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
    Q_PROPERTY(int ViewMode MEMBER ViewMode)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaptionText)
    Q_PROPERTY(QString Filename MEMBER Filename)
    Q_PROPERTY(bool Changed MEMBER Changed)
    Q_PROPERTY(bool DChanged MEMBER DChanged)
    Q_PROPERTY(QString NewExt MEMBER NewExt)
    Q_PROPERTY(int NewCount MEMBER NewCount)
    Q_PROPERTY(bool Ftp MEMBER Ftp)
    Q_PROPERTY(QString FTPAccount MEMBER FTPAccount)
    Q_PROPERTY(QString FTPDir MEMBER FTPDir)
    Q_PROPERTY(QString FTPFileName MEMBER FTPFileName)

public:
    // Runs the window's load. A window made without a parent is a child of
    // no frame (DefaultDocumentWindow, tests of the bytes).
    explicit frmDoc(QWidget *parent = nullptr);
    ~frmDoc() override;

    // --- public state ---
    QString Filename;
    bool Changed = false;
    bool DChanged = false;
    int ViewMode = 0;
    QString NewExt;
    int NewCount = 0;
    bool Ftp = false;
    QString FTPAccount;
    QString FTPDir;
    QString FTPFileName;
    int gIndex = 0;
    bool DHTMLEditInitialized = false;

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // The slot (Tag as a number); 0 for a window without a slot.
    int slot() const { return m_tag.toInt(); }
    QString Caption() const { return windowTitle(); }
    void setCaptionText(const QString &caption) { setWindowTitle(caption); }

    // --- controls ---
    pellor::platform::CodeEditor *rt = nullptr;
    // The view controls are made when the document first has an HTML-like
    // language (most documents never need them); null until then.
    QWidget *dhEdit = nullptr;   // stands where the design view will be; hidden
    QTabBar *tabMain = nullptr;  // "Edit", "Design"
    // The design control inside dhEdit; null until the design view is first
    // shown (or when the web engine is missing).
    pellor::platform::DesignEdit *designControl() const { return m_design; }
    QToolBar *tbMain = nullptr;  // "Preview Now", "", "Save && Preview"
    // The design view shows the page and has read it as loaded, so its
    // edits can go back into the code.
    bool designViewReady() const { return ViewMode == 1 && m_roundTrip && m_roundTrip->hasAsLoaded(); }

    // The MDI sub-window holding this window; null before it is shown in the frame.
    QMdiSubWindow *subWindow() const;
    // Closed (its window is going).
    bool unloaded() const { return m_unloaded; }

    // --- public methods, in the window's interface order ---
    Q_INVOKABLE void AddToList(int mIndex);
    Q_INVOKABLE void SetTabVisible();
    Q_INVOKABLE void SetSelChange();
    Q_INVOKABLE void SetTabCaption();
    Q_INVOKABLE void VerifyMenus();
    Q_INVOKABLE void SetTab();
    Q_INVOKABLE QString SetLang();
    Q_INVOKABLE void tabMain_Click();
    Q_INVOKABLE void UncommentBlock();
    Q_INVOKABLE void CommentBlock();
    Q_INVOKABLE QString UpdateText();
    Q_INVOKABLE void DHUndo();
    Q_INVOKABLE void DHRedo();
    Q_INVOKABLE void SetCaption(bool changed);
    // Autosave.
    Q_INVOKABLE void AutoSave();
    Q_INVOKABLE QString GetAutosaveFile() const;
    Q_INVOKABLE QString CheckAutoSave();
    Q_INVOKABLE QString DelAutosaveFile();

    // The language pick the editor's focus runs: from the file's extension,
    // or from NewExt when one is set.
    void PickLanguage();
    // Activation and deactivation as the frame's MDI area reports them.
    void Form_Activate();
    void Form_Deactivate();
    // Status bar panels 1 and 3: "Editing " + the document's name, its language.
    void ShowStatus();
    // Closes the window through its close question; false when it stayed open.
    bool Unload();
    // The design view's copy was written by this window (the design view
    // calls this), so the unload may delete it.
    void noteDesignCopyWritten() { m_designCopyWritten = true; }
    // The file as this document last read or wrote it; a save asks before it
    // replaces a file another program has changed since.
    // The editor's save point then stands for the file's text again.
    void rememberDiskState()
    {
        m_diskStamp = pellor::documents::DiskStamp::of(Filename);
        m_savePointIsFile = true;
    }
    // The text holds changes that no undo can take back to the file's text
    // (a recovered copy was loaded): it stays changed until it is saved.
    void markUnsavedText();
    bool changedOnDisk() const;
    // Waits until the autosave asked for has landed: the copy of the text
    // is finished at once, and the write waited for (tests, benchmarks).
    void waitForAutosave();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void Form_Resize();
    void makeViewControls();
    // The design view (frmDoc_design.cpp).
    void selectView(int index); // selects a tab from code and switches to it
    bool pageStillShowsCode() const;
    bool writeDesignCopy();
    bool loadDesignCopy();
    void makeDesignControl();
    bool copyDesignIntoCode(); // true when the editor's text changed
    void showViewControls(bool html);
    void rt_Change();
    void rt_SelChange();
    void rt_MouseDown(int button, int shift, int x, int y);
    void CheckLanguageMenu();
    void tbMain_ButtonClick(int index);
    void submitAutosave(pellor::platform::TextPieces text);
    void autosaveFinished(bool ok, const QString &error);
    QString tabKey() const { return QStringLiteral("key") + m_tag; }

    QString m_tag;
    pellor::platform::DesignEdit *m_design = nullptr;
    std::unique_ptr<pellor::documents::DesignRoundTrip> m_roundTrip; // the code the design view was loaded from
    // The text the page in the design view was loaded from: while the code
    // is that same text, a switch back to Design shows the page again
    // instead of writing, loading and reading it back once more.
    struct DesignPageMark
    {
        QString filename;
        quint64 edits = 0;
        quint64 loads = 0;
        bool operator==(const DesignPageMark &) const = default;
    };
    std::optional<DesignPageMark> m_designPage;
    DesignPageMark designPageMark() const;
    int m_viewShown = 0; // the view the last switch ended in
    bool DesignFailed = false;
    bool m_designCopyWritten = false;
    bool m_activating = false;
    bool m_unloaded = false; // closed: no autosave copy may be written any more
    // Undo back to the editor's save point gives the saved text back (false
    // after a recovered copy was loaded in place of the file's text).
    bool m_savePointIsFile = true;
    // The buffer of the last autosave copy, filled again by the next.
    QByteArray m_snapshot;
    // Asks again for an autosave that came while a copy was being written:
    // one at a time, so a large document is never held three times over.
    QTimer m_autosaveRetry;
    pellor::documents::DiskStamp m_diskStamp;
    // What the last autosave asked for held, so a text nobody has touched
    // since is not written again at every tick. A file loaded into the editor
    // replaces its document without reporting edits: the document's identity
    // tells such a load apart.
    struct AutosaveMark
    {
        pellor::documents::AutosaveWriter::Target target;
        quint64 edits = 0;
        quint64 loads = 0;
        pellor::platform::TextEncoding encoding{};
        bool operator==(const AutosaveMark &) const = default;
    };
    quint64 m_edits = 0;
    AutosaveMark autosaveMark() const;
    std::optional<AutosaveMark> m_lastAutosave;
    pellor::documents::AutosaveWriter m_autosave;
};
