#pragma once
// The folder chooser with a name box. In library mode it shows the code
// library's folders, starting on the folder chosen in the work desk's
// library tree, and asks where and under which name an export goes; in
// project mode it shows the computer's volumes and asks for the folder and
// name of a new project.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pellor::explorer {
class FolderFileTree;
}

class frmDir : public QDialog
{
    Q_OBJECT
public:
    explicit frmDir(QWidget *parent = nullptr);
    ~frmDir() override;

    // Shows the chooser modally. Returns the name as typed ("" when the user
    // cancelled or closed it) and sets LibPath to the chosen folder: the
    // folder of this chooser's last OK, which a cancel leaves as it was
    // (empty before the first OK). The three texts serve project mode only;
    // IfSel names the library export of a selection.
    QString GetLibPath(QString &LibPath, const QString &FormCaption = QString(), const QString &Desc = QString(),
                       const QString &BottomCap = QString(), bool IfSel = false, bool ForLibrary = false);

    // The work desk's library tree, whose chosen folder library mode starts on.
    QPointer<pellor::explorer::FolderFileTree> libraryTree;

    // True once library mode has opened every folder and made its choice.
    bool libraryReady() const { return !m_expanding; }

    QLabel *lblCaption = nullptr;
    pellor::explorer::FolderFileTree *fftMain = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *txtMain = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void OKButton_Click();
    void expandLibrary();

    bool m_forLibrary = false;
    QString m_name;
    QString m_folder;
    bool m_expanding = false;
    QStringList m_opened;        // folders already opened by the expansion
    QStringList m_preselect;     // keys to choose once every folder is open, first found wins
};
