#pragma once
// Per-user protection of small secrets (stored FTP passwords): authenticated
// encryption with a random key that belongs to this user alone, kept in a
// file only the user can read under the per-user config folder.
//
// A protected block is: the magic "PLPB", a version byte (1), a 24-byte nonce
// and the sealed bytes (16-byte tag + message). Unprotect tells "a block this
// user can open" from anything else, so callers can accept a plain form too.
// Offers: Protect, Unprotect, the key file's path.
// Does not offer: key rotation, or protection from the user's own programs.

#include <QByteArray>
#include <QString>

#include <optional>

namespace pellor::platform {

// The sealed block; empty only when no key could be made or read (the
// reason in *error).
QByteArray ProtectForUser(const QByteArray &plain, QString *error = nullptr);

// The plain bytes, or nullopt when the bytes are no block or one that this
// user's key does not open (another user's, another machine's, tampered).
std::optional<QByteArray> UnprotectForUser(const QByteArray &block);

// Where the key lives: AppPaths::configRoot() + "/keys/user.key".
QString UserKeyFile();

} // namespace pellor::platform
