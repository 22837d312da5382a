/*
 * Builds the board from coloured labels with a line overlay on top, and turns presses on the
 * labels into calls on m_game. A press runs from eventFilter through Square_Click to the game,
 * which places the human's mark and the computer's reply in one call; showBoard then copies the
 * nine squares into the labels. Status text, beeps, win lines and the hiding of the check boxes
 * come back during that call through callbacks set in the constructor. NewGame puts the game and
 * the widgets back to a common start.
 */
#include "Pad.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace noughtpad {

namespace {

constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel for lengths of zero or more: 615 twips give (615 + 7) / 15 = 41, and
// 135 give 9.
int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// The application-workspace colour behind the title line.
const QColor kWorkspace(171, 171, 171);

// Left and top of each square, twips.
constexpr int kSquarePlaces[9][2] = {{135, 615}, {570, 615}, {975, 615}, {135, 1065}, {570, 1035},
                                     {975, 1035}, {135, 1485}, {570, 1470}, {990, 1470}};
// The design colours of the squares.
const QColor kSquareColours[9] = {{255, 192, 255}, {192, 255, 192}, {192, 255, 255}, {255, 224, 192}, {255, 192, 192},
                                  {192, 192, 255}, {128, 128, 255}, {0, 255, 255},   {128, 255, 128}};
// The grid lines and the red line over each of the eight lines, twips.
constexpr int kGrid[4][4] = {{495, 525, 495, 1905}, {930, 540, 930, 1920}, {75, 975, 1365, 975}, {90, 1410, 1380, 1410}};
// The index is the line number the game passes to showWinLine, so the order must stay that of
// kLines in NoughtsGame.cpp: rows, columns, then the diagonals 0-4-8 and 2-4-6.
constexpr int kWinLines[8][4] = {{150, 795, 1290, 780}, {165, 1230, 1260, 1230}, {135, 1665, 1230, 1650},
                                 {285, 630, 285, 1800},  {720, 645, 720, 1770},   {1140, 600, 1140, 1755},
                                 {165, 675, 1260, 1755}, {1260, 660, 165, 1740}};

// An invalid text colour leaves the text roles as they are, so a square can be recoloured without
// losing its black mark. Both the window and the button roles are set because labels and the push
// button take their background from different ones.
void setColours(QWidget *w, const QColor &back, const QColor &text = QColor())
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Button, back);
    if (text.isValid()) {
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::ButtonText, text);
    }
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Draws the grid and the shown red lines; clicks pass through to the squares.
class BoardLines : public QWidget
{
public:
    BoardLines(QWidget *parent, const std::array<bool, 8> &shown) : QWidget(parent), m_shown(shown)
    {
        // The overlay lies over the squares; without this attribute it would take the presses
        // meant for them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1));
        for (const auto &g : kGrid)
            p.drawLine(px(g[0]), px(g[1]), px(g[2]), px(g[3]));
        p.setPen(QPen(QColor(255, 0, 0), 4));
        for (int n = 0; n < 8; ++n)
            if (m_shown[size_t(n)])
                p.drawLine(px(kWinLines[n][0]), px(kWinLines[n][1]), px(kWinLines[n][2]), px(kWinLines[n][3]));
    }

private:
    // Refers to the array owned by Pad, not a copy: whoever changes a flag must also call update()
    // on this widget.
    const std::array<bool, 8> &m_shown;
};

} // namespace

