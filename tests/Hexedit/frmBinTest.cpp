// The binary editor's window as a user drives it.
#include "tests/Hexedit/BinFixture.h"

#include "tests/commands/PdfText.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>
#include <QStatusBar>

#include <cerrno>
#include <cstring>

using namespace veltobin;
using namespace veltobin::test;
using namespace pellor::platform;

// ---- open ----

TEST_F(BinTest, OpeningShowsTheFileInEditModeWithItsStatus)
{
    const QString path = file("one byte.bin", QByteArray("\x7F", 1));
    EXPECT_EQ(win->windowTitle(), "Velto Binary Editor 1.0");
    EXPECT_FALSE(win->cmdSave->isEnabled());
    start(path);

    EXPECT_EQ(win->windowTitle(), "one byte.bin - Velto Binary Editor");
    EXPECT_EQ(win->panelText(1), path);
    EXPECT_EQ(win->panelText(4), "Filesize : 1 Bytes ");
    EXPECT_EQ(win->panelText(5), "Edit Mode");
    EXPECT_EQ(win->panelText(2), "Hex : 127");
    EXPECT_EQ(win->panelText(3), "Bin : 01111111");
    EXPECT_EQ(QApplication::focusWidget(), win->txbEdit);
    EXPECT_EQ(win->txbEdit->text(), "7F");
    EXPECT_TRUE(win->cmdSave->isEnabled());
    EXPECT_TRUE(win->mnuEdit->isEnabled());
    EXPECT_TRUE(prompts->asked.isEmpty());
}

// A name with a right-to-left override or a control character is shown with
// them written out: "evil\u202Etxt.exe" would otherwise read "evilexe.txt".
TEST_F(BinTest, ANamesDirectionMarksAndControlsAreShownNotObeyed)
{
    const QString path = file(QString("evil") + QChar(0x202E) + "txt.exe\r", counting(4));
    start(path);
    EXPECT_EQ(win->windowTitle(), "evil\\u202Etxt.exe\\u000D - Velto Binary Editor");
    EXPECT_TRUE(win->panelText(1).endsWith("/evil\\u202Etxt.exe\\u000D"));
}

TEST_F(BinTest, AnEmptyFileIsRefusedAndTheFileShownStays)
{
    const QString first = file("first.bin", counting(20));
    start(first);
    key(Qt::Key_Right, Qt::NoModifier, 3);
    type("AB");
    key(Qt::Key_Right);
    ASSERT_TRUE(win->Modified);

    // Opened from the dialog: the save question comes first, answered No.
    prompts->answer(vbNo);
    prompts->answerFiles({file("empty.bin", QByteArray())});
    trigger("&File", "&Open File");

    EXPECT_EQ(lastMessage(), "Empty file. Unable to load symbols");
    EXPECT_EQ(prompts->askedOf("messageBox").last().style, vbInformation);
    EXPECT_EQ(prompts->askedOf("messageBox").last().title, "Velto Binary Editor 1.1");
    EXPECT_EQ(win->panelText(1), first);
    EXPECT_EQ(win->panelText(4), "Filesize : 20 Bytes ");
    EXPECT_EQ(win->fileData().at(4), 0xAB);
    EXPECT_TRUE(win->Modified);
}

TEST_F(BinTest, AFileThatCannotBeReadLeavesAnEmptyWindowAndSaysWhy)
{
    start(file("a.bin", counting(20)));
    start(dir + "/missing.bin");
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].title, "Error");
    EXPECT_EQ(prompts->askedOf("messageBox")[0].style, vbCritical);
    EXPECT_EQ(win->panelText(1), "");
    EXPECT_EQ(win->panelText(4), "Filesize : ");
    EXPECT_FALSE(win->cmdSave->isEnabled());
    key(Qt::Key_Down); // nothing to move
    EXPECT_EQ(win->page().pageStart, 0);
}

TEST_F(BinTest, WhatIsNotAFileIsRefusedUnreadAndTheFileShownStays)
{
    pellor::test::NamedPipe pipe(dir + "/pipe.bin");
    ASSERT_TRUE(pipe.made());
    const QString first = file("first.bin", counting(20));
    start(first);
    const QString folder = dir + "/folder.bin";
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case
    {
        QString path;
        const char *what;
        bool fromDialog;
    };
    const Case cases[] = {{pipe.path(), "a named pipe", false},
                          {pipe.path(), "a named pipe", true},
                          {"/dev/null", "a device", true},
                          {folder, "a folder", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.fromDialog ? " from the dialog" : " from the command line"));
        prompts->asked.clear();
        if (c.fromDialog) {
            prompts->answerFiles({c.path});
            trigger("&File", "&Open File");
        } else {
            start(c.path);
        }
        ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
        EXPECT_EQ(lastMessage(), "Unable to open " + c.path + ". It is " + c.what + ", not a file.");
        EXPECT_EQ(win->panelText(1), first);
        EXPECT_EQ(win->panelText(4), "Filesize : 20 Bytes ");
    }
    EXPECT_FALSE(pipe.wasOpenedForReading());
}

