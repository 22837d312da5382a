#pragma once
// The design view's small windows: the font list behind the HTML toolbar's
// font combo, the "Custom HTML" and "Insert Table" dialogs that insert into
// a design view, and the "Select Color" palette with its eight custom
// colours kept in the settings.
//
// The insert dialogs work on the design control they are given (the active
// document's); when that control is gone by the time the user confirms,
// they close without inserting anything.

#include "platform/webview/DesignEdit.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pellor::documents {

// The installed font families in the combo's (sorted) order, one spare empty
// entry at the end; the font combo's click takes a name from here by index.
extern QStringList FontNames;
// Fills the (sorted) font combo with every installed font family once, and
// FontNames with a copy of its entries.
void FillFontCombo(QComboBox *combo);

// A table size as the user typed it: a positive number that rounds (halves
// to even) to a whole number of at least 1. Anything else is refused.
std::optional<int> TableSize(const QString &text);

// "Custom HTML": pastes the typed HTML over the design view's selection.
class frmHTML : public QDialog
{
    Q_OBJECT
public:
    frmHTML(pellor::platform::DesignEdit *design, QWidget *owner);

    QGroupBox *Frame1 = nullptr;
    QPlainTextEdit *HTMLText = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

    void CmdOK_Click();
    void CmdCancel_Click();

protected:
    void reject() override { CmdCancel_Click(); }
    void showEvent(QShowEvent *event) override;

private:
    pellor::platform::DesignEdit *liveDesign() const;

    pellor::platform::DesignEdit *m_design;
    QPointer<QWidget> m_designWidget; // gone with its document
};

// "Insert Table": rows, columns, attributes and caption of a new table.
class frmTable : public QDialog
{
    Q_OBJECT
public:
    frmTable(pellor::platform::DesignEdit *design, QWidget *owner);

    QLineEdit *Rows = nullptr;
    QLineEdit *Cols = nullptr;
    QLineEdit *TableAttrs = nullptr;
    QLineEdit *CellAttrs = nullptr;
    QLineEdit *TableCaption = nullptr;
    QPushButton *OkCmd = nullptr;
    QPushButton *CancelCmd = nullptr;

    void OkCmd_Click();
    void CancelCmd_Click() { done(QDialog::Rejected); }

protected:
    void keyPressEvent(QKeyEvent *event) override; // Esc is not bound to Cancel here
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    pellor::platform::DesignEdit *m_design;
    QPointer<QWidget> m_designWidget;
    pellor::platform::InsertTableParam m_param;
};

// "Select Color": 48 fixed colours, eight custom ones (right click to
// change one), and the default. Nothing in the program opens it yet; it is
// complete for whoever does.
class frmColor : public QDialog
{
    Q_OBJECT
public:
    explicit frmColor(QWidget *owner = nullptr);
    ~frmColor() override;

    // In: the default colour as decimal text (may be empty). Out: the chosen
    // colour as decimal text, and "Default" when the default was chosen.
    QString chdefaultcolor;
    QString chcolor;
    QString chdefault;

    // The fixed colours, box by box, as colour values 0x00BBGGRR.
    static QList<int> fixedColors();

    QLabel *Label1 = nullptr;
    QLabel *Shape1 = nullptr;
    QLabel *Label3 = nullptr;
    QList<QPushButton *> Picture1;
    QList<QPushButton *> Picture2;
    QPushButton *cmdMore = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Runs the window's load (the default's colour, the custom colours); the
    // first show runs it too.
    void Form_Load();
    void chooseDefault();
    void Picture1_Click(int index);
    void Picture2_Click(int index);
    // The right button on a custom box: the colour dialog for that box.
    void Picture2_RightClick(int index);
    void cmdMore_Click();
    int customColor(int index) const;

protected:
    void reject() override { chooseDefault(); }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int colour, bool isDefault);
    void setCustom(int index, int colour);
    void saveCustomColors();

    QList<int> m_custom;
    int m_default = 0xFFFFFF;
    bool m_loaded = false;
};

} // namespace pellor::documents
