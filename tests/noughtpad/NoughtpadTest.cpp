// The noughts-and-crosses control: the board and game flow driven by clicks
// on the control, and the computer player's choices with a seeded source.

#include "Pad.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using noughtpad::NoughtsGame;
using noughtpad::Pad;

// A repeatable random source: the same seed gives the same run of numbers, so the computer's
// choices can be checked.
class SeededRandom : public noughtpad::RandomSource
{
public:
    explicit SeededRandom(unsigned seed) : m_seed(seed), m_generator(seed) {}
    // Reseeding rewinds to the start of the same sequence instead of beginning a new one.
    void seed() override { m_generator.seed(m_seed); }
    // The generator yields 0 to 4294967295, so dividing by 2^32 gives a value from 0 up to but not
    // including 1; 2147483648 becomes 0.5.
    double next() override { return double(m_generator()) / 4294967296.0; }

private:
    unsigned m_seed;
    std::mt19937 m_generator;
};

// A board from a picture: "XO.X....O" gives square i the mark of character i.
void setBoard(NoughtsGame &game, const char *board)
{
    // Writes the squares directly, without playing any move. The picture must have at least nine
    // characters.
    for (int i = 0; i < 9; ++i)
        game.Square[size_t(i)] = board[i] == '.' ? QString() : QString(QLatin1Char(board[i]));
}

QString boardOf(const NoughtsGame &game)
{
    QString s;
    for (const QString &mark : game.Square)
        s += mark.isEmpty() ? QStringLiteral(".") : mark;
    return s;
}

// The squares the computer chooses from a position over many seeds; -1 when
// it ever marked a taken square.
std::set<int> computerChoices(const char *board, int level, bool humanIsX = true)
{
    // Collects the union over 200 fresh games, enough that a square with an equal share of the
    // choice is practically sure to turn up. The position is set after newGame, and a taken square
    // counts as overwritten only if its mark differs from the picture.
    std::set<int> chosen;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        NoughtsGame game(std::make_unique<SeededRandom>(seed));
        game.newGame(humanIsX);
        game.optionsShown = false;
        game.level = level;
        setBoard(game, board);
        game.ComputerMove();
        for (int i = 0; i < 9; ++i) {
            if (board[i] == '.' && !game.Square[size_t(i)].isEmpty())
                chosen.insert(i);
            else if (board[i] != '.' && game.Square[size_t(i)] != QString(QLatin1Char(board[i])))
                chosen.insert(-1);
        }
    }
    return chosen;
}

