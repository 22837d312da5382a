#pragma once
// "Load Project Directory": the user picks a folder on the computer's
// volumes and "&Load" makes it the work desk's project folder, the start
// folder of the file dialogs, the current folder and the folder the next
// start loads again. "&Load" stays off until a folder is chosen.

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QPushButton;
class frmWork;

namespace pellor::explorer {
class FolderFileTree;
}

class frmLoad : public QDialog
{
    Q_OBJECT
public:
    explicit frmLoad(frmWork *desk, QWidget *parent = nullptr);
    ~frmLoad() override;

    QGroupBox *fraDirs = nullptr;
    pellor::explorer::FolderFileTree *fftMain = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdLoad = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdLoad_Click();
    void updateLoadButton();

    QPointer<frmWork> m_desk;
};
