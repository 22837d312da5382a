/*
 * Turns paths, folders and mounted volumes into the keys, pictures and sorted lists that the
 * controls show. A path becomes an icon key, StoreIcon looks that key up in an ImageList, and only
 * on a miss is the current IconProvider asked for a picture. ListFolder reads one folder through a
 * FilePattern and can look one level deeper for content; ListVolumes does the matching job for
 * mounts and names their pictures by built-in key. The provider is shared by the whole process, so
 * a replacement has to be installed before the image lists that should use it are built.
 */
#include "Explorer Controls/modapi.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStorageInfo>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace pellor::explorer {

// Without the delimiter in the text, or with an empty delimiter, the whole text counts as the last
// part. With "/", "a/b.ico" gives "b.ico" and "a/b/" gives "Base".
QString GetLastPartOrBase(const QString &text, const QString &delimiter)
{
    const int at = delimiter.isEmpty() ? -1 : text.lastIndexOf(delimiter);
    const QString last = at < 0 ? text : text.mid(at + delimiter.size());
    return last.isEmpty() ? QStringLiteral("Base") : last;
}

QString GetIconKey(const QString &nameOrPath, bool keepDotless)
{
    static const QStringList ownPicture = {"exe", "com", "pif", "ico", "icl", "cur", "fnt"};
    const int dot = nameOrPath.lastIndexOf(u'.');
    QString key = dot < 0 ? nameOrPath : nameOrPath.mid(dot + 1);
    // These types are keyed by file name instead of extension, so that two programs do not share
    // one picture: "/opt/Setup.EXE" gives "Setup.EXE", while "/opt/a.txt" gives "txt". The test
    // ignores case, but the key keeps it.
    if (ownPicture.contains(key.toLower()))
        key = GetLastPartOrBase(nameOrPath, QStringLiteral("/"));
    // Without keepDotless, "README" ends up under "Base", as does a name ending in a dot; with it,
    // "README" is its own key.
    if (dot < 0 && !keepDotless)
        key.clear();
    return key.isEmpty() ? QStringLiteral("Base") : key;
}

// ---- icon sources ----

IconProvider::~IconProvider() = default;

namespace {

QColor colourOf(const QString &text)
{
    // Separate bits of the hash feed the three parts: hue 0 to 359, saturation 120 to 219,
    // brightness 150 to 229. The limits keep the fill away from white and black.
    const uint h = qHash(text);
    return QColor::fromHsv(int(h % 360), 120 + int((h >> 9) % 100), 150 + int((h >> 17) % 80));
}

// A page with a folded corner, or a folder shape, in a colour of its own.
QIcon drawnIcon(const QString &seed, bool folder)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(colourOf(seed));
    if (folder)
        painter.drawRect(1, 4, 13, 10);
    else
        painter.drawRect(3, 1, 10, 13);
    painter.end();
    return QIcon(pixmap);
}

QIcon plainBuiltIn(const QString &key)
{
    const bool folder = key.contains(QLatin1String("folder")) || key == QLatin1String("mydoc");
    return drawnIcon(key, folder);
}

