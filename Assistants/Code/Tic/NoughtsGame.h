#pragma once
// The rules of the noughts-and-crosses control, without widgets: the board,
// whose turn it is, the human's moves, the winner and draw checks, and the
// computer player with its five levels. The control (Pad) shows the board and
// forwards the user's clicks; what the game announces reaches it through the
// callbacks below.
//
// The board is nine squares numbered 0 to 8 row by row, each "", "X" or "O".

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace noughtpad {

// Random numbers in [0, 1): seeded afresh at every new game. Tests give
// their own, seeded source so that games repeat.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seed() = 0;
    virtual double next() = 0;
};

// The source the control uses: a generator seeded from the clock.
std::unique_ptr<RandomSource> clockRandom();

// Weights the computer gives a square.
enum Weight : int {
    WeightTaken = 0,
    WeightEdge = 1,
    WeightCorner = 5,
    WeightFavoured = 10, // the empty centre, and squares raised by the opening rules
    WeightBlock = 500,   // the gap of the human's two-in-a-line
    WeightWin = 999,     // the gap of the computer's own two-in-a-line
};

class NoughtsGame
{
public:
    explicit NoughtsGame(std::unique_ptr<RandomSource> random);

    // What the game tells the control.
    std::function<void(const QString &status)> putStatus;
    std::function<void()> beep;
    std::function<void(int line)> showWinLine; // the red line over line 0..7
    std::function<void()> hideOptions;         // the first mark of a game
    std::function<void()> ended;               // a win or a draw: "Play Again?"

    // A new game: an empty board, the marks by who plays X, the human to move.
    void newGame(bool humanIsX);
    void setMarks(bool humanIsX);
    // The human clicks square i: false (nothing changed) when the square is
    // taken, the computer is to move or the game is over.
    bool humanMove(int i);
    // The computer opens the game.
    void computerOpens();
    // The computer's turn; nothing once the game is over.
    void ComputerMove();

    // Each rebuilds the state it names; public for the control and its tests.
    void WeighSquares();
    void ApplyOpeningRules();
    void SelectLine();
    void SelectPattern(int pattern);
    void PlayBestSquare();
    void CheckWinner();
    void CheckDraw();

    double random() { return m_random->next(); }
    void seedRandom() { m_random->seed(); }

    std::array<QString, 9> Square;
    int level = 1; // 1 "Mindless" to 5 "Genius"
    QString HumanMark, ComputerMark;
    bool HumanIsX = false;
    bool ComputerTurn = false;
    bool GameOver = false;
    bool GameDrawn = false;
    bool optionsShown = true;
    int LineIndex = 0, FirstCell = 0, LastCell = 0, CellStep = 0;
    int XCount = 0, OCount = 0;
    std::array<int, 9> SquareWeight{};
    std::array<int, 9> BestSquares{};
    int BestCount = 0;
    std::array<QString, 3> PatternMarks;
    int GapCell = 0;

private:
    void EndGame();
    void announce(const QString &status);

    std::unique_ptr<RandomSource> m_random;
};

} // namespace noughtpad
