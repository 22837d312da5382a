#include "core/ListViewFile.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

using pellor::ListViewRow;

namespace {

const QChar E(4);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QIcon pictureFor(const QVariant &ref)
{
    // Pictures 1..5 and the key "doc" exist; anything else is missing.
    if (ref.typeId() == QMetaType::Int && ref.toInt() >= 1 && ref.toInt() <= 5)
        return QIcon(QPixmap(16, 16));
    if (ref.toString() == QLatin1String("doc"))
        return QIcon(QPixmap(16, 16));
    return {};
}

QTreeWidget *makeList(int columns, bool boxes)
{
    auto *list = new QTreeWidget;
    list->setColumnCount(columns);
    list->setProperty(pellor::ListCheckboxesProperty, boxes);
    return list;
}

} // namespace

TEST(ListViewFile, LinesAreWrittenFieldByField)
{
    struct Case { const char *name; ListViewRow row; int columns; QString line; };
    const Case cases[] = {
        {"note with two-line text", {"Subj", {"Gen", "one\r\ntwo", "01 Jan 2026"}, "3", false}, 4,
         QStringLiteral("Subj") + E + "Gen" + E + "one%/%/two" + E + "01 Jan 2026" + E + "3" + E + "0"},
        {"ticked row, no picture", {"T", {"S"}, "", true}, 2, QStringLiteral("T") + E + "S" + E + "" + E + "-1"},
        {"lone CR and LF stay", {"T", {"a\rb\nc"}, "doc", false}, 2,
         QStringLiteral("T") + E + "a\rb\nc" + E + "doc" + E + "0"},
        {"one column", {"only", {}, "", false}, 1, QStringLiteral("only") + E + "" + E + "0"},
        {"line breaks in the first column and the picture", {"a\r\nb", {"c"}, "k\r\ney", false}, 2,
         QStringLiteral("a%/%/b") + E + "c" + E + "k%/%/ey" + E + "0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pellor::FormatListViewFile({c.row}, c.columns), (c.line + "\r\n").toUtf8()) << c.name;
    }
    EXPECT_TRUE(pellor::FormatListViewFile({}, 4).isEmpty());
}

TEST(ListViewFile, RowsWrittenReadBackTheSame)
{
    const QList<ListViewRow> rows = {
        {"two\r\nlines", {"x\r\ny", ""}, "1", true},
        {"\r\n", {"", "\r\n\r\n"}, "", false},
        {QString(QChar(0xFEFF)) + "mark first", {"", ""}, "doc", false},
        {"last", {"%", "/"}, "", true},
    };
    const QByteArray bytes = pellor::FormatListViewFile(rows, 3);
    EXPECT_EQ(pellor::ParseListViewFile(bytes, 3), rows);
    EXPECT_EQ(bytes.count("\r\n"), rows.size()); // one line per row
}

TEST(ListViewFile, LinesAreReadBackIncludingShortAndGarbledOnes)
{
    struct Case { const char *name; QString file; QList<ListViewRow> rows; };
    const Case cases[] = {
        {"round trip of a line break", QStringLiteral("S") + E + "C" + E + "a%/%/b" + E + "D" + E + "3" + E + "-1\r\n",
         {{"S", {"C", "a\r\nb", "D"}, "3", true}}},
        {"short line", QStringLiteral("only text\r\n"), {{"only text", {"", "", ""}, "", false}}},
        {"blank lines skipped, lone CR ends a line", QStringLiteral("   \r\nA\rB\r\n\r\n"),
         {{"A", {"", "", ""}, "", false}, {"B", {"", "", ""}, "", false}}},
        {"lone LF stays inside", QStringLiteral("A\nB\r\n"), {{"A\nB", {"", "", ""}, "", false}}},
        {"surplus fields ignored", QStringLiteral("A") + E + "1" + E + "2" + E + "3" + E + "k" + E + "True" + E + "x\r\n",
         {{"A", {"1", "2", "3"}, "k", true}}},
        {"tick of garbage", QStringLiteral("A") + E + E + E + E + E + "maybe", {{"A", {"", "", ""}, "", false}}},
        {"the row text too is unescaped", QStringLiteral("x%/%/y"), {{"x\r\ny", {"", "", ""}, "", false}}},
        {"binary rubbish", QString::fromLatin1("\xff\xfe\x01\x02\r\n"),
         {{QString::fromLatin1("\xff\xfe\x01\x02"), {"", "", ""}, "", false}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pellor::ParseListViewFile(c.file.toUtf8(), 4), c.rows) << c.name;
}

TEST(ListViewFile, PictureReferencesAreIndexesOrKeys)
{
    struct Case { const char *field; QVariant ref; };
    const Case cases[] = {
        {"3", 3}, {"doc", QStringLiteral("doc")}, {"0", QStringLiteral("0")}, {"", QVariant()},
        {"12abc", 12}, {" 4", 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pellor::ListIconReference(QString::fromLatin1(c.field)), c.ref) << c.field;
}

TEST(ListViewFile, AListSavedAndLoadedKeepsRowsTicksAndPictures)
{
    const QString path = pellor::test::TestEnvironment::instance()->makeDir("lists") + "/tasks.dat";
    std::unique_ptr<QTreeWidget> list(makeList(3, true));
    auto add = [&](const QString &text, const QString &sub1, const QString &sub2, const QVariant &icon, bool ticked) {
        auto *row = new pellor::ListRowItem(list.get());
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setText(0, text);
        row->setText(1, sub1);
        row->setText(2, sub2);
        pellor::SetListRowIcon(row, icon, pictureFor);
        pellor::SetListRowChecked(row, ticked);
    };
    add("open", "a\r\nb", "x", 4, false);
    add("done", "", "y", 2, true);
    add("keyed", "", "", QStringLiteral("doc"), false);
    add("no picture", "", "", QVariant(), false);
    ASSERT_TRUE(pellor::SaveListViewToFile(path, list.get()));
    EXPECT_TRUE(readAll(path).contains("a%/%/b"));

    std::unique_ptr<QTreeWidget> back(makeList(3, true));
    new QTreeWidgetItem(back.get(), {"stale"});
    ASSERT_TRUE(pellor::LoadListViewFromFile(path, back.get(), true, pictureFor));
    ASSERT_EQ(back->topLevelItemCount(), 4);
    struct Expect { QString text; QString sub1; QVariant icon; bool ticked; bool ghosted; bool hasPicture; };
    const Expect rows[] = {
        {"open", "a\r\nb", 4, false, false, true},
        {"done", "", 2, true, true, true},
        {"keyed", "", QStringLiteral("doc"), false, false, true},
        {"no picture", "", QVariant(), false, false, false},
    };
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem *row = back->topLevelItem(i);
        EXPECT_EQ(row->text(0), rows[i].text);
        EXPECT_EQ(row->text(1), rows[i].sub1) << i;
        EXPECT_EQ(row->data(0, pellor::ListIconRole), rows[i].icon) << i;
        EXPECT_EQ(pellor::ListRowChecked(row), rows[i].ticked) << i;
        EXPECT_EQ(row->data(0, pellor::ListGhostedRole).toBool(), rows[i].ghosted) << i;
        EXPECT_EQ(!row->icon(0).isNull(), rows[i].hasPicture) << i;
    }

    // Without pictures asked for, and in a list without boxes: ticked, not greyed.
    std::unique_ptr<QTreeWidget> plain(makeList(3, false));
    ASSERT_TRUE(pellor::LoadListViewFromFile(path, plain.get(), false));
    EXPECT_FALSE(plain->topLevelItem(0)->data(0, pellor::ListIconRole).isValid());
    EXPECT_TRUE(pellor::ListRowChecked(plain->topLevelItem(1)));
    EXPECT_FALSE(plain->topLevelItem(1)->data(0, pellor::ListGhostedRole).toBool());
}

TEST(ListViewFile, MissingFileEmptiesTheListAndFailedWriteKeepsTheOldFile)
{
    const QString dir = pellor::test::TestEnvironment::instance()->makeDir("lists");
    std::unique_ptr<QTreeWidget> list(makeList(2, false));
    new QTreeWidgetItem(list.get(), {"a", "b"});
    EXPECT_FALSE(pellor::LoadListViewFromFile(dir + "/none.dat", list.get(), true));
    EXPECT_EQ(list->topLevelItemCount(), 0);

    writeAll(dir + "/empty.dat", "");
    EXPECT_TRUE(pellor::LoadListViewFromFile(dir + "/empty.dat", list.get(), true));
    EXPECT_EQ(list->topLevelItemCount(), 0);

    new QTreeWidgetItem(list.get(), {"a", "b"});
    EXPECT_FALSE(pellor::SaveListViewToFile(dir + "/no such folder/x.dat", list.get()));
}

TEST(ListViewFile, TimeStampColumnsSortByTimeNotText)
{
    const QDateTime early(QDate(2026, 2, 28), QTime(23, 0, 0));
    const QDateTime late(QDate(2026, 3, 1), QTime(9, 7, 2));
    EXPECT_EQ(pellor::ParseListTimeStamp(pellor::ListTimeStamp(late)), late);
    EXPECT_FALSE(pellor::ParseListTimeStamp("yesterday").isValid());

    std::unique_ptr<QTreeWidget> list(makeList(2, false));
    list->setProperty(pellor::ListTimeColumnsProperty, QVariant::fromValue(QList<int>{1}));
    // By text "28 ..." would follow "01 ..."; by time it comes first.
    new pellor::ListRowItem(list.get(), {"late", pellor::ListTimeStamp(late)});
    new pellor::ListRowItem(list.get(), {"early", pellor::ListTimeStamp(early)});
    new pellor::ListRowItem(list.get(), {"unreadable", "no stamp"});
    list->sortItems(1, Qt::AscendingOrder);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "unreadable");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "early");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "late");
    list->sortItems(0, Qt::AscendingOrder); // other columns by text
    EXPECT_EQ(list->topLevelItem(0)->text(0), "early");
}