TEST_F(BinTest, OpeningOverChangesAsksAndCancelKeepsEverything)
{
    const QString path = file("a.bin", counting(40));
    start(path);
    type("FF");
    key(Qt::Key_Right);
    prompts->answer(vbCancel);
    trigger("&File", "&Open File");
    EXPECT_EQ(lastMessage(), "Byte(s) changed; Would you like to save your changes?");
    EXPECT_TRUE(prompts->askedOf("openFileNames").isEmpty());
    EXPECT_TRUE(win->Modified);
    EXPECT_EQ(win->fileData().at(1), 0xFF);
    EXPECT_EQ(win->panelText(1), path);
}

// ---- the page ----

TEST_F(BinTest, ShortFilesFillOnlyTheirRowsAndA513ByteFileHasASecondPage)
{
    start(file("twenty.bin", counting(20)));
    EXPECT_EQ(win->page().pageEnd, 20);
    const int cw = win->HexCellWidth;
    EXPECT_TRUE(inked(cell(win->picHexDisp, cw, 1, 3)));   // byte 20
    EXPECT_FALSE(inked(cell(win->picHexDisp, cw, 1, 4)));  // past the file: white
    EXPECT_FALSE(inked(cell(win->picHexDisp, cw, 2, 0)));
    EXPECT_TRUE(inked(cell(win->picChrDisp, win->ChrCellWidth, 1, 3)));
    EXPECT_FALSE(inked(cell(win->picChrDisp, win->ChrCellWidth, 1, 4)));
    key(Qt::Key_PageDown);
    EXPECT_EQ(win->page().pageStart, 1);

    start(file("big.bin", counting(513)));
    EXPECT_EQ(win->page().pageEnd, 512);
    key(Qt::Key_PageDown);
    EXPECT_EQ(win->page().pageStart, 513);
    EXPECT_EQ(win->page().pageEnd, 513);
    // The box could not stay in its cell: it stands on the one byte.
    EXPECT_EQ(win->page().current(), 513);
    EXPECT_EQ(win->txbEdit->text(), "00");
    EXPECT_FALSE(inked(cell(win->picHexDisp, cw, 0, 1)));
    EXPECT_FALSE(inked(cell(win->picHexDisp, cw, 1, 0)));
}

// ---- editing ----

TEST_F(BinTest, TypedDigitsReachTheByteWhenTheBoxLeavesIt)
{
    QByteArray bytes = counting(64);
    bytes[9] = 0x41;
    start(file("a.bin", bytes));
    key(Qt::Key_Right, Qt::NoModifier, 9);
    ASSERT_EQ(win->txbEdit->text(), "41");
    type("4A");
    EXPECT_EQ(win->panelText(2), "Hex : 74");
    EXPECT_FALSE(win->Modified);
    key(Qt::Key_Right);

    EXPECT_EQ(win->fileData().at(10), 0x4A);
    EXPECT_EQ(win->fileData().at(11), 10);
    EXPECT_TRUE(win->Modified);
    EXPECT_EQ(win->page().current(), 11);
    EXPECT_EQ(win->txbEdit->text(), "0A");

    // Leaving a cell without typing changes nothing.
    key(Qt::Key_Down);
    key(Qt::Key_Left);
    EXPECT_EQ(win->fileData().editCount(), 1);
}

TEST_F(BinTest, OverwriteReplacesTheDigitAtTheCaretAndOtherKeysAreDropped)
{
    start(file("a.bin", QByteArray(32, 0x41)));
    win->txbEdit->setCursorPosition(2);
    type("7");
    EXPECT_EQ(win->txbEdit->text(), "47");
    win->txbEdit->setCursorPosition(0);
    type("7");
    EXPECT_EQ(win->txbEdit->text(), "77");
    type("zq!");
    EXPECT_EQ(win->txbEdit->text(), "77");
    win->txbEdit->setCursorPosition(0);
    type("c");
    EXPECT_EQ(win->txbEdit->text(), "C7");

    // With overwrite off a full box takes nothing more.
    win->PopUpOverWrite->trigger();
    EXPECT_FALSE(win->imgOverWriteOn->isVisible());
    EXPECT_TRUE(win->imgOverwriteOff->isVisible());
    type("1");
    EXPECT_EQ(win->txbEdit->text(), "C7");
}

