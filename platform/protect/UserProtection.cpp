#include "platform/protect/UserProtection.h"

#include "platform/paths/AppPaths.h"
#include "platform/savefile/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <unistd.h>

namespace pellor::platform {

namespace {

constexpr char kMagic[4] = {'P', 'L', 'P', 'B'};
constexpr char kVersion = 1;
constexpr qsizetype kHeader = sizeof kMagic + 1 + crypto_secretbox_NONCEBYTES;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKey()
{
    QFile file(UserKeyFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.readAll();
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

// The user's key, made on first use. The folder is made private before the
// key is written into it, and the key file is linked into place only when
// none exists, so two programs making a key at once agree on the first one.
std::optional<QByteArray> userKey(QString *error)
{
    if (auto key = readKey())
        return key;
    const QString path = UserKeyFile();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        if (error)
            *error = QStringLiteral("The key folder %1 cannot be made private.").arg(folder);
        return std::nullopt;
    }
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    const QString staged = path + QStringLiteral(".%1.new").arg(::getpid());
    if (!WriteWholeFile(staged, key, error))
        return std::nullopt;
    QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner);
    const bool linked = ::link(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0;
    QFile::remove(staged);
    if (auto existing = readKey())
        return existing; // ours, or the one another program linked first
    if (error)
        *error = linked ? QStringLiteral("The key file %1 cannot be read back.").arg(path)
                        : QStringLiteral("The key file %1 cannot be made.").arg(path);
    return std::nullopt;
}

} // namespace

QString UserKeyFile()
{
    return AppPaths::configRoot() + QStringLiteral("/keys/user.key");
}

QByteArray ProtectForUser(const QByteArray &plain, QString *error)
{
    if (!sodiumReady()) {
        if (error)
            *error = QStringLiteral("The encryption library cannot start.");
        return {};
    }
    const std::optional<QByteArray> key = userKey(error);
    if (!key)
        return {};
    QByteArray block(kHeader + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *out = reinterpret_cast<unsigned char *>(block.data());
    memcpy(out, kMagic, sizeof kMagic);
    out[sizeof kMagic] = kVersion;
    unsigned char *nonce = out + sizeof kMagic + 1;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + kHeader, reinterpret_cast<const unsigned char *>(plain.constData()),
                          size_t(plain.size()), nonce, reinterpret_cast<const unsigned char *>(key->constData()));
    return block;
}

std::optional<QByteArray> UnprotectForUser(const QByteArray &block)
{
    if (block.size() < kHeader + qsizetype(crypto_secretbox_MACBYTES) || !block.startsWith(QByteArray(kMagic, 4))
        || block.at(sizeof kMagic) != kVersion || !sodiumReady())
        return std::nullopt;
    const std::optional<QByteArray> key = readKey();
    if (!key)
        return std::nullopt;
    const auto *in = reinterpret_cast<const unsigned char *>(block.constData());
    QByteArray plain(block.size() - kHeader - qsizetype(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), in + kHeader,
                                   size_t(block.size() - kHeader), in + sizeof kMagic + 1,
                                   reinterpret_cast<const unsigned char *>(key->constData()))
        != 0)
        return std::nullopt;
    return plain;
}

} // namespace pellor::platform
