// The diary control: one note file per day in the data root's "Diarydata",
// driven by typing into the notes box and picking days on the calendar.

#include "Diary.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/ModalWait.h"
#include "tests/support/SmallDisk.h"

namespace {

using qvdiary::Diary;

QString noteFile(const QDate &day)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pellor/Diarydata/")
           + Diary::GetDateFile(day);
}

QByteArray fileBytes(const QDate &day)
{
    QFile file(noteFile(day));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

class DiaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No day of the tests has a file yet, and no folder exists.
        QDir(QFileInfo(noteFile(first)).absolutePath()).removeRecursively();
        diary = std::make_unique<Diary>();
        diary->show();
        diary->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(diary.get()));
    }
    void pick(const QDate &day) { diary->Cal->setSelectedDate(day); }
    void type(const QString &text)
    {
        diary->txtMain->setFocus();
        diary->txtMain->moveCursor(QTextCursor::End);
        for (QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(diary->txtMain, Qt::Key_Return);
            else
                QTest::keyClicks(diary->txtMain, QString(c));
        }
    }

    const QDate first{2005, 2, 1};
    const QDate second{2005, 2, 2};
    std::unique_ptr<Diary> diary;
};

TEST(DiaryFileName, DayMonthYearWithLeadingZeros)
{
    const struct { QDate day; const char *name; } cases[] = {
        {{2005, 2, 1}, "01_02_2005.dat"}, {{2004, 3, 8}, "08_03_2004.dat"}, {{1999, 12, 31}, "31_12_1999.dat"}};
    for (const auto &c : cases)
        EXPECT_EQ(Diary::GetDateFile(c.day), QString::fromLatin1(c.name));
}

// The calendar is made when the control is first shown: before that the box
// holds today's notes; after it the calendar is on screen left of the notes.
TEST(DiaryFirstShow, TheCalendarComesOnScreenBesideTheNotes)
{
    Diary diary;
    const QDate today = QDate::currentDate();
    EXPECT_EQ(diary.NotesDate, today);
    EXPECT_EQ(diary.lblDiary->text(), QStringLiteral(" Date: ") + QLocale().toString(today, QStringLiteral("dd MMM yyyy")));
    diary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&diary));
    ASSERT_NE(diary.Cal, nullptr);
    EXPECT_TRUE(diary.Cal->isVisible());
    EXPECT_EQ(diary.Cal->selectedDate(), today);
    EXPECT_GT(diary.txtMain->x(), diary.Cal->geometry().right());
    EXPECT_GT(diary.lblDiary->x(), diary.Cal->geometry().right());
    EXPECT_GT(diary.txtMain->width(), 0);
}

// The notes are in a handwriting face where the desktop has it, else in the
// general face: never a script look-alike too thin to read.
TEST_F(DiaryTest, TheNotesAreInAFaceThatCanBeRead)
{
    const bool handwriting = QFontDatabase::families().contains(QStringLiteral("Comic Sans MS"));
    const QString expected = handwriting ? QStringLiteral("Comic Sans MS") : QFontInfo(QApplication::font()).family();
    EXPECT_EQ(QFontInfo(diary->txtMain->font()).family().toStdString(), expected.toStdString());
    EXPECT_EQ(diary->txtMain->font().pointSize(), 9);
}

// The calendar shows six weeks whatever the month: in a low pane its last
// week stays inside the calendar's view, and a high pane keeps the face.
TEST_F(DiaryTest, TheCalendarsLastWeekIsShownWholeInALowPane)
{
    auto *days = diary->Cal->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    const int ownPoints = diary->font().pointSize();
    for (int height : {400, 200, 150, 130, 400}) {
        diary->resize(700, height);
        QCoreApplication::processEvents();
        const int last = days->model()->rowCount() - 1;
        const int bottom = days->rowViewportPosition(last) + days->rowHeight(last);
        EXPECT_LE(bottom, days->viewport()->height()) << height;
        EXPECT_LE(days->viewport()->mapTo(diary->Cal, QPoint(0, bottom)).y(), diary->Cal->height()) << height;
        EXPECT_LE(diary->Cal->geometry().bottom(), diary->rect().bottom()) << height;
        if (height == 400) {
            EXPECT_EQ(diary->Cal->font().pointSize(), ownPoints);
        }
    }
}