TEST_F(BinTest, OneDigitIsDroppedByTheDownKeyButStoredByTheDownButton)
{
    start(file("a.bin", QByteArray(64, 0x41)));
    win->txbEdit->setCursorPosition(2); // a click at the box's end
    key(Qt::Key_Backspace, Qt::NoModifier, 2);
    type("A");
    key(Qt::Key_Down);
    EXPECT_EQ(win->fileData().at(1), 0x41);
    EXPECT_FALSE(win->Modified);
    EXPECT_EQ(win->page().current(), 17);

    win->txbEdit->setCursorPosition(2);
    key(Qt::Key_Backspace, Qt::NoModifier, 2);
    type("A");
    QTest::mouseClick(win->cmdDn, Qt::LeftButton);
    EXPECT_EQ(win->fileData().at(17), 0x0A);
    EXPECT_TRUE(win->Modified);
    EXPECT_EQ(win->page().current(), 33);
}

TEST_F(BinTest, AClickMovesTheBoxAndStoresThePendingDigits)
{
    start(file("a.bin", counting(300)));
    type("EE");
    const int cw = win->HexCellWidth, rh = win->HexRowHeight;
    QTest::mouseClick(win->picHexDisp, Qt::LeftButton, {}, QPoint(7 * cw + 2, 12 * rh + 2)); // byte 200
    EXPECT_EQ(win->fileData().at(1), 0xEE);
    EXPECT_EQ(win->fileData().at(200), 199);
    EXPECT_EQ(win->page().current(), 200);
    EXPECT_EQ(win->txbEdit->text(), "C7");
    // Past the file's last byte a click is ignored.
    QTest::mouseClick(win->picHexDisp, Qt::LeftButton, {}, QPoint(13 * cw + 2, 18 * rh + 2)); // byte 302
    EXPECT_EQ(win->page().current(), 200);
}

TEST_F(BinTest, MovementAtTheEndOfA1000ByteFile)
{
    start(file("k.bin", counting(1000)));
    key(Qt::Key_Down, Qt::NoModifier, 31);
    ASSERT_EQ(win->page().current(), 497);
    key(Qt::Key_Down); // last row: the page scrolls under the box
    EXPECT_EQ(win->page().pageStart, 17);
    EXPECT_EQ(win->page().pageEnd, 528);
    EXPECT_EQ(win->page().current(), 513);

    key(Qt::Key_End);
    EXPECT_EQ(win->page().pageStart, 513);
    key(Qt::Key_End);
    EXPECT_EQ(win->page().current(), 1000);
    key(Qt::Key_Up);
    key(Qt::Key_Left, Qt::NoModifier, 3); // byte 981: 19 bytes left, one row below
    key(Qt::Key_Down);
    EXPECT_EQ(win->page().current(), 997);
    key(Qt::Key_Down); // fewer than 16 left: scroll one row, box on the last byte
    EXPECT_EQ(win->page().pageStart, 529);
    EXPECT_EQ(win->page().current(), 1000);
    EXPECT_EQ(win->txbEdit->text(), hexText(static_cast<unsigned char>(999 & 0xFF)));
    key(Qt::Key_Right); // nothing past the last byte
    key(Qt::Key_Down);
    EXPECT_EQ(win->page().current(), 1000);

    key(Qt::Key_Home);
    EXPECT_EQ(win->page().pageStart, 1);
    EXPECT_EQ(win->page().current(), 1);
    key(Qt::Key_Left);
    EXPECT_EQ(win->page().current(), 1);
}

TEST_F(BinTest, MenuItemsAndButtonsMoveLikeTheirKeys)
{
    start(file("k.bin", counting(2000)));
    trigger("&Edit", "&One Page Down");
    EXPECT_EQ(win->page().pageStart, 513);
    QTest::mouseClick(win->cmdPgDn, Qt::LeftButton);
    EXPECT_EQ(win->page().pageStart, 1025);
    trigger("&Edit", "&Goto File End");
    EXPECT_EQ(win->page().pageStart, 1537);
    QTest::mouseClick(win->cmdFirst, Qt::LeftButton);
    EXPECT_EQ(win->page().pageStart, 1);
    trigger("&Edit", "&One Position Down");
    QTest::mouseClick(win->cmdRight, Qt::LeftButton);
    EXPECT_EQ(win->page().current(), 18);
    // Shift with Page Down: the page's last byte.
    key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(win->page().current(), 512);
}

// ---- search and go-to ----

