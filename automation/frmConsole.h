#pragma once
// The console options: the colours and font of the assistant pane's output
// box and console line, chosen in "Console Options" and kept in the settings
// section "Console". Every choice is stored the moment it is made; there is
// no cancel. The pane applies the stored values (frmOutput::UpdateColors).

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmConsole : public QDialog
{
    Q_OBJECT
public:
    explicit frmConsole(QWidget *parent = nullptr);

    // A colour as the settings keep it: 0x00BBGGRR in decimal.
    static int toStoredColor(const QColor &color);
    static QColor fromStoredColor(int value);

    QGroupBox *Frame1 = nullptr;
    std::array<QLineEdit *, 2> txtColor{}; // 0 text colour, 1 back colour
    std::array<QPushButton *, 2> cmdColor{};
    QLineEdit *txtFont = nullptr;
    QPushButton *cmdFont = nullptr;
    QCheckBox *chkBold = nullptr;
    QPushButton *cmdDone = nullptr;

    void cmdColor_Click(int index);
    void cmdFont_Click();
    void chkBold_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor boxColor(int index) const;
    void setBoxColor(int index, const QColor &color);
};
