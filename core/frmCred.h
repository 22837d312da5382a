#pragma once
// The credits: who made the program, each with a "Contact >>" link that
// starts a mail to them.

#include <QDialog>
#include <QString>
#include <vector>

class LabelControl;
class QPushButton;

namespace pellor {

struct Contributor
{
    QString role;    // the section heading it is listed under
    QString name;
    QString address; // e-mail address, without "mailto:"
};

// The contributors, in the order the credits list them (six, two sections).
const std::vector<Contributor> &Contributors();

} // namespace pellor

class frmCred : public QDialog
{
    Q_OBJECT
public:
    explicit frmCred(QWidget *parent = nullptr);

    // One link per contributor, index 0 to 5; the Tag holds the address.
    std::vector<LabelControl *> lblLicense;
    QPushButton *cmdClose = nullptr;

private:
    void lblLicense_Click(int Index);
};