TEST_F(BinTest, HexSearchFindsEveryHitInTurnThenSaysItReachedTheEnd)
{
    QByteArray bytes = counting(2000);
    bytes.replace(0, 2, "MZ");
    bytes.replace(1500, 2, "MZ");
    start(file("p.exe", bytes));
    QTest::mouseClick(win->OptSearch[0], Qt::LeftButton);
    EXPECT_FALSE(win->ckbCaseSensitive->isChecked());
    win->txbSearch->setFocus();
    type("4d5a");
    EXPECT_EQ(win->txbSearch->text(), "4D5A");

    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, 1);
    EXPECT_EQ(win->page().pageStart, 1);
    const QImage chr = cell(win->picChrDisp, win->ChrCellWidth, 0, 1);
    EXPECT_TRUE(holds(chr, QColor(0, 255, 255)));
    EXPECT_TRUE(prompts->asked.isEmpty());

    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, 1501);
    EXPECT_EQ(win->page().pageStart, 1025);

    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), "4D5A\n\nSearched till the end of the file.");
    EXPECT_EQ(prompts->askedOf("messageBox").last().style, vbOKOnly);
    EXPECT_EQ(win->LastFoundPos, 0);
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, 1);
}

TEST_F(BinTest, HexSearchTextsThatAreNotWholeBytesAreRefused)
{
    start(file("p.bin", QByteArray(100, 0)));
    win->txbSearch->setText("4d 5a");
    QTest::mouseClick(win->OptSearch[0], Qt::LeftButton);
    EXPECT_EQ(win->txbSearch->text(), "4D5A");
    EXPECT_FALSE(win->ckbCaseSensitive->isChecked());
    QTest::mouseClick(win->OptSearch[1], Qt::LeftButton);
    EXPECT_TRUE(win->ckbCaseSensitive->isChecked());
    QTest::mouseClick(win->OptSearch[0], Qt::LeftButton);
    for (const char *text : {"4D5", "4G", "4d 5a"}) {
        win->txbSearch->setText(QString::fromLatin1(text)); // as pasted
        QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
        EXPECT_EQ(lastMessage(), "Incorrect hex value entered. Kindly enter a valid hex value") << text;
        EXPECT_EQ(win->LastFoundPos, 0) << text;
    }
    win->txbSearch->clear();
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), "Kindly enter the search text, and then try the search again.");
    EXPECT_EQ(QApplication::focusWidget(), win->txbSearch);
}

TEST_F(BinTest, TextSearchWithoutCaseAndAcrossAPageEnd)
{
    QByteArray bytes(1200, '.');
    bytes.replace(0, 3, "abc");
    bytes.replace(510, 4, "ABCD"); // positions 511..514
    start(file("t.bin", bytes));
    win->txbSearch->setText("abc");
    win->ckbCaseSensitive->setChecked(false);

    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(win->page().pageStart, 1);
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton); // goes on past a hit at the first byte
    EXPECT_EQ(win->page().pageStart, 1);
    const int cw = win->ChrCellWidth;
    EXPECT_TRUE(holds(cell(win->picChrDisp, cw, 31, 14), QColor(0, 255, 255)));
    EXPECT_TRUE(holds(cell(win->picChrDisp, cw, 31, 15), QColor(0, 255, 255)));
    EXPECT_FALSE(holds(cell(win->picChrDisp, cw, 31, 13), QColor(0, 255, 255)));

    win->ckbCaseSensitive->setChecked(true);
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), "abc\n\nSearched till the end of the file.");
    EXPECT_EQ(prompts->askedOf("messageBox").last().style, vbInformation);
    QTest::mouseClick(win->cmdSearchFromStart, Qt::LeftButton);
    EXPECT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_TRUE(holds(cell(win->picChrDisp, cw, 0, 0), QColor(0, 255, 255)));
}

TEST_F(BinTest, ALoadStartsTheSearchesAgain)
{
    QByteArray bytes(100, 0);
    bytes[10] = 0x11;
    bytes[50] = 0x11;
    start(file("a.bin", bytes));
    QTest::mouseClick(win->OptSearch[0], Qt::LeftButton);
    win->txbSearch->setText("11");
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, 51);
    start(file("b.bin", bytes));
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, 11);
}

TEST_F(BinTest, GoToShowsThePageOfTheByteAndRefusesPositionsPastTheEnd)
{
    start(file("g.bin", counting(1500)));
    win->txbGoTo->setFocus();
    type("1x5a00");
    EXPECT_EQ(win->txbGoTo->text(), "1500");
    QTest::mouseClick(win->cmdGoTo, Qt::LeftButton);
    EXPECT_EQ(win->page().pageStart, 1025);
    EXPECT_TRUE(holds(cell(win->picHexDisp, win->HexCellWidth, 29, 11), QColor(255, 255, 0)));
    EXPECT_TRUE(holds(cell(win->picHexDisp, win->HexCellWidth, 29, 11), QColor(0, 0, 255)));
    EXPECT_TRUE(prompts->asked.isEmpty());

    for (const char *past : {"1501", "99999999999999999999999"}) {
        win->txbGoTo->setText(QString::fromLatin1(past));
        QTest::mouseClick(win->cmdGoTo, Qt::LeftButton);
        EXPECT_EQ(lastMessage(), "Entry exceeds file size. Kindly provide a valid entry");
        EXPECT_EQ(prompts->askedOf("messageBox").last().style, vbCritical);
        EXPECT_EQ(win->page().pageStart, 1025);
    }
    win->txbGoTo->setText("0");
    QTest::mouseClick(win->cmdGoTo, Qt::LeftButton);
    EXPECT_EQ(win->page().pageStart, 1);
    win->txbGoTo->clear();
    QTest::mouseClick(win->cmdGoTo, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), "No byte position entered yet. Kindly enter the byte position");
}

