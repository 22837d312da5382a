#include "platform/registry/RegistryStore.h"

#include "platform/filelock/FileLock.h"
#include "platform/paths/AppPaths.h"
#include "platform/savefile/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <map>
#include <memory>

#include <sys/stat.h>

namespace pellor::platform {

namespace {

// First line of every hive file; a file without it is not ours (or is damaged).
constexpr QByteArrayView kHeader = "#PellorHive 1";
// A writer holds the lock for one read-modify-write of a small file; waiting
// this long means something is wrong, and the write then fails quietly.
constexpr int kLockWaitMs = 10000;
// A read only takes the lock to move a damaged file aside; it does not wait long.
constexpr int kReadLockWaitMs = 1000;

QString fold(const QString &s) { return s.toCaseFolded(); }

QStringList splitPath(const QString &keyPath)
{
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString foldedParts(const QStringList &parts) { return fold(parts.join(QLatin1Char('\\'))); }

QString folded(const QString &keyPath)
{
    // Most paths have no empty part inside: only their outer separators go,
    // without splitting them apart and joining them again at every read.
    qsizetype from = 0, to = keyPath.size();
    while (from < to && keyPath.at(from) == QLatin1Char('\\'))
        ++from;
    while (to > from && keyPath.at(to - 1) == QLatin1Char('\\'))
        --to;
    const QStringView inner = QStringView(keyPath).sliced(from, to - from);
    if (inner.contains(QLatin1String("\\\\")))
        return foldedParts(splitPath(keyPath));
    return inner.toString().toCaseFolded();
}

bool startsWithKey(const QString &foldedPath, const QString &foldedParent)
{
    if (foldedParent.isEmpty())
        return !foldedPath.isEmpty();
    return foldedPath.size() > foldedParent.size() && foldedPath.startsWith(foldedParent)
        && foldedPath.at(foldedParent.size()) == QLatin1Char('\\');
}

// First key below foldedParent, or end. Keys below one parent are contiguous
// in the map only from parent + "\" on ("a b" sorts between "a" and "a\x").
template<typename Map>
auto firstBelow(Map &d, const QString &foldedParent)
{
    return foldedParent.isEmpty() ? d.upperBound(QString()) : d.lowerBound(foldedParent + QLatin1Char('\\'));
}

// The key foldedPath itself, or else the first key below it, or end when the
// path names no key at all (a key exists while any key lies below it).
RegistryStore::Data::const_iterator keyAtOrBelow(const RegistryStore::Data &d, const QString &foldedPath)
{
    if (const auto it = d.constFind(foldedPath); it != d.cend())
        return it;
    const auto it = firstBelow(d, foldedPath);
    return it != d.cend() && startsWithKey(it.key(), foldedPath) ? it : d.cend();
}

// The key path to store for a new key: components that already exist keep the
// spelling they were first written with, so one key never shows two spellings.
QString spellingFor(const RegistryStore::Data &d, const QStringList &parts)
{
    // A path exists while any key lies at or below it, so the existing part of
    // `parts` is a leading run: halving finds its length in a logarithmic
    // number of lookups, which keeps a key of many components linear to read.
    qsizetype existing = 0, missing = parts.size() + 1;
    RegistryStore::Data::const_iterator found = d.cend();
    while (missing - existing > 1) {
        const qsizetype n = existing + (missing - existing) / 2;
        const auto it = keyAtOrBelow(d, foldedParts(parts.first(n)));
        if (it == d.cend()) {
            missing = n;
        } else {
            existing = n;
            found = it;
        }
    }
    if (existing == 0)
        return parts.join(QLatin1Char('\\'));
    QStringList spelled = splitPath(found->path).first(existing);
    spelled += parts.mid(existing);
    return spelled.join(QLatin1Char('\\'));
}

// The key at parts, made (with the spelling spellingFor gives) when missing.
RegistryStore::Key &ensureKey(RegistryStore::Data &d, const QStringList &parts)
{
    const QString path = foldedParts(parts);
    auto it = d.find(path);
    if (it == d.end())
        it = d.insert(path, RegistryStore::Key{spellingFor(d, parts), {}});
    return *it;
}

// Bytes outside printable ASCII structure are written as %XX; everything else,
// including UTF-8 sequences, stays as it is so the file remains readable.
QByteArray escape(const QByteArray &in, QByteArrayView special)
{
    QByteArray out;
    out.reserve(in.size());
    for (char c : in) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == '%' || special.contains(c)) {
            out += '%';
            out += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<QByteArray> unescape(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size())
            return std::nullopt;
        const int hi = hexDigit(in[i + 1]), lo = hexDigit(in[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::optional<QByteArray> fromStrictHex(QByteArrayView in)
{
    if (in.size() % 2)
        return std::nullopt;
    QByteArray out;
    out.reserve(in.size() / 2);
    for (qsizetype i = 0; i < in.size(); i += 2) {
        const int hi = hexDigit(in[i]), lo = hexDigit(in[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
    }
    return out;
}

constexpr QByteArrayView kPathSpecial = "[]";
constexpr QByteArrayView kNameSpecial = "=[]@#";

QByteArray typeTag(RegValue::Type t)
{
    switch (t) {
    case RegValue::Type::Text: return "sz";
    case RegValue::Type::ExpandText: return "expand_sz";
    case RegValue::Type::Dword: return "dword";
    case RegValue::Type::Binary: return "binary";
    }
    return "binary";
}

std::optional<RegValue::Type> typeFromTag(QByteArrayView tag)
{
    if (tag == "sz")
        return RegValue::Type::Text;
    if (tag == "expand_sz")
        return RegValue::Type::ExpandText;
    if (tag == "dword")
        return RegValue::Type::Dword;
    if (tag == "binary")
        return RegValue::Type::Binary;
    return std::nullopt;
}

bool isTextType(RegValue::Type t) { return t == RegValue::Type::Text || t == RegValue::Type::ExpandText; }

QString configFolder() { return AppPaths::configRoot(); }

QMutex s_instancesMutex;
std::map<QString, std::unique_ptr<RegistryStore>> &instances()
{
    static std::map<QString, std::unique_ptr<RegistryStore>> map;
    return map;
}

RegistryStore &instanceFor(const QString &path)
{
    QMutexLocker locker(&s_instancesMutex);
    auto &slot = instances()[path];
    if (!slot)
        slot = std::make_unique<RegistryStore>(path);
    return *slot;
}

} // namespace

RegValue RegValue::dword(quint32 v)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((v >> (8 * i)) & 0xFF);
    return {Type::Dword, bytes};
}

RegistryStore &RegistryStore::hive(Hive h)
{
    const QString file = h == Hive::CurrentUser ? QStringLiteral("user.reg") : QStringLiteral("classes.reg");
    return instanceFor(configFolder() + QLatin1Char('/') + file);
}

RegistryStore &RegistryStore::programStore(const QString &programName)
{
    QString name = programName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(0), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return instanceFor(configFolder() + QStringLiteral("/run-") + name + QStringLiteral(".reg"));
}

void RegistryStore::resetForTests()
{
    QMutexLocker locker(&s_instancesMutex);
    instances().clear();
}

RegistryStore::RegistryStore(const QString &filePath) : m_path(filePath) {}

// ---- file form ---------------------------------------------------------------

QByteArray RegistryStore::serialize(const Data &data)
{
    QByteArray out(kHeader.data(), kHeader.size());
    out += '\n';
    for (const Key &key : data) {
        out += '[' + escape(key.path.toUtf8(), kPathSpecial) + "]\n";
        for (const Entry &e : key.values) {
            out += e.name.isEmpty() ? QByteArray("@") : escape(e.name.toUtf8(), kNameSpecial);
            out += '=' + typeTag(e.value.type) + ':';
            out += isTextType(e.value.type) ? escape(e.value.data, {}) : e.value.data.toHex().toUpper();
            out += '\n';
        }
    }
    return out;
}

std::optional<RegistryStore::Data> RegistryStore::parse(const QByteArray &bytes)
{
    Data data;
    if (bytes.isEmpty())
        return data;
    const QList<QByteArray> lines = bytes.split('\n');
    auto chomp = [](QByteArrayView l) { return l.endsWith('\r') ? l.chopped(1) : l; };
    if (chomp(lines.first()) != kHeader)
        return std::nullopt;

    Key *current = nullptr;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QByteArrayView line = chomp(lines.at(n));
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return std::nullopt;
            const auto raw = unescape(line.sliced(1, line.size() - 2));
            if (!raw)
                return std::nullopt;
            current = &ensureKey(data, splitPath(QString::fromUtf8(*raw)));
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        const qsizetype colon = eq < 0 ? -1 : line.indexOf(':', eq + 1);
        if (!current || eq < 0 || colon < 0)
            return std::nullopt;
        const QByteArrayView rawName = line.first(eq);
        const auto type = typeFromTag(line.sliced(eq + 1, colon - eq - 1));
        if (!type)
            return std::nullopt;
        std::optional<QByteArray> name = rawName == "@" ? QByteArray() : unescape(rawName);
        const QByteArrayView rawData = line.sliced(colon + 1);
        std::optional<QByteArray> value = isTextType(*type) ? unescape(rawData) : fromStrictHex(rawData);
        if (!name || !value)
            return std::nullopt;
        const QString nameText = QString::fromUtf8(*name);
        current->values.insert(fold(nameText), Entry{nameText, RegValue{*type, *value}});
    }
    return data;
}

// ---- reading -------------------------------------------------------------------

RegistryStore::Fingerprint RegistryStore::fingerprintOf(const struct stat &st)
{
    return {true, qint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

RegistryStore::Fingerprint RegistryStore::fingerprintOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return fingerprintOf(st);
}

// False when the file exists but cannot be read or is not a hive.
bool RegistryStore::loadFile(Data &out, Fingerprint &fp) const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(m_path)) {  // removed under us: an empty hive
            out.clear();
            fp = {};
            return true;
        }
        return false;
    }
    // The fingerprint of the very file we read, so a replacement racing with
    // this read is seen as a change next time.
    struct stat st {};
    if (::fstat(f.handle(), &st) != 0)
        return false;
    fp = fingerprintOf(st);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    auto parsed = parse(bytes);
    if (!parsed)
        return false;
    out = std::move(*parsed);
    return true;
}

// Moves a damaged hive aside so that the next write starts a fresh one and the
// user's old file stays for inspection. Caller holds the lock file.
bool RegistryStore::quarantine() const
{
    QString target = m_path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".damaged.") + QString::number(n);
    if (QFile::rename(m_path, target)) {
        qWarning("Settings file %s could not be read; moved to %s", qPrintable(m_path), qPrintable(target));
        return true;
    }
    qWarning("Settings file %s could not be read nor moved aside", qPrintable(m_path));
    return false;
}

void RegistryStore::refresh(bool holdingLock) const
{
    if (m_inBatch)
        return;  // the file lock is held: nobody else changed the file
    const Fingerprint now = fingerprintOf(m_path);
    // A damaged file still in place is moved aside before anything is written.
    if (m_everLoaded && now == m_loaded && !(holdingLock && m_damaged))
        return;
    m_everLoaded = true;
    // Takes what is on disk now; false when it is damaged or unreadable.
    const auto adoptFile = [this] {
        Data d;
        Fingerprint fp;
        if (!loadFile(d, fp))
            return false;
        m_data = std::move(d);
        m_loaded = fp;
        m_damaged = false;
        return true;
    };
    if (adoptFile())
        return;
    // Damaged or unreadable: its values read as missing whatever happens next.
    m_data.clear();
    m_loaded = now;
    m_damaged = true;
    std::unique_ptr<FileLock> lock;
    if (!holdingLock) {
        lock = std::make_unique<FileLock>(m_path + QStringLiteral(".lock"));
        if (!lock->tryLock(kReadLockWaitMs))
            return;  // the next write moves it aside
        // Another process may have replaced or moved it meanwhile.
        if (adoptFile())
            return;
    }
    if (quarantine())
        m_damaged = false;
    m_loaded = fingerprintOf(m_path);
}

std::optional<RegValue> RegistryStore::value(const QString &keyPath, const QString &name) const
{
    QMutexLocker locker(&m_mutex);
    refresh(false);
    const auto key = m_data.constFind(folded(keyPath));
    if (key == m_data.cend())
        return std::nullopt;
    const auto entry = key->values.constFind(fold(name));
    if (entry == key->values.cend())
        return std::nullopt;
    return entry->value;
}

QStringList RegistryStore::subKeys(const QString &keyPath) const
{
    QMutexLocker locker(&m_mutex);
    refresh(false);
    const QString parent = folded(keyPath);
    const qsizetype depth = parent.isEmpty() ? 0 : splitPath(parent).size();
    QStringList names;
    QStringList seen;
    for (auto it = firstBelow(std::as_const(m_data), parent); it != m_data.cend(); ++it) {
        if (!startsWithKey(it.key(), parent))
            break;
        const QString child = splitPath(it->path).at(depth);
        if (!seen.contains(fold(child))) {
            seen += fold(child);
            names += child;
        }
    }
    // By name, as a listing shows them, not by the order of whole paths.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return fold(a) < fold(b); });
    return names;
}

QStringList RegistryStore::valueNames(const QString &keyPath) const
{
    QMutexLocker locker(&m_mutex);
    refresh(false);
    QStringList names;
    const auto key = m_data.constFind(folded(keyPath));
    if (key != m_data.cend())
        for (const Entry &e : key->values)
            names += e.name;
    return names;
}

bool RegistryStore::keyExists(const QString &keyPath) const
{
    QMutexLocker locker(&m_mutex);
    refresh(false);
    const QString path = folded(keyPath);
    return path.isEmpty() || keyAtOrBelow(m_data, path) != m_data.cend();
}

// ---- writing -------------------------------------------------------------------

bool RegistryStore::change(const std::function<bool(Data &)> &apply)
{
    QMutexLocker locker(&m_mutex);
    if (m_inBatch) {
        Data next = m_data;
        if (!apply(next))
            return false;
        m_data = std::move(next);
        m_batchDirty = true;
        return true;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    FileLock lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    refresh(true);  // merge: apply our one change to what is on disk now
    if (m_damaged)
        return false;  // never write over a file that could not be moved aside
    Data next = m_data;
    if (!apply(next))
        return false;
    if (!WriteWholeFile(m_path, serialize(next)))
        return false;
    m_data = std::move(next);
    m_loaded = fingerprintOf(m_path);
    m_everLoaded = true;
    return true;
}

bool RegistryStore::batch(const std::function<void()> &work)
{
    std::unique_ptr<FileLock> lock;
    {
        QMutexLocker locker(&m_mutex);
        const QString folder = QFileInfo(m_path).absolutePath();
        if (QFileInfo::exists(folder) || QDir().mkpath(folder)) {
            lock = std::make_unique<FileLock>(m_path + QStringLiteral(".lock"));
            if (lock->tryLock(kLockWaitMs)) {
                refresh(true);
                m_inBatch = !m_damaged;
                m_batchDirty = false;
            }
        }
    }
    if (!m_inBatch) {
        work();
        return true;
    }
    work();
    QMutexLocker locker(&m_mutex);
    m_inBatch = false;
    if (!m_batchDirty)
        return true;
    if (WriteWholeFile(m_path, serialize(m_data))) {
        m_loaded = fingerprintOf(m_path);
        return true;
    }
    m_everLoaded = false;  // drop what was not written; the next read takes the file
    return false;
}

bool RegistryStore::setValue(const QString &keyPath, const QString &name, const RegValue &v)
{
    // Rewriting a value it already holds leaves the file alone: start-up
    // stores several values that rarely change, and each write is a synced
    // file replacement.
    if (const auto current = value(keyPath, name); current && current->type == v.type && current->data == v.data)
        return true;
    return change([&](Data &d) {
        Key &key = ensureKey(d, splitPath(keyPath));
        auto entry = key.values.find(fold(name));
        if (entry == key.values.end())
            key.values.insert(fold(name), Entry{name, v});
        else
            entry->value = v;  // the name keeps the spelling it was created with
        return true;
    });
}

bool RegistryStore::removeValue(const QString &keyPath, const QString &name)
{
    return change([&](Data &d) {
        auto key = d.find(folded(keyPath));
        return key != d.end() && key->values.remove(fold(name)) > 0;
    });
}

bool RegistryStore::removeKey(const QString &keyPath)
{
    return change([&](Data &d) {
        const QStringList parts = splitPath(keyPath);
        const QString path = foldedParts(parts);
        if (path.isEmpty())
            return false;
        const QStringList parentParts = parts.first(parts.size() - 1);
        const QString parent = foldedParts(parentParts);
        const QString parentSpelling = spellingFor(d, parentParts);
        bool removed = d.remove(path) > 0;
        for (auto it = firstBelow(d, path); it != d.end() && startsWithKey(it.key(), path);) {
            it = d.erase(it);
            removed = true;
        }
        if (!removed)
            return false;
        // The parent stays, as it would if it had been created on its own.
        if (!parent.isEmpty() && keyAtOrBelow(d, parent) == d.cend())
            d.insert(parent, Key{parentSpelling, {}});
        return true;
    });
}

bool RegistryStore::createKey(const QString &keyPath)
{
    if (keyExists(keyPath))
        return true;
    return change([&](Data &d) {
        ensureKey(d, splitPath(keyPath));
        return true;
    });
}

} // namespace pellor::platform
