#pragma once
// The FTP browser: remote folders as a tree, the current folder's files as a
// list, and the action button. Open mode ("&Open") downloads the files named
// in the file box and opens each as an FTP document; save mode ("&Save")
// uploads the text of the document in SaveSlot under the file box's name and
// re-opens it as an FTP document of this account and folder. The caption of
// cmdOpen is the mode. The connection is the program's shared FTP session;
// unloading the window (Close, Esc, the close box) ends it.
//
// Failure styles: every command tells the user of its failures and leaves
// tree, list and documents as they were; a download that fails or ends short
// opens nothing; a refused upload leaves the document open and changed.

#include <QDialog>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pellor::internet {

class frmFTP : public QDialog
{
    Q_OBJECT
public:
    explicit frmFTP(QWidget *parent = nullptr);
    ~frmFTP() override;

    QMenuBar *menuBar;
    QToolBar *tbMain;
    QComboBox *cboAccount;
    QPushButton *cmdConnect;
    QLineEdit *txtFilter;
    QSplitter *splitter;
    QTreeWidget *tvMain;
    QTreeWidget *lstMain;
    QLineEdit *txtFile;
    QPushButton *cmdOpen;
    QProgressBar *PB;
    QPushButton *cmdCancel;
    QCheckBox *chkClose;
    QLabel *lblDir;
    QAction *mnuAccounts, *mnuConnect, *mnuRefresh, *mnuExit, *mnuNewdir, *mnuRename, *mnuDelete;

    // Save mode: the text to upload and the document it belongs to.
    QString SaveString;
    int SaveSlot = -1;

    bool isOpenMode() const;
    // Sets the list's selection mode for the mode (several in open mode).
    void applyMode();
    // Lays the panes out for a splitter position in twips.
    void SizeControls(int x);
    // The toolbar's buttons by key: setup, create, rename, delete, refresh.
    QAction *toolButton(const QString &key) const;
    void toolbarClick(const QString &key);

    void Connect();
    void ListFtpDirectory(const QString &path);
    void Refresh();
    void FolderClick(QTreeWidgetItem *node);
    void ListClick();
    void ListDoubleClick();
    void Accounts();
    void Action();
    void NewDir();
    void Rename();
    void Delete();
    // Close: empties the progress bar and unloads the window.
    void CloseBrowser();
    // Unloaded: closed by the user, gone once its last command returns.
    bool isUnloaded() const { return m_unloaded; }

    // The whole remote file; nullopt when it could not be read whole.
    std::optional<QByteArray> DownloadFtpFile(const QString &name);
    // True when the document was uploaded and re-opened.
    bool UploadFtpFile(const QString &name);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QTreeWidgetItem *nodeByKey(const QString &key) const;
    QTreeWidgetItem *resetTree();
    void showFolder();
    QString account() const;
    void unload();
    // The names the action works on: the rows chosen in the list, or what
    // the user typed into the file box (one in save mode).
    QStringList chosenNames() const;

    // Held by every command for as long as it runs: a command waits on the
    // server with the event loop running, and a close meanwhile only hides
    // the window; the last command to return deletes it.
    class Hold
    {
    public:
        explicit Hold(frmFTP *window);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        frmFTP *m_window;
    };

    QString StartFolder;
    QStringList m_selection;  // the chosen rows' names
    QString m_selectionText;  // what the list wrote into the file box for them
    QWidget *m_lastPane = nullptr;
    bool m_unloaded = false;
    int m_depth = 0; // commands running (each lets the event loop run while it waits)
    quint64 m_listing = 0; // listings started
};

} // namespace pellor::internet
