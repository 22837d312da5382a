#pragma once
// FTP accounts: one file per account, "<name>.ftp" in the per-user "FTP"
// folder (kept 0700, files 0600). The file is one record of six fields with
// no header: Name, Url, UserName, Password (each a 16-bit little-endian byte
// count and that many bytes), then Anonymous and Port (16-bit little-endian
// each). The port's two bytes are read unsigned, so 32768-65535 are ports.
//
// Failure styles: reading never fails (missing fields come back empty or 0);
// writing returns false with the reason; the lists skip what they cannot read.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;

namespace pellor::internet {

struct FtpAccountRecord
{
    QString Name;
    QString Url;
    QString UserName;
    QString Password; // the stored form (FtpPassword.h)
    qint16 Anonymous = 0;
    quint16 Port = 0;
};

QByteArray EncodeFtpAccount(const FtpAccountRecord &record);
// Bytes after the sixth field are ignored; fields past the end come back empty or 0.
FtpAccountRecord DecodeFtpAccount(const QByteArray &bytes);

// An account name becomes a file name: no "/", "\", "..", NUL or other
// control character, and not empty.
bool IsValidAccountName(const QString &name);
QString FtpAccountFile(const QString &name);

// The record of the account's file; empty throughout when it cannot be read.
FtpAccountRecord ReadFtpAccount(const QString &name);
bool FtpAccountExists(const QString &name);
// Writes the record under its Name, replacing an account of that name.
bool WriteFtpAccount(const FtpAccountRecord &record, QString *error = nullptr);
bool DeleteFtpAccount(const QString &name);

// Account names in the folder's own order: every regular "*.ftp" file in any
// letter case (the editor's list), or only the lower-case ".ftp" ones (the
// FTP browser's list).
QStringList FtpAccountNames(bool anyCase);
// Fills the combo with the lower-case list and chooses nothing.
void LoadFtpAccounts(QComboBox *combo);

// A port typed as text: a whole number 1-65535 (blanks around it allowed,
// halves rounded), nullopt otherwise.
std::optional<quint16> PortFromText(const QString &text);

// The password the editor proposes for anonymous logins (a setting, section
// "FTP", key "AnonymousPassword"; "qzmail@" unless set).
QString AnonymousPassword();

} // namespace pellor::internet
