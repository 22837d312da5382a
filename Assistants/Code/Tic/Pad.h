#pragma once
// The noughts-and-crosses control "Noughtpad.Pad": the human against the
// computer, shown as a tab of the assistant pane. It keeps no settings and
// no files and calls nothing of its host. The rules are NoughtsGame's; this
// window shows the board and takes the user's clicks.

#include "NoughtsGame.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace noughtpad {

class Pad : public QWidget
{
    Q_OBJECT
public:
    // A null source stands for the clock-seeded one.
    explicit Pad(QWidget *parent = nullptr, std::unique_ptr<RandomSource> random = nullptr);
    ~Pad() override;

    // The text of the title and status line.
    Q_INVOKABLE QVariant PutStatus(const QVariant &Msg);

    // Each refused click and each end of a game beeps through this (tests count).
    std::function<void()> beep;

    NoughtsGame &game() { return m_game; }
    bool winLineShown(int line) const { return m_winShown[size_t(line)]; }

    // The names of the levels 1 to 5 and the colour of the level's text.
    static QString levelName(int level);
    static QColor levelColor(int level);

    QLabel *Label2 = nullptr;
    std::array<QLabel *, 9> Square{};
    QCheckBox *HumanX = nullptr;
    QCheckBox *HumanFirst = nullptr;
    QPushButton *PlayAgain = nullptr;
    QLabel *IntelligenceLevel = nullptr;
    QLabel *Level = nullptr;
    QScrollBar *Intelligence = nullptr;

    void NewGame();
    void Square_Click(int index);
    void HumanX_Click();
    void HumanFirst_Click();
    void PlayAgain_Click();
    void Intelligence_Change();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBoard();
    void ShowLevelName();
    void refuse();

    NoughtsGame m_game;
    std::array<bool, 8> m_winShown{};
    QWidget *m_lines = nullptr; // the grid and the red lines over the board
};

} // namespace noughtpad