TEST_F(BinTest, DigitsPendingWhenASearchMovesThePageStayWithTheirByte)
{
    start(file("g.bin", QByteArray(1500, 0)));
    type("77");
    win->txbGoTo->setText("1200");
    QTest::mouseClick(win->cmdGoTo, Qt::LeftButton);
    EXPECT_EQ(win->fileData().at(1), 0x77);
    EXPECT_EQ(win->fileData().at(1025), 0);
}

// ---- save and close ----

TEST_F(BinTest, SavingOverALongerFileWritesExactlyTheFile)
{
    const QString path = file("s.bin", counting(300));
    const QString longer = file("longer.bin", QByteArray(5000, 'x'));
    start(path);
    type("AA");
    key(Qt::Key_Right);
    prompts->answerSaveName(longer);
    trigger("&File", "&Save File");

    QByteArray expected = counting(300);
    expected[0] = char(0xAA);
    EXPECT_EQ(readBytes(longer), expected);
    EXPECT_EQ(readBytes(path), counting(300));
    EXPECT_FALSE(win->Modified);
    EXPECT_EQ(win->panelText(1), "  " + longer);
    EXPECT_EQ(win->windowTitle(), "s.bin - Velto Binary Editor");
    const auto asked = prompts->askedOf("saveFileName");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].file.fileName, path);
    EXPECT_TRUE(asked[0].file.overwritePrompt);

    // The next save proposes the new name.
    trigger("&File", "&Save File");
    EXPECT_EQ(prompts->askedOf("saveFileName").last().file.fileName, longer);
}

TEST_F(BinTest, AFailedSaveKeepsTheOldFileAndTheChanges)
{
    const QString path = file("s.bin", counting(40));
    start(path);
    type("AA");
    key(Qt::Key_Right);
    prompts->answerSaveName(dir + "/no such folder/s.bin");
    trigger("&File", "&Save File");
    EXPECT_EQ(prompts->askedOf("messageBox").last().title, "Error");
    EXPECT_TRUE(win->Modified);
    EXPECT_TRUE(win->SavePending);
    EXPECT_EQ(win->panelText(1), path);
}

TEST_F(BinTest, ASparseFileOnAFullDiskSavesOrSaysWhyButNeverEndsTheProgram)
{
    // Reading a hole of a mapped sparse file on a full memory disk is a
    // fault the kernel cannot serve: the save must report, not crash.
    pellor::test::SmallDisk disk(QStringLiteral("sparse"), 1024);
    PELLOR_REQUIRE_SMALL_DISK(disk);
    const qint64 size = qint64(32) << 20;
    const QString sparse = disk.sparseFile("sparse.bin", size, 0, "head");
    ASSERT_FALSE(sparse.isEmpty());
    start(sparse);
    type("AA");
    key(Qt::Key_Right);
    disk.fill();

    prompts->answerSaveName(disk.path() + "/copy.bin");
    trigger("&File", "&Save File");
    EXPECT_TRUE(lastMessage().startsWith("Unable to save the file. ")) << lastMessage().toStdString();
    EXPECT_TRUE(win->Modified);
    EXPECT_TRUE(win->SavePending);
    EXPECT_FALSE(QFile::exists(disk.path() + "/copy.bin"));

    // Somewhere with room the same buffer saves whole, the edit in it.
    prompts->answerSaveName(dir + "/copy.bin");
    trigger("&File", "&Save File");
    EXPECT_FALSE(win->Modified);
    QFile copy(dir + "/copy.bin");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.size(), size);
    EXPECT_EQ(copy.read(8), QByteArray("\xAA" "ead\0\0\0\0", 8));
    copy.seek(size - 4);
    EXPECT_EQ(copy.read(4), QByteArray(4, '\0'));
}

