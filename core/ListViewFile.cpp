/*
 * Turns list rows into file bytes and back, with ListViewRow as the form between widget and file.
 * Saving runs from ListViewFileBytes through FormatListViewFile to the file writer; loading runs
 * from ParseListViewFile to FillListView. Both directions find the picture and tick fields by
 * counting columns, so a file must be read with the column count it was written with. On a row,
 * the picture reference, the undimmed picture and the dimmed flag live in item data roles, which
 * the setters keep in step with what is shown.
 */
#include "core/ListViewFile.h"

#include "core/LabelControl.h"
#include "core/modFile.h"
#include "platform/savefile/SaveFile.h"

#include <QFile>
#include <QLocale>
#include <QTreeWidget>

namespace pellor {

namespace {

constexpr QChar kSeparator = QChar(4);
const QString kEscapedLineBreak = QStringLiteral("%/%/");
// Must stay distinct from the roles 40 to 42 above Qt::UserRole in the header, which sit on the
// same column 0.
constexpr int kPlainIconRole = Qt::UserRole + 43; // the picture before dimming

// The leading number of a field, as the classic Val reads it: blanks
// skipped, an optional sign, digits; 0 when there is none.
long long leadingNumber(const QString &field)
{
    const QString t = field.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    long long value = 0;
    bool any = false;
    // The bound is tested before each digit, so value is below 2^40 when multiplied by ten and
    // cannot overflow; further digits are ignored. "12abc" gives 12, "abc" gives 0.
    for (; i < t.size() && t[i].isDigit() && value < (1LL << 40); ++i) {
        value = value * 10 + t[i].digitValue();
        any = true;
    }
    if (!any)
        return 0;
    return negative ? -value : value;
}

// Ticked for "-1" (or any other non-zero number) and the word True.
bool tickField(const QString &field)
{
    const QString t = field.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return leadingNumber(t) != 0;
}

bool hasCheckboxes(const QTreeWidget *list) { return list && list->property(ListCheckboxesProperty).toBool(); }

const QString kStampFormat = QStringLiteral("dd MMM yyyy, hh:mm:ss AP");

} // namespace

QByteArray FormatListViewFile(const QList<ListViewRow> &rows, int columns)
{
    // Every text field is escaped: a line break left in the first column or
    // the picture field would end the line there and split the row in two.
    const auto escaped = [](QString field) { return field.replace(QStringLiteral("\r\n"), kEscapedLineBreak); };
    QString out;
    for (const ListViewRow &row : rows) {
        QString line = escaped(row.text);
        // With columns 3 a line holds five fields: text, two sub-items, picture, tick. A missing
        // sub-item is written as an empty field, which keeps the later fields in place; sub-items
        // beyond the column count are not written.
        for (int i = 1; i < columns; ++i)
            line += kSeparator + escaped(row.subItems.value(i - 1));
        line += kSeparator + escaped(row.icon) + kSeparator + (row.checked ? QStringLiteral("-1") : QStringLiteral("0"));
        out += line + QStringLiteral("\r\n");
    }
    // The reader drops the byte-order marks at the start of the file; a
    // first row whose text begins with that character gets marks in front
    // for the reader to drop.
    QByteArray bytes = out.toUtf8();
    // Each pass decodes the bytes as the reader will and adds one more mark until the text comes
    // back whole. The limit of four ends the loop even if that never happens.
    for (int marks = 0; out.startsWith(QChar(0xFEFF)) && DecodeText(bytes) != out && marks < 4; ++marks)
        bytes.prepend("\xef\xbb\xbf");
    return bytes;
}

QList<ListViewRow> ParseListViewFile(const QByteArray &bytes, int columns)
{
    const QString text = DecodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR LF pair is taken as one line end, so the LF does not start the next line.
        if (text[i] != u'\r')
            continue;
        lines << text.mid(start, i - start);
        if (i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last line that has no line end; after a closing CR LF start equals the size and no
    // empty line is added.
    if (start < text.size())
        lines << text.mid(start);

    QList<ListViewRow> rows;
    for (QString line : std::as_const(lines)) {
        // A row whose texts are all empty survives this test, because its line still holds the
        // separators and the tick digit.
        if (line.trimmed().isEmpty())
            continue;
        // Line breaks are restored only after the text has been cut into lines; done earlier, they
        // would split the row.
        line.replace(kEscapedLineBreak, QStringLiteral("\r\n"));
        const QStringList fields = line.split(kSeparator);
        ListViewRow row;
        row.text = fields.value(0);
        for (int i = 1; i < columns; ++i)
            row.subItems << fields.value(i);
        row.icon = fields.value(columns);
        // For columns 2 the picture is field 2 and the tick field 3, so at least four fields are
        // needed before the tick is read.
        row.checked = fields.size() > columns + 1 && tickField(fields.at(columns + 1));
        rows << row;
    }
    return rows;
}

QVariant ListIconReference(const QString &field)
{
    if (field.isEmpty())
        return {};
    // "3" gives the index 3, while "0" and "report" stay text keys. A key that starts with a
    // non-zero number, such as "3days", is read as the index 3.
    const long long n = leadingNumber(field);
    if (n != 0)
        return int(n);
    return field;
}

bool ListRowChecked(const QTreeWidgetItem *row)
{
    // The list's property decides where the tick is kept, here and in SetListRowChecked. It must
    // be set before rows are filled, since changing it later does not move ticks already stored.
    if (hasCheckboxes(row->treeWidget()))
        return row->checkState(0) == Qt::Checked;
    return row->data(0, ListCheckedRole).toBool();
}

void SetListRowChecked(QTreeWidgetItem *row, bool checked)
{
    if (hasCheckboxes(row->treeWidget()))
        row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    else
        row->setData(0, ListCheckedRole, checked);
}

void SetListRowGhosted(QTreeWidgetItem *row, bool on)
{
    const QTreeWidget *list = row->treeWidget();
    const QPalette palette = list ? list->palette() : QPalette();
    const QColor text = on ? colorFromWindows(vbButtonFace, palette) : QColor(Qt::black);
    for (int c = 0; c < qMax(1, row->columnCount()); ++c)
        row->setForeground(c, text);
    // Stored before the early return below, so a row without a picture remembers that it is dimmed
    // and SetListRowIcon can dim a picture set later.
    row->setData(0, ListGhostedRole, on);
    const QIcon plain = row->data(0, kPlainIconRole).value<QIcon>();
    if (plain.isNull())
        return;
    if (!on) {
        row->setIcon(0, plain);
        return;
    }
    // A dimmed picture: the icon's disabled rendering at the list's size.
    const QSize size = list ? list->iconSize().expandedTo(QSize(16, 16)) : QSize(16, 16);
    // Drawn from the kept plain picture, not the one on show, so repeated calls do not dim it
    // further and turning it off restores the original.
    row->setIcon(0, QIcon(plain.pixmap(size, QIcon::Disabled)));
}

void SetListRowIcon(QTreeWidgetItem *row, const QVariant &reference, const ListIconLookup &icons)
{
    row->setData(0, ListIconRole, reference);
    const QIcon icon = reference.isValid() && icons ? icons(reference) : QIcon();
    // The plain picture has to be stored before SetListRowGhosted runs, which reads it from this
    // role.
    row->setData(0, kPlainIconRole, icon);
    row->setIcon(0, icon);
    if (row->data(0, ListGhostedRole).toBool())
        SetListRowGhosted(row, true);
}

bool ListRowItem::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *list = treeWidget();
    const int column = list ? list->sortColumn() : 0;
    // As text "05 Mar 2004" sorts before "12 Jan 2004"; as time January comes first. Equal stamps,
    // and two unreadable ones, fall through to the text comparison.
    if (list && list->property(ListTimeColumnsProperty).value<QList<int>>().contains(column)) {
        const QDateTime mine = ParseListTimeStamp(text(column));
        const QDateTime theirs = ParseListTimeStamp(other.text(column));
        // A stamp that cannot be read sorts before every readable one.
        if (mine.isValid() != theirs.isValid())
            return !mine.isValid();
        if (mine.isValid() && mine != theirs)
            return mine < theirs;
    }
    return text(column) < other.text(column);
}

QString ListTimeStamp(const QDateTime &when) { return QLocale().toString(when, kStampFormat); }

QDateTime ParseListTimeStamp(const QString &stamp)
{
    QDateTime when = QLocale().toDateTime(stamp, kStampFormat);
    if (!when.isValid())
        when = QLocale::c().toDateTime(stamp, kStampFormat); // a list written in another locale
    return when;
}

QByteArray ListViewFileBytes(const QTreeWidget *list)
{
    if (!list)
        return QByteArray();
    const int columns = list->columnCount();
    QList<ListViewRow> rows;
    // Walks top-level items only; child items are not written.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        ListViewRow row;
        row.text = item->text(0);
        for (int c = 1; c < columns; ++c)
            row.subItems << item->text(c);
        const QVariant icon = item->data(0, ListIconRole);
        row.icon = icon.isValid() ? icon.toString() : QString();
        row.checked = ListRowChecked(item);
        rows << row;
    }
    return FormatListViewFile(rows, columns);
}

