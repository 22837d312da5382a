#include "internet/frmAccount.h"

#include "internet/FtpAccount.h"
#include "internet/FtpPassword.h"
#include "platform/Twips.h"
#include "platform/prompt/Prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using pellor::platform::MsgBox;
namespace prompt = pellor::platform;

namespace pellor::internet {

namespace {
constexpr int kTwips = pellor::platform::kTwipsPerPixel;
}

frmAccount::frmAccount(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAccount"));
    setWindowTitle(QStringLiteral("Setup Accounts"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(6285 / kTwips, 4560 / kTwips);

    lblCap = new QLabel(QStringLiteral("Click 'New' to create an account and 'Save' after making changes."), this);
    lstAccounts = new QTreeWidget(this);
    lstAccounts->setObjectName(QStringLiteral("lstAccounts"));
    lstAccounts->setColumnCount(2);
    lstAccounts->setHeaderLabels({QString(), QStringLiteral("Filename")});
    lstAccounts->setRootIsDecorated(false);
    lstAccounts->header()->setStretchLastSection(true);
    lstAccounts->setColumnWidth(0, 24);

    auto field = [this](QLineEdit *&edit, const char *name) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    auto *fields = new QGridLayout;
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Account :", field(txtConnect, "txtConnect")}, {"URL:", field(txtURL, "txtURL")},
        {"Username:", field(txtUserName, "txtUserName")}, {"Password:", field(txtPassword, "txtPassword")},
        {"Port:", field(txtPort, "txtPort")}};
    int row = 0;
    for (const auto &[label, edit] : rows) {
        fields->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        fields->addWidget(edit, row++, 1);
    }
    txtPassword->setEchoMode(QLineEdit::Password);
    chkAnonym = new QCheckBox(QStringLiteral("Anonymous Connection"), this);
    fields->addWidget(chkAnonym, row, 0, 1, 2);

    auto *middle = new QHBoxLayout;
    middle->addWidget(lstAccounts, 1);
    middle->addLayout(fields, 1);

    cmdNew = new QPushButton(QStringLiteral("&New"), this);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {cmdNew, cmdSave, cmdDelete})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblCap);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(lstAccounts, &QTreeWidget::itemClicked, this, [this] { ShowSelected(); });
    connect(cmdNew, &QPushButton::clicked, this, &frmAccount::New);
    connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmAccount::Delete);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (fieldsComplete() && Save())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    LoadAccountList();
    txtPort->setText(QStringLiteral("0"));
    if (QTreeWidgetItem *first = lstAccounts->topLevelItem(0)) {
        lstAccounts->setCurrentItem(first);
        ShowSelected();
    }
}

void frmAccount::LoadAccountList()
{
    lstAccounts->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    for (const QString &name : FtpAccountNames(true)) {
        auto *item = new QTreeWidgetItem(lstAccounts, {QString(), name});
        item->setIcon(0, icon);
    }
}

void frmAccount::ShowSelected()
{
    const QTreeWidgetItem *item = lstAccounts->currentItem();
    if (!item)
        return;
    const FtpAccountRecord record = ReadFtpAccount(item->text(1));
    txtConnect->setText(record.Name);
    txtUserName->setText(record.UserName);
    txtPassword->setText(UnprotectPassword(record.Password));
    txtURL->setText(record.Url);
    txtPort->setText(QString::number(record.Port));
    chkAnonym->setChecked(record.Anonymous != 0);
}

void frmAccount::New()
{
    txtConnect->setText(QStringLiteral("NewAccount"));
    chkAnonym->setChecked(true);
    txtUserName->setText(QStringLiteral("Anonymous"));
    txtPassword->setText(AnonymousPassword());
    txtPort->setText(QStringLiteral("21"));
    txtURL->setText(QStringLiteral("yoururl"));
}

bool frmAccount::fieldsComplete()
{
    if (chkAnonym->isChecked()) {
        if (txtUserName->text().trimmed().isEmpty())
            txtUserName->setText(QStringLiteral("Anonymous"));
        if (txtPassword->text().trimmed().isEmpty())
            txtPassword->setText(AnonymousPassword());
    }
    for (const QLineEdit *edit : {txtConnect, txtUserName, txtPassword, txtPort, txtURL}) {
        if (edit->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Kindly provide all required fields before clicking the Save button"),
                   prompt::vbInformation, QStringLiteral("Missing Fields"));
            return false;
        }
    }
    return true;
}

bool frmAccount::Save()
{
    if (!fieldsComplete())
        return false;
    if (!IsValidAccountName(txtConnect->text())) {
        MsgBox(QStringLiteral("An account name cannot hold \"/\", \"\\\", \"..\" or control characters, since it "
                              "names the account's file."),
               prompt::vbInformation, QStringLiteral("Account Name"));
        return false;
    }
    const std::optional<quint16> port = PortFromText(txtPort->text());
    if (!port) {
        MsgBox(QStringLiteral("The port must be a whole number from 1 to 65535."), prompt::vbInformation,
               QStringLiteral("Port"));
        return false;
    }
    FtpAccountRecord record;
    record.Anonymous = chkAnonym->isChecked() ? 1 : 0;
    record.Name = txtConnect->text();
    record.UserName = txtUserName->text();
    record.Url = txtURL->text();
    record.Port = *port;
    QString error;
    record.Password = ProtectPassword(txtPassword->text(), &error);
    if (record.Password.isEmpty() || !WriteFtpAccount(record, &error)) {
        MsgBox(QStringLiteral("The account could not be saved. ") + error, prompt::vbCritical,
               QStringLiteral("Error"));
        return false;
    }
    LoadAccountList();
    return true;
}

void frmAccount::Delete()
{
    QTreeWidgetItem *item = lstAccounts->currentItem();
    if (!item || !item->isSelected())
        return;
    DeleteFtpAccount(item->text(1)); // a file that will not go shows up again at the next listing
    delete item;
}

} // namespace pellor::internet
