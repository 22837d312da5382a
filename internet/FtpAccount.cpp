#include "internet/FtpAccount.h"

#include "core/modReg.h"
#include "internet/FtpPassword.h"
#include "platform/paths/AppPaths.h"
#include "platform/savefile/SaveFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>

using pellor::platform::AppPaths;

namespace pellor::internet {

namespace {

constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;

void putWord(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putText(QByteArray &out, const QString &text)
{
    const QByteArray bytes = AnsiBytes(text).left(0xFFFF);
    putWord(out, quint16(bytes.size()));
    out += bytes;
}

class RecordReader
{
public:
    explicit RecordReader(const QByteArray &bytes) : m_bytes(bytes) {}
    std::optional<quint16> word()
    {
        if (m_at + 2 > m_bytes.size())
            return std::nullopt;
        const quint16 value = qFromLittleEndian<quint16>(m_bytes.constData() + m_at);
        m_at += 2;
        return value;
    }
    std::optional<QString> text()
    {
        const std::optional<quint16> length = word();
        if (!length || m_at + *length > m_bytes.size())
            return std::nullopt;
        const QString value = AnsiText(m_bytes.mid(m_at, *length));
        m_at += *length;
        return value;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

} // namespace

QByteArray EncodeFtpAccount(const FtpAccountRecord &record)
{
    QByteArray out;
    putText(out, record.Name);
    putText(out, record.Url);
    putText(out, record.UserName);
    putText(out, record.Password);
    putWord(out, quint16(record.Anonymous));
    putWord(out, record.Port);
    return out;
}

FtpAccountRecord DecodeFtpAccount(const QByteArray &bytes)
{
    FtpAccountRecord record;
    RecordReader in(bytes);
    // A field that runs past the end ends the record: it and the rest stay empty.
    for (QString *field : {&record.Name, &record.Url, &record.UserName, &record.Password}) {
        const std::optional<QString> text = in.text();
        if (!text)
            return record;
        *field = *text;
    }
    if (const auto anonymous = in.word())
        record.Anonymous = qint16(*anonymous);
    else
        return record;
    record.Port = in.word().value_or(0);
    return record;
}

bool IsValidAccountName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString FtpAccountFile(const QString &name)
{
    return AppPaths::ftpFolder() + u'/' + name + QStringLiteral(".ftp");
}

FtpAccountRecord ReadFtpAccount(const QString &name)
{
    if (!IsValidAccountName(name))
        return {};
    QFile file(FtpAccountFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Six fields are at most 4 x (2 + 65535) + 4 bytes; whatever follows is not read.
    return DecodeFtpAccount(file.read(4 * (2 + 0xFFFF) + 4));
}

bool FtpAccountExists(const QString &name)
{
    return IsValidAccountName(name) && QFileInfo(FtpAccountFile(name)).isFile();
}

bool WriteFtpAccount(const FtpAccountRecord &record, QString *error)
{
    if (!IsValidAccountName(record.Name)) {
        if (error)
            *error = QStringLiteral("The account name cannot be a file name.");
        return false;
    }
    const QString folder = AppPaths::ftpFolder();
    // The folder is private before a file goes in, so no other user ever sees one.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kPrivateFolder)) {
        if (error)
            *error = QStringLiteral("The account folder %1 cannot be made private.").arg(folder);
        return false;
    }
    const QString path = FtpAccountFile(record.Name);
    if (!pellor::platform::WriteWholeFile(path, EncodeFtpAccount(record), error))
        return false;
    QFile::setPermissions(path, kPrivateFile);
    return true;
}

bool DeleteFtpAccount(const QString &name)
{
    return IsValidAccountName(name) && QFile::remove(FtpAccountFile(name));
}

QStringList FtpAccountNames(bool anyCase)
{
    QStringList names;
    const QFileInfoList files = QDir(AppPaths::ftpFolder()).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (name.size() <= 4)
            continue;
        const QString extension = name.right(4);
        if (anyCase ? extension.compare(QLatin1String(".ftp"), Qt::CaseInsensitive) == 0
                    : extension == QLatin1String(".ftp"))
            names << name.chopped(4);
    }
    return names;
}

void LoadFtpAccounts(QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(FtpAccountNames(false));
    combo->setCurrentIndex(-1);
}

std::optional<quint16> PortFromText(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // halves to even, as the number box rounds
    if (rounded < 1 || rounded > 65535)
        return std::nullopt;
    return quint16(rounded);
}

QString AnonymousPassword()
{
    return GetInterfaceSetting(QStringLiteral("FTP"), QStringLiteral("AnonymousPassword"), QStringLiteral("qzmail@"))
        .toString();
}

} // namespace pellor::internet
