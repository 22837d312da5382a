#pragma once
// "Upload File": the progress window of saving a document that came from an
// FTP server. PutFile sends the document's bytes as the remote file and
// tells the user of every failure itself; its result says whether the file
// arrived whole, so the caller marks the document saved only then.
//
// The connection: the shared one when it is open for the same account (its
// current folder is given back afterwards and it stays open); otherwise a
// session of the upload's own, closed when the upload ends, so the FTP
// browser's connection to another account is never touched.

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;

namespace pellor::internet {

class frmUpload : public QDialog
{
    Q_OBJECT
public:
    explicit frmUpload(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label1;
    QComboBox *cboAccount;
    QProgressBar *PB;

    // File: the remote file name; Direc: its remote folder ("/" for the root).
    bool PutFile(const QString &File, const QByteArray &SaveString, const QString &Direc);
};

// The document save's upload: shows the window for the account, runs
// PutFile and closes the window.
bool UploadDocument(const QString &account, const QString &remoteDir, const QString &remoteFile,
                    const QByteArray &bytes, QWidget *parent = nullptr);

} // namespace pellor::internet
