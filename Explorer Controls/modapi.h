#pragma once
// What the three explorer controls share: icon keys, the picture store each
// control keeps, the icon source, file patterns, the folder lister and the
// computer's volumes.
//
// Paths here use "/"; folder paths handed out end with "/". "ROOT" stands
// for the whole computer (every mounted volume).

#include <QHash>
#include <QIcon>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace pellor::explorer {

// The path that stands for the whole computer.
inline const QString kRootPath = QStringLiteral("ROOT");

// The last piece of `text` split at `delimiter`; "Base" when it is empty.
QString GetLastPartOrBase(const QString &text, const QString &delimiter);

// The icon key of a file name or path: the text after its last "."; the
// file's own name for programs, icon, cursor and font files (their pictures
// differ from file to file); "Base" for a name without a dot or ending in
// one. `keepDotless` keeps a text without any dot as its own key (the system
// icon list's rule).
QString GetIconKey(const QString &nameOrPath, bool keepDotless = false);

// Where a control gets file pictures from. The program asks the desktop
// theme and the MIME database; tests install a plain one.
class IconProvider
{
public:
    virtual ~IconProvider();
    // The small picture of the file's type; a null icon when the file cannot
    // be described (it does not exist).
    virtual QIcon fileIcon(const QString &path) = 0;
    // The picture of a built-in key ("computer", "fixed", "closefolder" ...).
    virtual QIcon builtIn(const QString &key) = 0;

    static IconProvider &instance();
    // Installs a provider; nullptr returns to the desktop's.
    static void install(std::unique_ptr<IconProvider> provider);
};

// Plain generated pictures, the same on every machine (headless tests).
class PlainIconProvider : public IconProvider
{
public:
    QIcon fileIcon(const QString &path) override;
    QIcon builtIn(const QString &key) override;
    int fileIconCalls = 0;
};

// A control's pictures by key (its "iml16"). Pictures are added, never
// replaced nor removed; an add under a key already present is refused.
class ImageList
{
public:
    // The eight built-in pictures, and "Base" too when `withBase`.
    explicit ImageList(bool withBase);
    static const QStringList &builtInKeys(); // the eight, in index order

    bool contains(const QString &key) const { return m_index.contains(key); }
    QIcon icon(const QString &key) const;
    bool add(const QString &key, const QIcon &icon);
    int count() const { return m_icons.size(); }
    // 1-based position of a key; 0 when absent.
    int index(const QString &key) const { return m_index.value(key, -1) + 1; }
    QStringList keys() const { return m_keys; }

private:
    QHash<QString, int> m_index;
    QStringList m_keys;
    QVector<QIcon> m_icons;
};

// Stores the file's picture under `key` unless the key is already there.
// Asks the icon source only for a key not yet stored. Always 0.
int StoreIcon(ImageList &images, const QString &file, const QString &key);

// One or more wildcard patterns ("*", "?") separated by ";". Matching ignores
// letter case; "*.*" matches every name, with or without a dot.
class FilePattern
{
public:
    explicit FilePattern(const QString &patterns = QStringLiteral("*.*"));
    bool matches(const QString &name) const;

private:
    bool m_all = false;
    QVector<QRegularExpression> m_expressions;
};

// One reading of a folder: its files matching the pattern and its
// sub-folders, each in name order, hidden entries left out.
struct FolderListing
{
    bool ok = false;          // the folder could be opened
    QStringList files;        // names
    QStringList folders;      // names
    QVector<bool> hasContent; // per folder, when probed: a sub-folder or (with files) a matching file
};

// Reads `folder`. With `probe`, every sub-folder is read too: with
// `probeFiles` it counts as having content when it holds a sub-folder or a
// matching file, otherwise only a sub-folder. Safe to run off the GUI thread.
FolderListing ListFolder(const QString &folder, const FilePattern &pattern, bool wantFiles, bool probe = false,
                         bool probeFiles = false);

// A mounted volume, as the tree and the list show it.
struct Volume
{
    QString key;   // the mount point, ending in "/"
    QString label; // "name (mount point)"
    QString image; // "fixed", "network", "cd" or "floppy"
};

// "/" first, then every other mounted folder volume in mount-point order.
// The name is the volume's own name or the description of its kind.
QVector<Volume> ListVolumes();

// The kind of volume a file system type names: its image key and description.
struct VolumeKind
{
    QString image;
    QString description;
};
VolumeKind VolumeKindOf(const QByteArray &fileSystemType, const QByteArray &device, const QString &mountPoint);

// The shift state of a key or mouse event as hosts get it: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState(Qt::KeyboardModifiers modifiers);

// "Folder/" with exactly one trailing "/" ("/" stays "/").
QString WithTrailingSlash(const QString &path);

} // namespace pellor::explorer
