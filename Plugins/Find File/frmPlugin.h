#pragma once
// Filequest's window "Search For Files..": a pattern and a folder, the files
// found below the folder as a list with check boxes, and the checked files
// opened in the editor through the host object (Connector). The window
// reaches the editor only through the host's methods, called by name.

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;

namespace filequest {

class FileSearch;
class ResultModel;

class frmPlugin : public QDialog
{
    Q_OBJECT
public:
    explicit frmPlugin(QWidget *parent = nullptr);
    ~frmPlugin() override;

    // The host object of the current run and the plug-in object handed to it.
    QPointer<QObject> Connector;
    QPointer<QObject> ThisInstance;
    // Files found by the current search.
    qint64 FilesFound = 0;

    // The last piece of Path split at dLimiter: "a.htm" for "/web/a.htm" and "/".
    Q_INVOKABLE static QString NameFromPath(const QString &Path, const QString &dLimiter);
    Q_INVOKABLE void SetBack() {}

    bool searching() const;
    FileSearch *search() const { return m_search; }
    // Closed: on its way out, no longer the library's window.
    bool unloaded() const { return m_unloaded; }
    // The full paths of the rows, in list order, and of the checked ones.
    QStringList rowPaths() const;
    QStringList checkedPaths() const;
    void setChecked(int row, bool checked);

    // Controls, named as the user knows them.
    QLabel *lblSearch[4] = {};
    QLineEdit *txtCriteria = nullptr;
    QLineEdit *txtFrom = nullptr;
    QPushButton *cmdFolder = nullptr;
    QToolButton *cmdGo = nullptr; // the picture above its caption
    QTreeView *lstMain = nullptr;
    QPushButton *cmdOpen = nullptr;
    QPushButton *cmdClose = nullptr;
    QLabel *lblInfo = nullptr;

    void cmdGo_Click();
    void cmdOpen_Click();
    void cmdFolder_Click();

signals:
    // A search has ended, finished or stopped.
    void searchEnded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeFound();
    void searchFinished(int unreadable);

    ResultModel *m_model = nullptr;
    FileSearch *m_search = nullptr;
    bool m_unloaded = false;
};

} // namespace filequest
