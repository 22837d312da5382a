#pragma once
// The lookup toolbox's tag files ("*.luk"): a header that names a tab and
// says for which languages it shows, display settings for the entry list,
// and the entries themselves (one-line texts, "/b" text blocks and "/s"
// scripts, a body running to "/end" or the end of the file).
//
// Three readers read the same file, each from its first line and each for
// its own purpose: the header reader (ReadLookupHeader), the entry reader
// (ReadLookupEntries) and the block reader (ReadLookupBlocks). None of them
// knows widgets; the toolbox applies what they deliver. A file that cannot
// be opened makes each return false and deliver nothing.

#include <QList>
#include <QString>
#include <QStringList>

namespace pellor::languages {

// GetCommand: for every "/p" line whose key equals one of `names` (any case)
// the value goes to the element of `results` with the same index, so the
// last such line wins. Results of keys the file does not give are left as
// they were. Property lines inside bodies count too: this reader does not
// know bodies.
bool GetCommand(const QString &file, const QStringList &names, QStringList &results);

struct LookupHeader
{
    QString name;
    QString lang;
    QString desc;
    QString pref;
};
// The four header values; each empty when the file does not give it.
bool ReadLookupHeader(const QString &file, LookupHeader &header);

// Whether a tab whose "lang" value is this shows for the lookup language:
// the whole value "all", or one of its ";"-separated parts (any case). The
// part that matched is left in *matchedPart.
bool LookupLangMatches(const QString &lang, const QString &language, QString *matchedPart = nullptr);

enum class LookupEntryKind { Text, Block, Script };

struct LookupEntry
{
    QString display; // what the list shows (text or title, then two blanks)
    QString payload; // what a click inserts, or the script it runs
    LookupEntryKind kind = LookupEntryKind::Text;
    QString iconKey; // file name of the latest "icon" before it; "" none
    bool bold = false;
};

// One step of the entry reader, in file order.
struct LookupItem
{
    enum Type {
        Setting,  // a display setting for the whole list: key (lower case), value
        Icon,     // register picture `value` under the key `key` (unless one is there)
        Entry,    // an entry of the list
    };
    Type type = Entry;
    QString key;
    QString value;
    LookupEntry entry;
};

// The entry reader. Icons named without a folder are looked for in
// `imagesFolder`.
bool ReadLookupEntries(const QString &file, const QString &imagesFolder, QList<LookupItem> &items);

struct LookupBlock
{
    QString caption;
    QString text;
};
// The block reader: the file's "/b" blocks, for the Insert menu.
bool ReadLookupBlocks(const QString &file, QList<LookupBlock> &blocks);

// The number a display value starts with, after leading blanks; 0 when it
// starts with none ("true" counts 0).
double LookupNumber(const QString &value);

// The picture an "icon" value names: quotes removed; without a folder part
// the file of that name in imagesFolder, else the path as written.
QString LookupIconPath(const QString &value, const QString &imagesFolder);

} // namespace pellor::languages