Pad::Pad(QWidget *parent, std::unique_ptr<RandomSource> random) : QWidget(parent), m_game(std::move(random))
{
    setObjectName(QStringLiteral("Pad"));
    resize(px(6570), px(2115));
    setColours(this, Qt::white);
    beep = [] { QApplication::beep(); };

    Label2 = new QLabel(QStringLiteral(" Tic Tac Toe : Relax!!"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(30, 30, 3375, 225));
    QFont title(QStringLiteral("Verdana"));
    title.setPointSizeF(8.25);
    title.setBold(true);
    Label2->setFont(title);
    setColours(Label2, kWorkspace, Qt::white);

    QFont mark(QStringLiteral("Arial"));
    mark.setPointSizeF(11.25);
    mark.setBold(true);
    for (int i = 0; i < 9; ++i) {
        auto *square = new QLabel(this);
        square->setObjectName(QStringLiteral("Square%1").arg(i));
        square->setGeometry(twipsRect(kSquarePlaces[i][0], kSquarePlaces[i][1], 300, 300));
        square->setAlignment(Qt::AlignCenter);
        square->setFont(mark);
        setColours(square, kSquareColours[i], Qt::black);
        square->installEventFilter(this);
        Square[size_t(i)] = square;
    }
    // Made after the squares, so it stacks above them. Its origin is the pad's own, which lets
    // kGrid and kWinLines use the same coordinates as kSquarePlaces.
    m_lines = new BoardLines(this, m_winShown);
    m_lines->setGeometry(0, 0, px(1500), px(2115));

    HumanX = new QCheckBox(QStringLiteral("Human plays X"), this);
    HumanX->setObjectName(QStringLiteral("HumanX"));
    HumanX->setGeometry(twipsRect(1890, 600, 1575, 255));
    HumanX->setChecked(true);
    HumanFirst = new QCheckBox(QStringLiteral("Human goes first"), this);
    HumanFirst->setObjectName(QStringLiteral("HumanFirst"));
    HumanFirst->setGeometry(twipsRect(1890, 1020, 1575, 255));
    HumanFirst->setChecked(true);
    for (QCheckBox *box : {HumanX, HumanFirst})
        setColours(box, Qt::white);
    // The check boxes take more room than their design size at larger fonts.
    HumanX->adjustSize();
    HumanFirst->adjustSize();

    PlayAgain = new QPushButton(this);
    PlayAgain->setObjectName(QStringLiteral("PlayAgain"));
    PlayAgain->setGeometry(twipsRect(3930, 615, 1695, 315));
    setColours(PlayAgain, Qt::white);

    IntelligenceLevel = new QLabel(QStringLiteral("Level:"), this);
    IntelligenceLevel->setObjectName(QStringLiteral("IntelligenceLevel"));
    IntelligenceLevel->setGeometry(twipsRect(3930, 1215, 525, 285));
    Level = new QLabel(this);
    Level->setObjectName(QStringLiteral("Level"));
    Level->setGeometry(twipsRect(4485, 1155, 990, 375));
    setColours(Level, Qt::white);

    Intelligence = new QScrollBar(Qt::Horizontal, this);
    Intelligence->setObjectName(QStringLiteral("Intelligence"));
    Intelligence->setGeometry(twipsRect(3960, 1560, 1695, 255));
    Intelligence->setRange(1, 5);
    Intelligence->setPageStep(1);
    Intelligence->setValue(1);

    // The callbacks capture this, which is sound because m_game is a member and goes with the pad.
    m_game.putStatus = [this](const QString &status) { PutStatus(status); };
    // Looks beep up at each call, so a function assigned after construction is used, and an empty
    // one means silence.
    m_game.beep = [this] {
        if (beep)
            beep();
    };
    // Only adds a flag: a move that completes two lines calls this twice and both lines stay drawn
    // until NewGame clears them.
    m_game.showWinLine = [this](int line) {
        m_winShown[size_t(qBound(0, line, 7))] = true;
        m_lines->update();
    };
    m_game.hideOptions = [this] {
        HumanX->hide();
        HumanFirst->hide();
    };
    m_game.ended = [this] { PlayAgain->setText(QStringLiteral("Play Again?")); };

    // clicked comes from the user's action, not from setChecked, so NewGame can tick HumanFirst
    // again without running HumanFirst_Click.
    connect(HumanX, &QCheckBox::clicked, this, &Pad::HumanX_Click);
    connect(HumanFirst, &QCheckBox::clicked, this, &Pad::HumanFirst_Click);
    connect(PlayAgain, &QPushButton::clicked, this, &Pad::PlayAgain_Click);
    connect(Intelligence, &QScrollBar::valueChanged, this, &Pad::Intelligence_Change);

    // Comes last because it uses the overlay, the check boxes, the scroll bar and the squares made
    // above.
    NewGame();
}

Pad::~Pad() = default;

QVariant Pad::PutStatus(const QVariant &Msg)
{
    Label2->setText(Msg.toString());
    return QVariant();
}

QString Pad::levelName(int level)
{
    static const char *const names[] = {"Mindless", "Poor", "Average", "Clever", "Genius"};
    return level >= 1 && level <= 5 ? QString::fromLatin1(names[level - 1]) : QString();
}

// Red rises and blue falls with the level: level 1 gives (51, 0, 255), level 5 gives (255, 0, 51).
// At level 2 the blue part is 127.5, which rounds to the even 128. The level is held as a double
// so that the divisions keep their fractions.
QColor Pad::levelColor(int level)
{
    const double v = qBound(1, level, 5);
    // Rounded to the nearest, halves to even (the default rounding mode).
    return QColor(int(std::nearbyint(v / 5 * 255)), 0, int(std::nearbyint(1 / v * 255)));
}

// HumanX keeps the user's choice and decides the marks, while HumanFirst is ticked again because
// newGame leaves the human to move. The status line is not touched, so the last result stays
// readable during the next game.
void Pad::NewGame()
{
    m_game.seedRandom();
    m_winShown.fill(false);
    m_lines->update();
    m_game.newGame(HumanX->isChecked());
    HumanX->show();
    HumanFirst->show();
    HumanFirst->setChecked(true);
    ShowLevelName();
    PlayAgain->setText(QStringLiteral("New Game"));
    showBoard();
}

void Pad::showBoard()
{
    for (int i = 0; i < 9; ++i)
        Square[size_t(i)]->setText(m_game.Square[size_t(i)]);
}

// The board is copied after a refusal too, which changes nothing on it.
void Pad::Square_Click(int index)
{
    if (!m_game.humanMove(index))
        refuse();
    showBoard();
}

void Pad::refuse()
{
    if (beep)
        beep();
    // A flash of random colours, ending white.
    for (int n = 0; n < 100; ++n) {
        // next() stays below 1, so each part lies in 0 to 255. The flash takes 300 numbers from
        // the source that also breaks ties between the computer's best squares, so with a
        // repeatable source a refused click shifts its later choices.
        const int red = int(std::floor(m_game.random() * 256));
        const int green = int(std::floor(m_game.random() * 256));
        const int blue = int(std::floor(m_game.random() * 256));
        setColours(this, QColor(red, green, blue));
    }
    setColours(this, Qt::white);
}

// Marks can change only before the first move: the first mark hides both check boxes until NewGame
// shows them again.
void Pad::HumanX_Click() { m_game.setMarks(HumanX->isChecked()); }

void Pad::HumanFirst_Click()
{
    if (HumanFirst->isChecked()) {
        m_game.ComputerTurn = false;
        return;
    }
    // Clearing the tick makes the computer play at once. Its mark hides the check boxes through
    // hideOptions, and the turn then passes to the human.
    m_game.computerOpens();
    showBoard();
}

void Pad::PlayAgain_Click()
{
    // The colours move one square on: square i takes the colour of square i + 1.
    const QColor first = Square[0]->palette().color(QPalette::Window);
    // Going upwards reads each neighbour before it is overwritten; only square 0 is lost on the
    // way, hence the copy in first. Nine presses bring the starting colours back.
    for (int i = 0; i < 8; ++i)
        setColours(Square[size_t(i)], Square[size_t(i + 1)]->palette().color(QPalette::Window));
    setColours(Square[8], first);
    NewGame();
}

// Works in mid-game as well: the computer weighs the squares by the level in force at its next
// move.
void Pad::Intelligence_Change()
{
    const int v = Intelligence->value();
    QPalette p = Level->palette();
    p.setColor(QPalette::WindowText, levelColor(v));
    Level->setPalette(p);
    ShowLevelName();
}

// Also hands the level to the game, so both a new game and a moved scroll bar must pass through
// here.
void Pad::ShowLevelName()
{
    m_game.level = Intelligence->value();
    Level->setText(levelName(Intelligence->value()));
}

// Only the title line follows the width; the other widgets keep their places.
void Pad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Label2->resize(width(), Label2->height());
}

bool Pad::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, since only a mouse event may be read as QMouseEvent. The
    // second press of a double click arrives as another event type and so is not counted as a
    // move.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 9; ++i)
            if (watched == Square[size_t(i)]) {
                Square_Click(i);
                // The press is used up here and does not go on to the label.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace noughtpad
