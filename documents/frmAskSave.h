#pragma once
// The save prompt "Save Files": lists every changed document before the
// program saves or closes them all, and answers like a Yes/No/Cancel message
// box (6, 7, 2). Every row starts selected; Yes saves the selected ones.
// Yes answers 6 only when every selected document was saved; when one is
// still changed (its save failed or was cancelled) it answers 2, so that a
// caller about to close everything closes nothing.

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class frmAskSave : public QDialog
{
    Q_OBJECT
public:
    explicit frmAskSave(QWidget *parent = nullptr);

    // Lists the changed documents; shows the window modally when there is
    // one, and returns the answer (6 at once when nothing is changed).
    int AskSave();
    // The answer of the last use; keeps its value between uses.
    int answer() const { return m_answer; }

    QLabel *lblAsk = nullptr;
    QTreeWidget *lstView = nullptr;
    QPushButton *cmdSwitch = nullptr;
    QPushButton *cmdNo = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void cmdSwitch_Click();
    void cmdNo_Click();
    void cmdCancel_Click();

    int m_answer = 2;
};

// The one save prompt of the program (made on first use).
int AskSave();