TEST_F(BinTest, BytesCutOffByAnotherProgramShowAsUnreadableAndStopTheSearch)
{
    const QString path = file("cut.bin", counting(3000));
    start(path);
    type("AB"); // byte 1 changed before the cut
    key(Qt::Key_Right);
    ASSERT_TRUE(win->Modified);
    QFile other(path);
    ASSERT_TRUE(other.resize(700));

    // Page 2 holds 513..1024: up to 700 as the file has them, the rest lost.
    key(Qt::Key_PageDown);
    ASSERT_EQ(win->page().pageStart, 513);
    EXPECT_TRUE(lastMessage().startsWith("Part of the file cannot be read: Another program has cut this file short"))
        << lastMessage().toStdString();
    const int told = prompts->askedOf("messageBox").size();
    const int cw = win->HexCellWidth;
    const QImage zero = cell(win->picHexDisp, cw, 0, 0); // byte 513 is 00 and still in the file
    const QImage lostHex = cell(win->picHexDisp, cw, 12, 0); // byte 705
    EXPECT_TRUE(inked(lostHex));
    EXPECT_NE(lostHex, zero);
    EXPECT_EQ(cell(win->picHexDisp, cw, 20, 5), lostHex);
    EXPECT_EQ(cell(win->picChrDisp, win->ChrCellWidth, 20, 5), cell(win->picChrDisp, win->ChrCellWidth, 12, 0));
    EXPECT_NE(cell(win->picChrDisp, win->ChrCellWidth, 12, 0), cell(win->picChrDisp, win->ChrCellWidth, 0, 0));

    // The box on a lost byte has no value to show; a value typed there is kept.
    QTest::mouseClick(win->picHexDisp, Qt::LeftButton, {}, QPoint(cw * 3 + 2, win->HexRowHeight * 20 + 2));
    EXPECT_EQ(win->page().current(), 513 + 20 * 16 + 3);
    EXPECT_EQ(win->txbEdit->text(), "");
    EXPECT_EQ(win->panelText(2), "Hex : ");
    type("00");
    key(Qt::Key_Right);
    EXPECT_EQ(win->fileData().at(513 + 20 * 16 + 3), 0);
    EXPECT_EQ(win->fileData().editCount(), 2);

    // Further pages of lost bytes say nothing more.
    key(Qt::Key_PageDown);
    EXPECT_EQ(win->page().pageStart, 1025);
    EXPECT_EQ(prompts->askedOf("messageBox").size(), told);

    // A search finds what is left before the cut, then stops at it and says so.
    QTest::mouseClick(win->OptSearch[0], Qt::LeftButton);
    win->txbSearch->setText("FF00");
    QTest::mouseClick(win->cmdSearchFromStart, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, 256);
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, 512);
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), "The search stopped at byte 701, which cannot be read: "
                             "Another program has cut this file short since it was opened.");
    EXPECT_EQ(win->LastFoundPos, 512);
    QTest::mouseClick(win->OptSearch[1], Qt::LeftButton);
    win->txbSearch->setText("nothing like it");
    QTest::mouseClick(win->cmdSearchFromStart, Qt::LeftButton);
    EXPECT_TRUE(lastMessage().startsWith("The search stopped at byte 701")) << lastMessage().toStdString();

    // Nothing is saved from a file no longer whole, and the changes stay.
    prompts->answerSaveName(dir + "/copy.bin");
    trigger("&File", "&Save File");
    EXPECT_TRUE(lastMessage().startsWith("Unable to save the file. Another program has cut this file short"));
    EXPECT_TRUE(win->Modified);
    EXPECT_EQ(win->fileData().at(1), 0xAB);
    EXPECT_FALSE(QFile::exists(dir + "/copy.bin"));
}

