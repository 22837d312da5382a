#pragma once
// The about box: the program's title and version, and the way to the
// credits, the product's web page, the licence agreement and the system
// information program.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class LabelControl;
class QLabel;
class QPushButton;

namespace pellor::platform {
class RegistryStore;
}

namespace pellor {

// The maker's web site, opened by a click on the strip across the about box.
inline const QString MakerWebAddress = QStringLiteral("https://pellor.example.org/team");

// "Version 2.0.7": major, minor and revision in decimal, no leading zeros.
QString VersionText(int major, int minor, int revision);
// This build's version as VersionText shows it.
QString ProgramVersionText();

// The machine-wide settings where the system information program is
// registered. Linux has no such hive, so by default there is none and
// StartSysInfo says that the program is unavailable; tests and ports that
// keep one set it (nullptr: none).
void SetMachineRegistry(pellor::platform::RegistryStore *store);
// Starts a program with its arguments, detached; tests replace it (empty:
// the real one).
void SetSysInfoStarter(std::function<bool(const QString &program, const QStringList &arguments)> starter);

} // namespace pellor

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Runs the system information program, or says that it is unavailable.
    Q_INVOKABLE void StartSysInfo();
    // Reads one text value into KeyVal; false (KeyVal "") when the key or the
    // value cannot be read. KeyRoot null stands for a hive that does not exist.
    static bool GetKeyValue(const pellor::platform::RegistryStore *KeyRoot, const QString &KeyName,
                            const QString &SubKeyRef, QString &KeyVal);

    QPushButton *cmdWeb = nullptr;
    QPushButton *cmdLic = nullptr;
    QPushButton *cmdSysInfo = nullptr;
    QPushButton *cmdCred = nullptr;
    QPushButton *cmdOK = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QWidget *picAnim = nullptr;
    LabelControl *lblLicense[2] = {nullptr, nullptr};

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void cmdLic_Click();
    void cmdCred_Click();
    void cmdWeb_Click();
    void picAnim_Click();
    QWidget *owner() const;
};
