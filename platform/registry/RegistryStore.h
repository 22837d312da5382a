#pragma once
// The registry layer: the per-user hives (HKEY_CURRENT_USER, HKEY_CLASSES_ROOT)
// and the run-time per-program store, one file each in $XDG_CONFIG_HOME/Pellor/.
//
// Offers: keys as "\"-separated paths (leading, trailing and doubled "\" ignored),
// key paths and value names matched without regard to case (the first spelling
// written is the one kept), typed values whose bytes are kept exactly (text may
// hold NULs), the empty name as a key's default value, and a key with its subkeys
// removed at once.
//
// Every change is written through at once: under a lock file the hive is re-read
// when another process changed it, the one change applied and the whole file
// replaced atomically, so two programs writing at the same time lose nothing.
// Reads come from memory and pick up another process's writes on the next read.
// A hive file that cannot be read is moved aside (".damaged") and reads as empty;
// it is never overwritten.
//
// Does not offer: security, notifications, volatile keys, or access from threads
// other than the one that uses the store (calls are serialised, nothing more).

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct stat;

namespace pellor::platform {

enum class Hive { CurrentUser, ClassesRoot };

struct RegValue
{
    enum class Type { Text, ExpandText, Dword, Binary };
    Type type = Type::Text;
    QByteArray data;

    // Text as UTF-8 bytes, no terminating NUL.
    static RegValue text(const QString &s) { return {Type::Text, s.toUtf8()}; }
    // Four bytes, least significant first.
    static RegValue dword(quint32 v);

    friend bool operator==(const RegValue &, const RegValue &) = default;
};

class RegistryStore
{
public:
    // ~/.config/Pellor/<file per hive>; one cached instance per hive.
    static RegistryStore &hive(Hive h);
    // The run-time per-program store (first-run marker), a separate file per program.
    static RegistryStore &programStore(const QString &programName);
    // Drops the cached instances (tests change XDG_CONFIG_HOME between cases).
    static void resetForTests();

    // A store on an explicit file; hive() and programStore() are the usual way in.
    explicit RegistryStore(const QString &filePath);
    RegistryStore(const RegistryStore &) = delete;
    RegistryStore &operator=(const RegistryStore &) = delete;

    QString filePath() const { return m_path; }

    std::optional<RegValue> value(const QString &keyPath, const QString &name) const;
    // Creates the keys on the way; false when the hive could not be written
    // (the value then stays as it was).
    bool setValue(const QString &keyPath, const QString &name, const RegValue &v);
    // False when the value was not there or the hive could not be written.
    bool removeValue(const QString &keyPath, const QString &name);
    // Removes the key with all its subkeys and values; the hive's root is never removed.
    bool removeKey(const QString &keyPath);
    // Makes sure a key exists, even without values.
    bool createKey(const QString &keyPath);

    // Runs work with the hive locked once: its changes go to memory and the
    // file is replaced once at the end, not once per change (a registration
    // writes hundreds of values). False when that final write failed; memory
    // then follows the file again. Without the lock, work runs change by change.
    bool batch(const std::function<void()> &work);

    QStringList subKeys(const QString &keyPath) const;     // immediate children, stored spelling
    QStringList valueNames(const QString &keyPath) const;  // stored spelling; "" is the default value
    bool keyExists(const QString &keyPath) const;

    // What the store keeps in memory, keyed by folded (lower-case) key path.
    struct Entry
    {
        QString name;
        RegValue value;
    };
    struct Key
    {
        QString path;                 // as first written
        QMap<QString, Entry> values;  // keyed by folded name
    };
    using Data = QMap<QString, Key>;

    // The file form of a hive (text, one line per key and per value).
    static QByteArray serialize(const Data &data);
    static std::optional<Data> parse(const QByteArray &bytes);

private:
    struct Fingerprint
    {
        bool exists = false;
        qint64 inode = 0, size = 0, mtimeNs = 0, ctimeNs = 0;
        friend bool operator==(const Fingerprint &, const Fingerprint &) = default;
    };

    static Fingerprint fingerprintOf(const QString &path);
    static Fingerprint fingerprintOf(const struct stat &st);
    void refresh(bool holdingLock) const;
    bool loadFile(Data &out, Fingerprint &fp) const;
    bool quarantine() const;
    bool change(const std::function<bool(Data &)> &apply);

    QString m_path;
    mutable QMutex m_mutex;
    mutable Data m_data;
    mutable Fingerprint m_loaded;
    mutable bool m_everLoaded = false;
    mutable bool m_damaged = false;  // the file in place could not be read
    bool m_inBatch = false;          // holding the file lock; changes stay in memory
    bool m_batchDirty = false;
};

} // namespace pellor::platform
