#pragma once
// The run command editor ("Add Command"): adds, changes and removes one run
// command (a Run menu name and the console lines it runs) in the command list
// of the "Edit Language" dialog. The definition file receives the commands
// only when that dialog is accepted.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace pellor::platform {
class CodeEditor;
}

class frmLangOptions : public QDialog
{
    Q_OBJECT
public:
    // `list` is the command list worked on; the dialog is modal over `owner`.
    frmLangOptions(QTreeWidget *list, QWidget *owner);

    // "new", "edit" or "delete" (any case); `It` the row for the last two.
    // "new" and "edit" return when the dialog has closed; "delete" removes
    // the row at once without showing anything.
    void DoAction(const QString &Act, QTreeWidgetItem *It = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtCommand = nullptr; // the menu name
    pellor::platform::CodeEditor *txtCom = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdHelp_Click();

protected:
    // Neither Enter nor Escape closes it: only its buttons and close box do.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTreeWidget *m_list;
    QTreeWidgetItem *m_item = nullptr;
    QString m_mode;
};