class DesktopIconProvider : public IconProvider
{
public:
    QIcon fileIcon(const QString &path) override
    {
        const QFileInfo info(path);
        // The null icon matters to StoreIcon, which then leaves the key free for a file that does
        // exist.
        if (!info.exists())
            return {};
        const QMimeType type = m_mime.mimeTypeForFile(info);
        // The search goes from the exact type to its generic one, then to Qt's own file icons. The
        // drawn picture comes last, so an existing file gets an icon even without a theme.
        QIcon icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
        if (icon.isNull())
            icon = m_icons.icon(info);
        return icon.isNull() ? drawnIcon(info.suffix(), info.isDir()) : icon;
    }
    QIcon builtIn(const QString &key) override
    {
        static const QHash<QString, QPair<QString, QAbstractFileIconProvider::IconType>> names = {
            {"computer", {"computer", QAbstractFileIconProvider::Computer}},
            {"floppy", {"media-floppy", QAbstractFileIconProvider::Drive}},
            {"fixed", {"drive-harddisk", QAbstractFileIconProvider::Drive}},
            {"cd", {"drive-optical", QAbstractFileIconProvider::Drive}},
            {"network", {"folder-remote", QAbstractFileIconProvider::Network}},
            {"closefolder", {"folder", QAbstractFileIconProvider::Folder}},
            {"openfolder", {"folder-open", QAbstractFileIconProvider::Folder}},
            {"mydoc", {"folder-documents", QAbstractFileIconProvider::Folder}},
            {"Base", {"text-x-generic", QAbstractFileIconProvider::File}},
        };
        const auto found = names.constFind(key);
        // Keys outside the table are drawn anew on each call. Those in the table are cached
        // whichever source answered, fallbacks included.
        if (found == names.constEnd())
            return plainBuiltIn(key);
        // Every tree asks for the same few; the theme is searched once each.
        const auto cached = m_builtIn.constFind(key);
        if (cached != m_builtIn.constEnd())
            return *cached;
        QIcon icon = QIcon::fromTheme(found->first);
        if (icon.isNull())
            icon = m_icons.icon(found->second);
        if (icon.isNull())
            icon = plainBuiltIn(key);
        m_builtIn.insert(key, icon);
        return icon;
    }

private:
    QHash<QString, QIcon> m_builtIn;
    QMimeDatabase m_mime;
    QFileIconProvider m_icons;
};

std::unique_ptr<IconProvider> &installedProvider()
{
    static std::unique_ptr<IconProvider> provider;
    return provider;
}

} // namespace

// Creates the desktop provider on first use when none is installed; after a null has been
// installed, the next call creates it again.
IconProvider &IconProvider::instance()
{
    auto &provider = installedProvider();
    if (!provider)
        provider = std::make_unique<DesktopIconProvider>();
    return *provider;
}

// Destroys the previous provider, so a reference from instance() must not be kept across this
// call. Lists already filled keep their icons.
void IconProvider::install(std::unique_ptr<IconProvider> provider) { installedProvider() = std::move(provider); }

QIcon PlainIconProvider::fileIcon(const QString &path)
{
    ++fileIconCalls;
    const QFileInfo info(path);
    return info.exists() ? drawnIcon(info.suffix(), info.isDir()) : QIcon();
}

QIcon PlainIconProvider::builtIn(const QString &key) { return plainBuiltIn(key); }

// ---- image list ----

const QStringList &ImageList::builtInKeys()
{
    static const QStringList keys = {"computer", "floppy", "fixed", "cd", "network", "closefolder", "openfolder", "mydoc"};
    return keys;
}

ImageList::ImageList(bool withBase)
{
    for (const QString &key : builtInKeys())
        add(key, IconProvider::instance().builtIn(key));
    // Without withBase the key stays free, and the first file whose key is "Base" supplies the
    // picture.
    if (withBase)
        add(QStringLiteral("Base"), IconProvider::instance().builtIn(QStringLiteral("Base")));
}

QIcon ImageList::icon(const QString &key) const
{
    const int at = m_index.value(key, -1);
    return at < 0 ? QIcon() : m_icons.at(at);
}

bool ImageList::add(const QString &key, const QIcon &icon)
{
    if (key.isEmpty() || m_index.contains(key))
        return false;
    // The size before the append is the position the new icon will take, so the index is written
    // first. m_keys and m_icons must grow together to stay aligned.
    m_index.insert(key, m_icons.size());
    m_keys << key;
    m_icons << icon;
    return true;
}

int StoreIcon(ImageList &images, const QString &file, const QString &key)
{
    if (images.contains(key))
        return 0;
    const QIcon icon = IconProvider::instance().fileIcon(file);
    // Nothing is stored for a missing file, so a later call with the same key asks the provider
    // again.
    if (!icon.isNull())
        images.add(key, icon);
    return 0;
}

// ---- patterns and listing ----

FilePattern::FilePattern(const QString &patterns)
{
    for (QString one : patterns.split(u';', Qt::SkipEmptyParts)) {
        one = one.trimmed();
        if (one.isEmpty())
            continue;
        // Taken literally, "*.*" would demand a dot; here both forms accept any name, "README"
        // included.
        if (one == QLatin1String("*.*") || one == QLatin1String("*")) {
            m_all = true;
            continue;
        }
        // The expression covers the whole name and ignores case: "*.c" matches "MAIN.C" but not
        // "main.cpp".
        m_expressions << QRegularExpression(QRegularExpression::wildcardToRegularExpression(one),
                                            QRegularExpression::CaseInsensitiveOption);
    }
}

