/*
 * Sends a document's bytes into an FTP folder while a small window shows the progress.
 * UploadDocument builds the window, fixes the account and calls PutFile, which picks a session,
 * changes to the target folder, uploads, and then gives the session up. After the choice of
 * session both kinds run through the same steps and part again only in the closing one. The work
 * runs inside the call, so UploadDocument returns only once the transfer has ended.
 */
#include "internet/frmUpload.h"

#include "core/modMain.h"
#include "internet/FtpConnection.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace pellor::internet {

using platform::MsgBox;

frmUpload::frmUpload(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral("Upload File"));
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Account:"), this);
    cboAccount = new QComboBox(this);
    cboAccount->setObjectName(QStringLiteral("cboAccount"));
    // UploadDocument sets the account as free text, and the list gets no entries here, so a box
    // that is not editable could not take it.
    cboAccount->setEditable(true);
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->setValue(0);

    auto *row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(cboAccount, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(row);
    right->addWidget(PB);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    resize(385, 99); // 5775 x 1485 twips
}

bool frmUpload::PutFile(const QString &File, const QByteArray &SaveString, const QString &Direc)
{
    setWindowTitle(QStringLiteral("Uploading - Wait.."));
    const QString account = cboAccount->currentText();
    platform::FtpSession &shared = platform::FtpSession::shared();
    platform::FtpSession own;
    // The account must match letter for letter; a name that differs only in case opens a second
    // session.
    const bool reuse = shared.isOpen() && shared.site().agent == account;
    platform::FtpSession &session = reuse ? shared : own;
    // Read before the upload changes the folder, as finish needs the place the browser was in.
    const QString browserFolder = reuse ? shared.currentDir() : QString();

    if (!reuse) {
        if (account.isEmpty()) {
            MsgBox(QStringLiteral("Please select an account to access first."), platform::vbCritical,
                   QStringLiteral("Error"));
            return false;
        }
        // Each outcome but Connected returns from the switch, so the code below it can count on an
        // open session.
        const FtpConnectResult connected = OpenFtpConnection(account, own);
        switch (connected.outcome) {
        case FtpConnectOutcome::NoAccountFile:
            MsgBox(QStringLiteral("There was an error reading the FTP file."), platform::vbOKOnly, pellor::ProgramTitle);
            return false;
        case FtpConnectOutcome::AccountIncomplete:
            MsgBox(QStringLiteral("There was an error reading the FTP directory."), platform::vbOKOnly,
                   pellor::ProgramTitle);
            return false;
        case FtpConnectOutcome::OpeningFailed:
        case FtpConnectOutcome::ConnectingFailed:
            ReportInternetError(connected.detail, QStringLiteral("Error While Uploading"));
            return false;
        case FtpConnectOutcome::Connected:
            break;
        }
    }

    // Ends the upload's use of the connection: its own one is closed; the
    // shared one goes back to the browser's folder, or is closed when the
    // server failed it.
    auto finish = [&](bool failed) {
        if (!reuse)
            own.close();
        else if (failed)
            shared.close();
        else if (!browserFolder.isEmpty())
            shared.changeDir(browserFolder);
    };

    // The bar counts in int, so larger sizes are capped. Empty bytes give a maximum of 0, which
    // the bar draws as busy rather than as a fraction.
    PB->setMaximum(int(std::min<qint64>(SaveString.size(), INT_MAX)));
    if (!session.changeDir(Direc.isEmpty() ? QStringLiteral("/") : Direc).ok()) {
        finish(true);
        MsgBox(QStringLiteral("Unable to set directory. Cannot upload file"), platform::vbOKOnly, pellor::ProgramTitle);
        return false;
    }

    // The larger of total and done serves as the maximum, so the value cannot pass it. Beyond
    // INT_MAX both are scaled down alike: 4294967294 bytes give a scale of 0.5.
    auto show = [this](qint64 done, qint64 total) {
        const qint64 maximum = std::max<qint64>(total, done);
        if (maximum <= 0)
            return;
        const double scale = maximum > INT_MAX ? double(INT_MAX) / double(maximum) : 1.0;
        PB->setMaximum(int(double(maximum) * scale));
        PB->setValue(int(double(done) * scale));
        // The division drops the fraction: 199 of 200 bytes give 19900 / 200 = 99, so 100 appears
        // only when done reaches the maximum.
        const qint64 percent = qint64(std::llround(double(done) * 100.0)) / std::max<qint64>(1, std::llround(double(maximum)));
        setWindowTitle(QStringLiteral("Uploading - %1%").arg(percent));
    };
    const platform::FtpOutcome sent = session.upload(File, SaveString, show);
    if (!sent.ok()) {
        ReportInternetError(sent, QStringLiteral("Error While Uploading"));
        finish(true);
        return false;
    }
    // After an upload of no bytes the maximum is still 0; raising it to 1 lets the bar end full
    // instead of busy.
    PB->setMaximum(std::max(1, PB->maximum()));
    PB->setValue(PB->maximum());
    setWindowTitle(QStringLiteral("Uploading - 100%"));
    finish(false);
    return true;
}

bool UploadDocument(const QString &account, const QString &remoteDir, const QString &remoteFile,
                    const QByteArray &bytes, QWidget *parent)
{
    frmUpload window(parent);
    window.cboAccount->setEditText(account);
    // PutFile reads the account back from this box, so it must not change once set.
    window.cboAccount->setEnabled(false);
    QCoreApplication::processEvents();
    window.show();
    // PutFile keeps the event loop waiting, so the window is painted now instead of at some later
    // event.
    window.repaint();
    const bool uploaded = window.PutFile(remoteFile, bytes, remoteDir);
    window.close();
    return uploaded;
}

} // namespace pellor::internet