TEST(ComputerPlayer, ChoosesAmongTheSquaresItsLevelRanksHighest)
{
    // The same board at different levels shows what a level adds: on "XX..O....", levels 1 and 2
    // choose among 2, 6 and 8, while level 3 plays only 2, the gap in X's top row.
    const struct
    {
        const char *name;
        const char *board; // human X, computer O
        int level;
        // Compared as an exact set, so a square that is never chosen fails the case just as an
        // extra one does.
        std::set<int> expected;
    } cases[] = {
        {"level 1 answers the centre with any corner", "....X....", 1, {0, 2, 6, 8}},
        {"level 1 answers a corner with the centre or another corner", "X........", 1, {2, 4, 6, 8}},
        {"level 1 neither blocks nor completes", "XX..O....", 1, {2, 6, 8}},
        {"level 2 takes the centre", "X........", 2, {4}},
        {"level 2 does not block", "XX..O....", 2, {2, 6, 8}},
        {"level 3 blocks", "XX..O....", 3, {2}},
        {"level 2 completes its line though the human threatens", "OO.XX....", 2, {2}},
        {"999 beats 500 on a shared gap", "O.X.OX...", 3, {8}},
        {"level 4 answers opposite corners with an edge", "X...O...X", 4, {1, 3, 5, 7}},
        {"level 4 strikes out the corner between two edges", ".X..OX...", 4, {0, 2, 8}},
        {"level 5 takes a corner beside the human's edge", ".X..O...X", 5, {0, 2}},
        // Raised from 1 to 5 after the computer's first move: the taken
        // squares 0 and 2 weigh as much as the centre but are never played.
        {"a level change never overwrites a mark", "XXO......", 5, {4}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(computerChoices(c.board, c.level), c.expected) << c.name;
}

TEST(ComputerPlayer, WeighsTheSharedGapAsAWinWhicheverLineComesFirst)
{
    // Square 8 closes a line of each side: the human's column 2-5-8 (line 5)
    // with the computer's diagonal (line 6) after it, or its bottom row
    // (line 2) before it.
    for (const char *board : {"O.X.OX...", "..X..XOO."}) {
        NoughtsGame game(std::make_unique<SeededRandom>(7));
        game.newGame(true);
        game.level = 3;
        setBoard(game, board);
        game.WeighSquares();
        // The winning weight has to survive whichever line is weighed last; adding the block to it
        // or overwriting it would both fail here.
        EXPECT_EQ(game.SquareWeight[8], 999) << board;
    }
}

// Plays on a visible pad through mouse clicks and reads the results back from its labels, with
// beeps counted instead of sounded.
class PadTest : public ::testing::Test
{
protected:
    PadTest() : pad(nullptr, std::make_unique<SeededRandom>(42))
    {
        pad.beep = [this] { ++beeps; };
        pad.show();
    }
    void click(int square) { QTest::mouseClick(pad.Square[size_t(square)], Qt::LeftButton); }
    QString shownBoard() const
    {
        // Reads the labels, not the game's squares, so it tells what the player sees.
        QString s;
        for (QLabel *square : pad.Square)
            s += square->text().isEmpty() ? QStringLiteral(".") : square->text();
        return s;
    }
    std::set<int> winLines() const
    {
        std::set<int> shown;
        for (int n = 0; n < 8; ++n)
            if (pad.winLineShown(n))
                shown.insert(n);
        return shown;
    }

    Pad pad;
    int beeps = 0;
};

TEST_F(PadTest, TheLastMoveEndsTheGameAsTheBoardSays)
{
    const struct
    {
        const char *name;
        const char *before; // the human plays X and clicks square 8... or the one named
        int click;
        const char *status;
        int beeps;
        std::set<int> lines;
    } cases[] = {
        {"a double line on the ninth move", ".XXXOOXOO", 0, "Last Winner : 'X' ", 2, {0, 3}},
        {"a win on the ninth move is no draw", "OXXOOXXO.", 8, "Last Winner : 'X' ", 1, {5}},
        {"a full board without a line", "XOXXOOOX.", 8, "Okie, It is equal ;)", 1, {}},
    };
    for (const auto &c : cases) {
        QTest::mouseClick(pad.PlayAgain, Qt::LeftButton);
        // Reset after the new game has started, so that only the last move's beeps count.
        beeps = 0;
        setBoard(pad.game(), c.before);
        click(c.click);
        EXPECT_EQ(pad.Label2->text(), QString::fromLatin1(c.status)) << c.name;
        EXPECT_EQ(beeps, c.beeps) << c.name;
        EXPECT_EQ(winLines(), c.lines) << c.name;
        EXPECT_EQ(pad.PlayAgain->text(), QStringLiteral("Play Again?")) << c.name;

        // The board refuses every further click.
        const QString board = shownBoard();
        // Picks a square other than the one just played; the refusal itself adds one beep.
        click(c.click == 0 ? 1 : 0);
        EXPECT_EQ(shownBoard(), board) << c.name;
        EXPECT_EQ(beeps, c.beeps + 1) << c.name;
    }
}

TEST_F(PadTest, ATakenSquareIsRefusedWithABeepAndAFlash)
{
    click(4);
    ASSERT_EQ(pad.Square[4]->text(), QStringLiteral("X"));
    const QString board = shownBoard();
    ASSERT_EQ(board.count(QLatin1Char('O')), 1); // the computer answered
    EXPECT_FALSE(pad.HumanX->isVisible());
    click(4);
    EXPECT_EQ(shownBoard(), board);
    // Exactly one beep also means that the two ordinary moves before it were silent.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(pad.palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(PadTest, TheComputerOpensAndANewGameRestoresTheOptions)
{
    // This comes first because unticking HumanFirst brings the computer's opening move, after
    // which both options are hidden.
    QTest::mouseClick(pad.HumanX, Qt::LeftButton); // the human plays O
    QTest::mouseClick(pad.HumanFirst, Qt::LeftButton);
    EXPECT_EQ(shownBoard().count(QLatin1Char('X')), 1);
    EXPECT_FALSE(pad.HumanX->isVisible());
    EXPECT_FALSE(pad.HumanFirst->isVisible());

    // Read before the new game, which moves the colours along: square 0 takes the old colour of
    // square 1, and square 8 that of square 0.
    const QColor square0 = pad.Square[0]->palette().color(QPalette::Window);
    const QColor square1 = pad.Square[1]->palette().color(QPalette::Window);
    QTest::mouseClick(pad.PlayAgain, Qt::LeftButton);
    EXPECT_EQ(shownBoard(), QStringLiteral("........."));
    EXPECT_TRUE(pad.HumanFirst->isVisible());
    EXPECT_TRUE(pad.HumanFirst->isChecked());
    // Only HumanFirst returns to its ticked state; the choice of mark is kept, so the human still
    // plays O below.
    EXPECT_FALSE(pad.HumanX->isChecked());
    EXPECT_EQ(pad.PlayAgain->text(), QStringLiteral("New Game"));
    EXPECT_EQ(pad.Square[0]->palette().color(QPalette::Window), square1);
    EXPECT_EQ(pad.Square[8]->palette().color(QPalette::Window), square0);

    // The human's O wins read as 'O'.
    setBoard(pad.game(), "OO.XX....");
    // Completes the top row 0-1-2 before the computer can use its own gap at 5.
    click(2);
    EXPECT_EQ(pad.Label2->text(), QStringLiteral("Last Winner : 'O' "));
}

TEST_F(PadTest, TheLevelShowsItsNameInItsColour)
{
    EXPECT_EQ(pad.Level->text(), QStringLiteral("Mindless"));
    // The scroll bar's right arrow.
    QTest::mouseClick(pad.Intelligence, Qt::LeftButton, {},
                      QPoint(pad.Intelligence->width() - 3, pad.Intelligence->height() / 2));
    EXPECT_EQ(pad.Level->text(), QStringLiteral("Poor"));
    EXPECT_EQ(pad.Level->palette().color(QPalette::WindowText), QColor(102, 0, 128));
    // One click on the arrow moves a single step, from level 1 to 2.
    EXPECT_EQ(pad.game().level, 2);
    // Red rises by 51 a level and blue is 255 divided by the level, rounded: level 2 gives 127.5,
    // so 128, and level 4 gives 63.75, so 64.
    const QColor expected[] = {{51, 0, 255}, {102, 0, 128}, {153, 0, 85}, {204, 0, 64}, {255, 0, 51}};
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(Pad::levelColor(level), expected[level - 1]) << level;
}

} // namespace
