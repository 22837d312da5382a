#pragma once
// "Setup Accounts": the list of FTP accounts and the fields of the one shown.
// New fills in an anonymous account, Save writes the fields as an account
// file (its name from the Account box), Delete removes the chosen account's
// file, OK saves and closes, Cancel closes. The account files are the state.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pellor::internet {

class frmAccount : public QDialog
{
    Q_OBJECT
public:
    explicit frmAccount(QWidget *parent = nullptr);

    QLabel *lblCap;
    QTreeWidget *lstAccounts;
    QLineEdit *txtConnect;
    QLineEdit *txtURL;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QLineEdit *txtPort;
    QCheckBox *chkAnonym;
    QPushButton *cmdNew;
    QPushButton *cmdSave;
    QPushButton *cmdDelete;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    void LoadAccountList();
    // Shows the chosen row's account in the fields.
    void ShowSelected();
    void New();
    // False when a field is missing or the account could not be written
    // (the user was told why).
    bool Save();
    void Delete();

private:
    // Save's checks, which OK runs first: the anonymous defaults, then every field present.
    bool fieldsComplete();
};

} // namespace pellor::internet