TEST_F(BinTest, APageAFailingDiskCannotReadShowsAsUnreadableAndNothingIsLost)
{
    constexpr qint64 size = 256 * 1024, bad = 128 * 1024; // one page at 128 KiB fails
    pellor::test::FailingDisk disk(QStringLiteral("failing"), size, bad, 4096);
    PELLOR_REQUIRE_FAILING_DISK(disk);
    start(disk.file());
    ASSERT_EQ(win->panelText(1), disk.file());
    type("AB");
    key(Qt::Key_Right);
    ASSERT_TRUE(win->Modified);
    const QString ioError = QString::fromLocal8Bit(std::strerror(EIO));

    // The page before the bad one shows as the disk has it.
    win->txbGoTo->setText(QString::number(bad));
    QTest::mouseClick(win->cmdGoTo, Qt::LeftButton);
    ASSERT_EQ(win->page().pageStart, bad - 511);
    EXPECT_EQ(win->txbEdit->text(), "01"); // the box keeps its cell: byte 2 of the page
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
    const int cw = win->HexCellWidth;
    const QImage readable = cell(win->picHexDisp, cw, 5, 5);

    key(Qt::Key_PageDown);
    ASSERT_EQ(win->page().pageStart, bad + 1);
    EXPECT_EQ(lastMessage(), "Part of the file cannot be read: " + ioError
                                 + "\n\nThose bytes show as ?? and the file cannot be saved. Your changes are kept.");
    EXPECT_EQ(prompts->askedOf("messageBox").last().title, frmBin::kTitle);
    EXPECT_TRUE(inked(cell(win->picHexDisp, cw, 5, 5)));
    EXPECT_NE(cell(win->picHexDisp, cw, 5, 5), readable);
    EXPECT_EQ(cell(win->picHexDisp, cw, 5, 5), cell(win->picHexDisp, cw, 31, 15));
    EXPECT_EQ(win->txbEdit->text(), "");

    // Past the bad page the disk reads again, with nothing more said.
    const int told = prompts->askedOf("messageBox").size();
    key(Qt::Key_PageDown, Qt::NoModifier, 8);
    EXPECT_EQ(win->page().pageStart, bad + 4096 + 1);
    EXPECT_EQ(win->txbEdit->text(), "01");
    EXPECT_EQ(prompts->askedOf("messageBox").size(), told);

    // The search goes as far as the disk reads, edits included, and says
    // where it stopped.
    win->txbGoTo->setText(QString::number(bad - 1));
    QTest::mouseClick(win->cmdGoTo, Qt::LeftButton);
    QTest::mouseClick(win->picHexDisp, Qt::LeftButton, {}, QPoint(cw * 14 + 2, win->HexRowHeight * 31 + 2));
    ASSERT_EQ(win->page().current(), bad - 1);
    type("EE");
    key(Qt::Key_Right);
    type("EE");
    key(Qt::Key_Left);
    QTest::mouseClick(win->OptSearch[0], Qt::LeftButton);
    win->txbSearch->setText("EEEE");
    QTest::mouseClick(win->cmdSearchFromStart, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, bad - 1);
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), "The search stopped at byte " + QString::number(bad + 1) + ", which cannot be read: " + ioError);
    EXPECT_EQ(win->LastFoundPos, bad - 1);

    // The save fails, keeping the old file and the changes.
    prompts->answerSaveName(dir + "/copy.bin");
    trigger("&File", "&Save File");
    EXPECT_EQ(lastMessage(), "Unable to save the file. " + ioError);
    EXPECT_TRUE(win->Modified);
    EXPECT_TRUE(win->SavePending);
    EXPECT_FALSE(QFile::exists(dir + "/copy.bin"));
    EXPECT_EQ(win->fileData().at(1), 0xAB);
}

TEST_F(BinTest, HolesOfASparseFileOnAFullDiskShowAndSearchAsZeros)
{
    pellor::test::SmallDisk disk(QStringLiteral("holes"), 1024);
    PELLOR_REQUIRE_SMALL_DISK(disk);
    const qint64 size = qint64(32) << 20;
    const QString sparse = disk.sparseFile("sparse.bin", size, size - 4, QByteArray::fromHex("CAFEBABE"));
    ASSERT_FALSE(sparse.isEmpty());
    start(sparse);
    disk.fill();

    win->txbGoTo->setText(QString::number(size / 2));
    QTest::mouseClick(win->cmdGoTo, Qt::LeftButton);
    EXPECT_EQ(win->page().pageStart, pageHolding(size / 2));
    EXPECT_EQ(win->txbEdit->text(), "00");
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());

    QTest::mouseClick(win->OptSearch[0], Qt::LeftButton);
    win->txbSearch->setText("CAFEBABE");
    QTest::mouseClick(win->cmdSearchFromStart, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, size - 3);
    EXPECT_TRUE(prompts->askedOf("messageBox").isEmpty());
}

TEST_F(BinTest, CancelAtTheCloseQuestionKeepsTheWindowAndItsChanges)
{
    start(file("c.bin", counting(40)));
    type("99");
    prompts->answer(vbCancel);
    trigger("&File", "&Exit");
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].title, "Velto Binary Editor 1.0");
    EXPECT_TRUE(lastMessage().startsWith("You have modified this file."));
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(win->Modified);
    EXPECT_EQ(win->fileData().at(1), 0x99);

    // Yes, then Cancel in the save dialog: still open.
    prompts->answer(vbYes);
    win->close();
    EXPECT_TRUE(win->isVisible());
    prompts->answer(vbNo);
    win->close();
    EXPECT_FALSE(win->isVisible());
}

TEST_F(BinTest, ASavedFileClosesWithoutAQuestion)
{
    const QString path = file("c.bin", counting(40));
    start(path);
    type("99");
    prompts->answer(vbYes);
    prompts->answerSaveName(path);
    win->close();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(readBytes(path).at(0), char(0x99));
}

// ---- printing ----

namespace {

// A user who picks "Print to file" in the print dialog.
class PrintToPdf : public ScriptedPrompts
{
public:
    explicit PrintToPdf(QString pdf) : m_pdf(std::move(pdf)) {}
    bool printSetup(QPrinter &printer, const QString &title) override
    {
        ScriptedPrompts::printSetup(printer, title);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdf);
        return true;
    }

private:
    QString m_pdf;
};

} // namespace