bool FilePattern::matches(const QString &name) const
{
    if (m_all)
        return true;
    for (const QRegularExpression &expression : m_expressions)
        if (expression.match(name).hasMatch())
            return true;
    return false;
}

namespace {

enum class EntryType { Other, File, Folder };

EntryType typeOf(const QByteArray &folder, const dirent *entry)
{
    // The kind stored in the directory entry spares a stat call for plain files and folders.
    if (entry->d_type == DT_DIR)
        return EntryType::Folder;
    if (entry->d_type == DT_REG)
        return EntryType::File;
    // Links and file systems that do not tell: ask for the target's kind.
    struct stat info;
    const QByteArray full = folder + '/' + entry->d_name;
    // A link whose target is gone counts as a file and so still shows; any other entry that cannot
    // be examined becomes Other and is left out of listings.
    if (::stat(full.constData(), &info) != 0)
        return entry->d_type == DT_LNK ? EntryType::File : EntryType::Other;
    if (S_ISDIR(info.st_mode))
        return EntryType::Folder;
    return S_ISREG(info.st_mode) || entry->d_type == DT_LNK ? EntryType::File : EntryType::Other;
}

// This also drops "." and "..", without which a folder would list itself and its parent, and an
// empty folder would seem to have content.
bool hidden(const char *name) { return name[0] == '.'; }

void sortByName(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case fall back to the exact comparison, "README" before
        // "readme", so the order does not depend on how the directory returns them.
        return c != 0 ? c < 0 : a < b;
    });
}

// Stops at the first entry that counts: a visible sub-folder, whatever it holds, or with files set
// a visible file that the pattern accepts. A folder that cannot be opened reports the same as an
// empty one.
bool hasContent(const QByteArray &folder, const FilePattern &pattern, bool files)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    bool found = false;
    while (!found) {
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        if (hidden(entry->d_name))
            continue;
        const EntryType type = typeOf(folder, entry);
        found = type == EntryType::Folder
             || (files && type == EntryType::File && pattern.matches(QFile::decodeName(entry->d_name)));
    }
    ::closedir(dir);
    return found;
}

} // namespace

FolderListing ListFolder(const QString &folder, const FilePattern &pattern, bool wantFiles, bool probe,
                         bool probeFiles)
{
    FolderListing listing;
    QByteArray encoded = QFile::encodeName(folder);
    // "/srv//" becomes "/srv"; the size test keeps "/" itself from being emptied.
    while (encoded.size() > 1 && encoded.endsWith('/'))
        encoded.chop(1);
    DIR *dir = ::opendir(encoded.isEmpty() ? "/" : encoded.constData());
    if (!dir)
        return listing;
    // Set as soon as the folder opens, so that a caller can tell an empty folder from one that
    // cannot be read.
    listing.ok = true;
    while (const dirent *entry = ::readdir(dir)) {
        if (hidden(entry->d_name))
            continue;
        const EntryType type = typeOf(encoded, entry);
        if (type == EntryType::Folder) {
            listing.folders << QFile::decodeName(entry->d_name);
        } else if (type == EntryType::File && wantFiles) {
            QString name = QFile::decodeName(entry->d_name);
            if (pattern.matches(name))
                listing.files << std::move(name);
        }
    }
    ::closedir(dir);
    sortByName(listing.files);
    sortByName(listing.folders);
    // Entry i of hasContent belongs to entry i of folders, so probing must come after the sort. It
    // opens each sub-folder once more, which callers can avoid by leaving probe off.
    if (probe) {
        listing.hasContent.reserve(listing.folders.size());
        // With the root emptied, the joined path is "/usr" and not "//usr".
        const QByteArray base = encoded == "/" ? QByteArray() : encoded;
        for (const QString &name : listing.folders)
            listing.hasContent << hasContent(base + '/' + QFile::encodeName(name), pattern, probeFiles);
    }
    return listing;
}

// ---- volumes ----

int ShiftState(Qt::KeyboardModifiers modifiers)
{
    // The values add up: Shift with Alt gives 1 + 4 = 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
         | (modifiers & Qt::AltModifier ? 4 : 0);
}