bool SaveListViewToFile(const QString &path, const QTreeWidget *list, QString *error)
{
    // Without this return a null list would yield empty bytes and replace the file with an empty
    // one.
    if (!list)
        return false;
    return platform::WriteWholeFile(path, ListViewFileBytes(list), error);
}

void FillListView(QTreeWidget *list, const QList<ListViewRow> &rows, bool useIcons, const ListIconLookup &icons)
{
    if (!list)
        return;
    list->clear();
    const int columns = list->columnCount();
    const bool boxes = hasCheckboxes(list);
    // Sorting while rows go in would move each new row; the order comes back after.
    const bool sorting = list->isSortingEnabled();
    list->setSortingEnabled(false);
    for (const ListViewRow &row : rows) {
        // The constructor appends the row to the list, which then owns it. The type matters: a
        // plain QTreeWidgetItem would sort time columns as text.
        auto *item = new ListRowItem(list);
        item->setText(0, row.text);
        for (int c = 1; c < columns; ++c)
            item->setText(c, row.subItems.value(c - 1));
        if (boxes)
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Without useIcons the reference is not kept on the row, so saving the list again writes
        // an empty picture field.
        if (useIcons)
            SetListRowIcon(item, ListIconReference(row.icon), icons);
        // Needed for unticked rows too: Qt draws a tick box only once a check state has been set.
        SetListRowChecked(item, row.checked);
        if (boxes && row.checked)
            SetListRowGhosted(item, true);
    }
    list->setSortingEnabled(sorting);
}

bool LoadListViewFromFile(const QString &path, QTreeWidget *list, bool useIcons, const ListIconLookup &icons)
{
    if (!list)
        return false;
    list->clear(); // before the file is opened: a missing file leaves the list empty
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    // The column count comes from the widget, so its columns must be set up before loading.
    FillListView(list, ParseListViewFile(bytes, list->columnCount()), useIcons, icons);
    return true;
}

} // namespace pellor