TEST_F(BinTest, PrintingPutsTheFileNameOverThePictureOfThePage)
{
    const QString pdf = dir + "/page.pdf";
    auto service = std::make_unique<PrintToPdf>(pdf);
    prompts = service.get();
    PromptService::install(std::move(service));

    const QString path = file("Platypus.bin", counting(700));
    prompts->answerFiles({path});
    trigger("&File", "&Open File");
    trigger("&File", "&Print Current Page");

    ASSERT_EQ(prompts->askedOf("printSetup").size(), 1);
    const QByteArray bytes = readBytes(pdf);
    EXPECT_TRUE(pellor::test::pdfText(bytes).contains("Platypus.bin"));
    // One picture, at the size of the panes.
    const QString image = QStringLiteral("/Width %1\n/Height %2")
                              .arg(win->picContainer->width())
                              .arg(win->picContainer->height());
    EXPECT_TRUE(bytes.contains("/Subtype /Image")) << bytes.left(2000).toStdString();
    EXPECT_TRUE(bytes.contains(image.toLatin1()) || bytes.contains(image.toLatin1().replace('\n', ' ')))
        << image.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), win->txbEdit);
}

TEST_F(BinTest, CancellingThePrintDialogSaysNothingAndAFailingPrinterIsReported)
{
    start(file("a.bin", counting(10)));
    prompts->answerPrint(false);
    trigger("&File", "&Print Current Page");
    EXPECT_EQ(prompts->askedOf("printSetup").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox").size(), 0);

    auto service = std::make_unique<PrintToPdf>(dir + "/no such folder/page.pdf");
    prompts = service.get();
    PromptService::install(std::move(service));
    trigger("&File", "&Print Current Page");
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].title, "Error");
}

TEST(BinStart, TheFileIsTheCommandLineWithoutItsQuotes)
{
    const struct { QStringList arguments; QString file; } cases[] = {
        {{"\"/tmp/a b.bin\""}, "/tmp/a b.bin"},
        {{"/tmp/a", "b.bin"}, "/tmp/a b.bin"},
        {{"/tmp/x.bin"}, "/tmp/x.bin"},
        {{"   "}, ""},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmBin::StartFileFromArguments(c.arguments), c.file) << c.arguments.join('|').toStdString();
}

TEST_F(BinTest, ALongSearchLetsTheWindowAnswerAndStopsOnEscOrClose)
{
    // Sparse: a gigabyte of holes with the pattern at its very end.
    const QString path = dir + "/huge.bin";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 30));
        ASSERT_TRUE(f.seek((qint64(1) << 30) - 4) && f.write(QByteArray::fromHex("CAFEBABE")) == 4);
    }
    start(path);
    QTest::mouseClick(win->OptSearch[0], Qt::LeftButton);
    win->txbSearch->setText("CAFEBABE");

    bool disabledMeanwhile = false;
    QTimer::singleShot(0, win.get(), [&] {
        disabledMeanwhile = !win->txbSearch->isEnabled();
        QTest::keyClick(win.get(), Qt::Key_Escape);
    });
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_EQ(win->LastFoundPos, 0);
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_TRUE(win->txbSearch->isEnabled());
    EXPECT_EQ(win->panelText(5), "Edit Mode");

    QTimer::singleShot(0, win.get(), [&] { win->close(); });
    QTest::mouseClick(win->cmdSearchOrFindNext, Qt::LeftButton);
    EXPECT_EQ(win->LastFoundPos, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !win->isVisible(); }, 5000));
}

TEST_F(BinTest, TheFixedWindowOffersNeitherMinimiseNorMaximise)
{
    const Qt::WindowFlags flags = win->windowFlags();
    // Without the customise hint a window manager gets the default buttons.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(win->isVisible());
}

TEST_F(BinTest, TheStatusRowIsShownWholeAndTheWindowKeepsItsSize)
{
    start(file("shown.bin", QByteArray(700, 'a')));
    EXPECT_EQ(win->panelText(1), dir + "/shown.bin");
    QStatusBar *row = win->statusBar();
    EXPECT_GE(row->height(), row->sizeHint().height());
    for (QLabel *label : row->findChildren<QLabel *>()) {
        // Every panel but the path's shows its whole text (the path is shortened
        // in its middle), and each lies inside the window.
        if (label->text() != win->panelText(1)) {
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
        }
        const QRect inWindow(label->mapTo(win.get(), QPoint(0, 0)), label->size());
        EXPECT_TRUE(win->rect().contains(inWindow)) << label->text().toStdString();
        EXPECT_GE(label->height(), label->fontMetrics().height()) << label->text().toStdString();
    }
    // One size: the window manager then offers no maximise either.
    EXPECT_EQ(win->minimumSize(), win->maximumSize());
    EXPECT_EQ(win->size(), win->minimumSize());
}
