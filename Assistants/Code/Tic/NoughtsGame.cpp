#include "NoughtsGame.h"

#include <chrono>
#include <cmath>
#include <random>

namespace noughtpad {

namespace {

class ClockRandom final : public RandomSource
{
public:
    void seed() override { m_generator.seed(std::chrono::steady_clock::now().time_since_epoch().count()); }
    // 53 random bits scaled below 1: never 1 itself.
    double next() override { return double(m_generator() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 m_generator{std::random_device{}()};
};

// The eight lines as first square, last square and step.
constexpr int kLines[8][3] = {
    {0, 2, 1}, {3, 5, 1}, {6, 8, 1}, // rows
    {0, 6, 3}, {1, 7, 3}, {2, 8, 3}, // columns
    {0, 8, 4}, {2, 6, 2},            // diagonals
};

} // namespace

std::unique_ptr<RandomSource> clockRandom() { return std::make_unique<ClockRandom>(); }

NoughtsGame::NoughtsGame(std::unique_ptr<RandomSource> random) : m_random(std::move(random))
{
    if (!m_random)
        m_random = clockRandom();
}

void NoughtsGame::newGame(bool humanIsX)
{
    for (QString &s : Square)
        s.clear();
    setMarks(humanIsX);
    ComputerTurn = false;
    optionsShown = true;
    GameOver = false;
    GameDrawn = false;
}

void NoughtsGame::setMarks(bool humanIsX)
{
    HumanIsX = humanIsX;
    HumanMark = humanIsX ? QStringLiteral("X") : QStringLiteral("O");
    ComputerMark = humanIsX ? QStringLiteral("O") : QStringLiteral("X");
}

bool NoughtsGame::humanMove(int i)
{
    if (i < 0 || i > 8 || !Square[i].isEmpty() || ComputerTurn || GameOver)
        return false;
    ComputerTurn = true;
    Square[i] = HumanMark;
    CheckWinner();
    if (!GameOver) {
        CheckDraw();
        ComputerMove();
    }
    return true;
}

void NoughtsGame::computerOpens()
{
    ComputerTurn = true;
    ComputerMove();
}

void NoughtsGame::ComputerMove()
{
    if (GameOver)
        return;
    WeighSquares();
    PlayBestSquare();
    CheckWinner();
    // A winning move on the ninth square is a win, never also a draw.
    if (!GameOver)
        CheckDraw();
}

void NoughtsGame::WeighSquares()
{
    int empty = 0;
    for (int i = 0; i < 9; ++i) {
        const bool taken = !Square[i].isEmpty();
        SquareWeight[i] = taken ? WeightTaken : (i % 2 == 0 ? WeightCorner : WeightEdge);
        empty += taken ? 0 : 1;
    }
    // Six empty squares at the computer's turn: its second move, after the
    // human opened.
    if (level > 3 && empty == 6)
        ApplyOpeningRules();
    LineIndex = 0;
    if (level <= 1)
        return;
    if (Square[4].isEmpty())
        SquareWeight[4] = WeightFavoured;
    for (LineIndex = 0; LineIndex < 8; ++LineIndex) {
        SelectLine();
        for (int p = 1; p <= 6; ++p) {
            SelectPattern(p);
            if (Square[FirstCell] != PatternMarks[0] || Square[FirstCell + CellStep] != PatternMarks[1]
                || Square[LastCell] != PatternMarks[2])
                continue;
            const bool humans = (p <= 3) == HumanIsX;
            if (humans) {
                // A block never lowers the computer's own win.
                if (SquareWeight[GapCell] < WeightWin && level > 2)
                    SquareWeight[GapCell] = WeightBlock;
            } else if (level > 1) {
                SquareWeight[GapCell] = WeightWin;
            }
        }
    }
}

void NoughtsGame::ApplyOpeningRules()
{
    const QString &h = HumanMark;
    auto s = [this](int k) -> const QString & { return Square[k]; };
    // The human holds two opposite corners: play an edge.
    if ((s(6) == h && s(2) == h) || (s(8) == h && s(0) == h))
        for (int k : {1, 3, 5, 7})
            SquareWeight[k] = WeightFavoured;
    // The human holds two edges next to one corner: strike out the opposite corner.
    if (s(1) == h && s(5) == h)
        SquareWeight[6] = WeightTaken;
    if (s(5) == h && s(7) == h)
        SquareWeight[0] = WeightTaken;
    if (s(3) == h && s(7) == h)
        SquareWeight[2] = WeightTaken;
    if (s(1) == h && s(3) == h)
        SquareWeight[8] = WeightTaken;
    if (level > 4) {
        int edges = 0;
        for (int k : {1, 3, 5, 7})
            edges += s(k) == h ? 1 : 0;
        if (edges == 1) {
            // The two corners next to the human's edge.
            const int corners[4][3] = {{1, 0, 2}, {3, 0, 6}, {5, 2, 8}, {7, 6, 8}};
            for (const auto &c : corners)
                if (s(c[0]) == h) {
                    SquareWeight[c[1]] = WeightFavoured;
                    SquareWeight[c[2]] = WeightFavoured;
                }
        }
    }
}

void NoughtsGame::SelectLine()
{
    const int line = qBound(0, LineIndex, 7);
    FirstCell = kLines[line][0];
    LastCell = kLines[line][1];
    CellStep = kLines[line][2];
}

void NoughtsGame::SelectPattern(int pattern)
{
    const QString mark = pattern <= 3 ? QStringLiteral("X") : QStringLiteral("O");
    switch ((pattern - 1) % 3) {
    case 0: // two marks, then the gap
        PatternMarks = {mark, mark, QString()};
        GapCell = LastCell;
        break;
    case 1: // the gap in the middle
        PatternMarks = {mark, QString(), mark};
        GapCell = FirstCell + CellStep;
        break;
    default: // the gap first
        PatternMarks = {QString(), mark, mark};
        GapCell = FirstCell;
        break;
    }
}

void NoughtsGame::PlayBestSquare()
{
    int highest = 0;
    BestCount = 0;
    BestSquares.fill(0);
    for (int i = 0; i < 9; ++i) {
        // Only an empty square is a candidate: after a level change mid-game
        // an opening rule can raise a taken square as high as the best empty one.
        if (!Square[i].isEmpty())
            continue;
        if (SquareWeight[i] == highest) {
            BestSquares[BestCount++] = i;
        } else if (SquareWeight[i] > highest) {
            highest = SquareWeight[i];
            BestSquares.fill(0);
            BestSquares[0] = i;
            BestCount = 1;
        }
    }
    if (BestCount == 0)
        return; // a full board: nothing to play
    const int k = qBound(0, int(std::floor(random() * BestCount)), BestCount - 1);
    Square[BestSquares[k]] = ComputerMark;
    ComputerTurn = false;
}

void NoughtsGame::CheckWinner()
{
    if (optionsShown) {
        optionsShown = false;
        if (hideOptions)
            hideOptions();
    }
    // Every line is visited: a move that completes two lines announces both.
    for (LineIndex = 0; LineIndex < 8; ++LineIndex) {
        SelectLine();
        XCount = 0;
        OCount = 0;
        for (int c = FirstCell; c <= LastCell; c += CellStep) {
            XCount += Square[c] == QLatin1String("X") ? 1 : 0;
            OCount += Square[c] == QLatin1String("O") ? 1 : 0;
        }
        if (XCount == 3)
            announce(QStringLiteral("Last Winner : 'X' "));
        if (OCount == 3)
            announce(QStringLiteral("Last Winner : 'O' "));
    }
}

void NoughtsGame::CheckDraw()
{
    for (const QString &s : Square)
        if (s.isEmpty())
            return;
    GameDrawn = true;
    announce(QStringLiteral("Okie, It is equal ;)"));
}

void NoughtsGame::announce(const QString &status)
{
    EndGame();
    if (putStatus)
        putStatus(status);
}

void NoughtsGame::EndGame()
{
    GameOver = true;
    if (ended)
        ended();
    if (beep)
        beep();
    if (!GameDrawn && showWinLine)
        showWinLine(LineIndex);
}

} // namespace noughtpad
