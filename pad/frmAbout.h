#pragma once
// The pad's about box: its title, version and description, the system
// information button and the product's web site.

#include <QDialog>

class QLabel;
class QPushButton;

namespace pellor::pad {

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Linux registers no system information program: says that it is
    // unavailable, as the box does wherever the program cannot be found.
    void StartSysInfo();

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
    QPushButton *cmdWeb = nullptr;
};

// The product's web site, opened by "On The Web".
inline const char *const PadWebAddress = "https://pellor.example.org/zindle";

} // namespace pellor::pad
