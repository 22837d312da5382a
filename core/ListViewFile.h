#pragma once
// The list file format the assistant pane keeps its task, note and recent
// lists in, and the two functions that write a list view to such a file and
// read it back.
//
// One line per row, ended by CR LF: the row's text, then each further
// column's text, then the row's picture reference (an index as digits, a key
// as its text, "" for none), every CR LF in these written as "%/%/"; then the
// tick state ("-1" ticked, "0" not). The fields are separated by the
// character with code 4. Column headers, widths and sort order are not kept.
//
// Failure styles: SaveListViewToFile replaces the file as a whole and keeps
// the old one on any failure (false); LoadListViewFromFile empties the list
// first and gives false, list empty, when the file cannot be read. A short or
// garbled line gives a row with empty columns, no picture and no tick.

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVariant>

#include <functional>

class QTreeWidget;

namespace pellor {

// One row as the file holds it.
struct ListViewRow
{
    QString text;          // the first column
    QStringList subItems;  // columns 2 .. C, as many as the list has
    QString icon;          // the picture reference's text form
    bool checked = false;
    friend bool operator==(const ListViewRow &, const ListViewRow &) = default;
};

// The file's bytes for these rows of a list of `columns` columns.
QByteArray FormatListViewFile(const QList<ListViewRow> &rows, int columns);
// The rows of a list file for a list of `columns` columns. Lines end at CR LF
// or a lone CR (a lone LF stays in its line); lines of blanks are skipped.
QList<ListViewRow> ParseListViewFile(const QByteArray &bytes, int columns);

// The picture reference read back: an index when the field's leading number
// is not 0, else the field's text as a key; an invalid QVariant for "".
QVariant ListIconReference(const QString &field);

// Where a list row keeps what a list view's row holds beside its texts.
inline constexpr int ListIconRole = Qt::UserRole + 40;    // picture reference: int index or QString key
inline constexpr int ListCheckedRole = Qt::UserRole + 41; // tick of a row in a list without boxes
inline constexpr int ListGhostedRole = Qt::UserRole + 42; // the row's picture is drawn dimmed

// A list view shows tick boxes on its rows when its property "checkboxes"
// is true; "timeColumns" (a list of column numbers from 0) names the columns
// that hold list time stamps, which sort by time.
inline constexpr const char *ListCheckboxesProperty = "checkboxes";
inline constexpr const char *ListTimeColumnsProperty = "timeColumns";

bool ListRowChecked(const QTreeWidgetItem *row);
void SetListRowChecked(QTreeWidgetItem *row, bool checked);
// The completed look of a ticked row: button-face text, picture dimmed.
// `on` false gives black text and a plain picture.
void SetListRowGhosted(QTreeWidgetItem *row, bool on);

// The picture of a reference: index or key into the list's pictures.
using ListIconLookup = std::function<QIcon(const QVariant &reference)>;
// Sets a row's picture reference and its picture (none for an invalid reference).
void SetListRowIcon(QTreeWidgetItem *row, const QVariant &reference, const ListIconLookup &icons);

// A row of the lists: sorts the time-stamp columns by time, the others by text.
class ListRowItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

// The list time stamp: "dd MMM yyyy, hh:mm:ss AP" in the user's locale, for
// example "05 Mar 2004, 09:07:02 PM".
QString ListTimeStamp(const QDateTime &when = QDateTime::currentDateTime());
// The time a stamp names; invalid when the text is no stamp.
QDateTime ParseListTimeStamp(const QString &stamp);

// The file's bytes for every row of the list, in list order.
QByteArray ListViewFileBytes(const QTreeWidget *list);
// Writes every row of the list, in list order. False (old file kept) when
// the file cannot be written.
bool SaveListViewToFile(const QString &path, const QTreeWidget *list, QString *error = nullptr);
// Empties the list, then adds the rows. With `useIcons` each row's picture
// reference sets its picture through `icons`. A ticked row of a list with
// tick boxes comes back greyed and dimmed.
void FillListView(QTreeWidget *list, const QList<ListViewRow> &rows, bool useIcons,
                  const ListIconLookup &icons = {});
// Empties the list, then adds a row per line of the file. With `useIcons` the
// picture field sets each row's picture through `icons`. A ticked row of a
// list with tick boxes comes back greyed and dimmed.
bool LoadListViewFromFile(const QString &path, QTreeWidget *list, bool useIcons,
                          const ListIconLookup &icons = {});

} // namespace pellor