QString WithTrailingSlash(const QString &path)
{
    // "/home" gives "/home/", while "/" first becomes "//" and is cut back to "/"; an empty path
    // also gives "/". Doubled slashes inside the path stay.
    QString result = path + u'/';
    while (result.endsWith(QLatin1String("//")))
        result.chop(1);
    return result;
}

// The file system type decides first; device and mount point matter only for the local types. The
// image returned is one of the built-in image keys.
VolumeKind VolumeKindOf(const QByteArray &fileSystemType, const QByteArray &device, const QString &mountPoint)
{
    static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs",
                                              "9p", "afs", "ceph", "glusterfs", "davfs", "fuse.davfs2"};
    static const QList<QByteArray> optical = {"iso9660", "udf"};
    static const QList<QByteArray> memory = {"tmpfs", "ramfs"};
    static const QList<QByteArray> local = {"ext2", "ext3", "ext4", "xfs", "btrfs", "vfat", "exfat", "ntfs",
                                            "ntfs3", "fuseblk", "f2fs", "jfs", "reiserfs", "zfs", "overlay"};
    if (network.contains(fileSystemType))
        return {QStringLiteral("network"), QStringLiteral("Network Disc")};
    if (optical.contains(fileSystemType))
        return {QStringLiteral("cd"), QStringLiteral("Compact Disc")};
    if (memory.contains(fileSystemType))
        return {QStringLiteral("fixed"), QStringLiteral("RAM Disc")};
    if (local.contains(fileSystemType)) {
        // Sticks and cards: the kernel marks their disc removable; desktops
        // mount them under /media or /run/media.
        bool removable = mountPoint.startsWith(QLatin1String("/media/"))
                      || mountPoint.startsWith(QLatin1String("/run/media/"));
        if (!removable && device.startsWith("/dev/")) {
            QByteArray disc = device.mid(5);
            // Cuts the partition number: "/dev/sdb1" becomes "sdb" and leads to
            // "/sys/block/sdb/removable". Names starting with nvme or mmcblk have digits in the
            // disc's own name and are left whole.
            while (!disc.isEmpty() && QChar::fromLatin1(disc.back()).isDigit() && !disc.startsWith("nvme")
                   && !disc.startsWith("mmcblk"))
                disc.chop(1);
            QFile flag(QStringLiteral("/sys/block/%1/removable").arg(QString::fromLatin1(disc)));
            // A flag that cannot be opened counts as not removable; trimming takes off the newline
            // after the digit.
            removable = flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
        }
        if (removable)
            return {QStringLiteral("floppy"), QStringLiteral("Removable Disc")};
        return {QStringLiteral("fixed"), QStringLiteral("Hard Disc")};
    }
    // A kind this list does not know: a generic disc.
    return {QStringLiteral("fixed"), QStringLiteral("Disc")};
}

QVector<Volume> ListVolumes()
{
    QList<QStorageInfo> volumes;
    bool haveRoot = false;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        // A mount point can also be a single file, as with bind mounts, and a file cannot serve as
        // a folder to open.
        if (!storage.isValid() || !QFileInfo(storage.rootPath()).isDir())
            continue;
        haveRoot = haveRoot || storage.rootPath() == QLatin1String("/");
        volumes << storage;
    }
    // Adds "/" when Qt's list lacks it or the test above dropped it.
    if (!haveRoot)
        volumes << QStorageInfo::root();
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo &a, const QStorageInfo &b) {
        return a.rootPath() < b.rootPath(); // "/" sorts first
    });
    QVector<Volume> result;
    QStringList seen;
    for (const QStorageInfo &storage : volumes) {
        const QString mount = storage.rootPath();
        if (seen.contains(mount))
            continue; // a folder mounted over twice shows once
        seen << mount;
        const VolumeKind kind = VolumeKindOf(storage.fileSystemType(), storage.device(), mount);
        const QString name = storage.name().isEmpty() ? kind.description : storage.name();
        // A fixed ext4 volume without a label, mounted on /srv, gets the path "/srv/" and the text
        // "Hard Disc (/srv)".
        result.push_back({WithTrailingSlash(mount), name + QStringLiteral(" (") + mount + u')', kind.image});
    }
    return result;
}

} // namespace pellor::explorer