TEST_F(DiaryTest, AManyLineNoteSurvivesEveryChangeOfDay)
{
    pick(first);
    EXPECT_EQ(diary->lblDiary->text(), QStringLiteral(" Date: ") + QLocale().toString(first, QStringLiteral("dd MMM yyyy")));
    type(QStringLiteral("Buy milk\nCall Ann\n  indented"));
    pick(second);
    // Saved under the day it was typed on, never under the day picked.
    EXPECT_EQ(fileBytes(first), QByteArray("Buy milk\r\nCall Ann\r\n  indented\r\n"));
    EXPECT_EQ(fileBytes(second), QByteArray("<no file>"));
    EXPECT_EQ(diary->txtMain->toPlainText(), QString());
    EXPECT_EQ(diary->lblDiary->text(), QStringLiteral(" Date: ") + QLocale().toString(second, QStringLiteral("dd MMM yyyy")));
    for (int round = 0; round < 3; ++round) {
        pick(first);
        EXPECT_EQ(diary->txtMain->toPlainText(), QStringLiteral("Buy milk\nCall Ann\n  indented")) << round;
        pick(second);
    }
    EXPECT_EQ(fileBytes(first), QByteArray("Buy milk\r\nCall Ann\r\n  indented\r\n"));
}

TEST_F(DiaryTest, OnlyABlankDayKeepsNoFile)
{
    const struct { const char *name; const char *typed; QByteArray file; } cases[] = {
        {"spaces only", "   ", "<no file>"},
        {"line breaks only", "\n\n", "\r\n\r\n\r\n"},
        {"a word", "x", "x\r\n"},
    };
    for (const auto &c : cases) {
        pick(first);
        diary->txtMain->clear();
        type(QString::fromLatin1(c.typed));
        pick(second);
        EXPECT_EQ(fileBytes(first), c.file) << c.name;
    }
    // Emptying a day that has a note removes its file: the old text stays gone.
    pick(first);
    diary->txtMain->selectAll();
    QTest::keyClick(diary->txtMain, Qt::Key_Delete);
    pick(second);
    EXPECT_EQ(fileBytes(first), QByteArray("<no file>"));
    pick(first);
    EXPECT_EQ(diary->txtMain->toPlainText(), QString());
}

TEST_F(DiaryTest, ANoteInTheOlderCodePageIsRead)
{
    QDir().mkpath(QFileInfo(noteFile(second)).absolutePath());
    QFile old(noteFile(second));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("Caf\xe9 \x80 5\r\n");
    old.close();
    pick(second);
    EXPECT_EQ(diary->txtMain->toPlainText(), QStringLiteral("Caf\u00e9 \u20ac 5"));
}

TEST_F(DiaryTest, TheNoteIsSavedWhenTheBoxLosesTheFocusAndWhenTheControlGoes)
{
    pick(first);
    type(QStringLiteral("focus"));
    diary->Cal->setFocus();
    EXPECT_EQ(fileBytes(first), QByteArray("focus\r\n"));
    type(QStringLiteral(" and close"));
    diary.reset();
    EXPECT_EQ(fileBytes(first), QByteArray("focus and close\r\n"));
}

TEST_F(DiaryTest, TextTypedOnAFullDiskStaysAndIsSaidOnceUntilItCanBeSaved)
{
    pellor::test::SmallDisk disk(QStringLiteral("diary-disk"), 64);
    PELLOR_REQUIRE_SMALL_DISK(disk);
    // The notes folder is on the small disk.
    const QString folder = QFileInfo(noteFile(first)).absolutePath();
    QDir(folder).removeRecursively();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ASSERT_TRUE(QFile::link(disk.path(), folder));
    disk.fill();

    pick(first);
    type(QStringLiteral("typed on a full disk"));
    QStringList said;
    pellor::test::whenModalShows<QMessageBox>([&said](QMessageBox *box) {
        said << box->text();
        box->accept();
    });
    pick(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 3000));
    EXPECT_TRUE(said[0].contains(QLocale().toString(first, QStringLiteral("dd MMM yyyy")))) << said[0].toStdString();
    EXPECT_EQ(diary->Cal->selectedDate(), first);
    EXPECT_EQ(diary->NotesDate, first);
    EXPECT_EQ(diary->txtMain->toPlainText(), QStringLiteral("typed on a full disk"));

    // Further saves (a day picked again, the box losing the focus) fail
    // quietly: the user has been told.
    pellor::test::whenModalShows<QMessageBox>([&said](QMessageBox *box) {
        said << box->text();
        box->accept();
    });
    pick(second);
    diary->Cal->setFocus();
    QTest::qWait(100);
    EXPECT_EQ(said.size(), 1);
    EXPECT_EQ(diary->txtMain->toPlainText(), QStringLiteral("typed on a full disk"));

    // With room again the next change of day saves it under its own day.
    disk.free();
    pick(second);
    EXPECT_EQ(diary->NotesDate, second);
    EXPECT_EQ(fileBytes(first), QByteArray("typed on a full disk\r\n"));
    diary.reset();
    QFile::remove(folder);
}

} // namespace
