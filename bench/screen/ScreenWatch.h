#pragma once
// What a user sees, timed on a private X server with a window manager:
// when a program's window is mapped, when its paint has settled, and how
// long a key sent through XTest takes to reach the screen (XDamage on the
// root window reports every paint of every window).

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

typedef struct _XDisplay Display;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Xvfb and openbox on a free display, started by tools/xserver.sh and
// stopped when this goes.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", empty when the server did not start.
    QByteArray display() const { return m_display; }

private:
    QString m_state;
    QByteArray m_display;
};

class ScreenWatch
{
public:
    explicit ScreenWatch(const QByteArray &display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch &) = delete;
    ScreenWatch &operator=(const ScreenWatch &) = delete;

    bool ok() const { return m_display != nullptr; }

    // The time a normal window (not a splash, not a dialog) of process `pid`
    // was mapped, waiting for it until `deadline`.
    std::optional<Clock::time_point> waitForWindow(qint64 pid, Clock::time_point deadline);

    // Waits until the title of a normal window of process `pid` contains
    // `text` (a file name: the program has opened the file).
    bool waitForTitle(qint64 pid, const QString &text, Clock::time_point deadline);

    struct Settled
    {
        Clock::time_point last; // the last paint, or the start of the wait when none came
        int paints = 0;         // paints that reached the screen during the wait
    };
    // Waits until nothing is painted for `quiet` (or `deadline` passes). A
    // blinking caret is no paint: a rectangle a line high that is painted
    // again, the same, about every half second. A `quiet` shorter than a
    // blink's period may count the caret's first blink as a paint.
    Settled waitSettled(Clock::duration quiet, Clock::time_point deadline);

    // Sends a key press and release (with Control held when `control`) and
    // returns when the server has them.
    Clock::time_point key(unsigned long keysym, bool control = false);

    // The first paint after now, waiting until `deadline`.
    std::optional<Clock::time_point> waitPaint(Clock::time_point deadline);

    // Whether no window of `pid` is on screen any more (after it ended).
    bool waitGone(qint64 pid, Clock::time_point deadline);

private:
    struct Paint
    {
        Clock::time_point time;
        int x, y, width, height;
    };
    // Reads what the server sent until `deadline` into m_paints and
    // m_mapped, returning early when `untilNews` and either has grown.
    void pump(Clock::time_point deadline, bool untilNews);
    bool isBlink(const Paint &paint) const;
    // The program's normal window at or below `window`, or 0.
    unsigned long windowOf(unsigned long window, qint64 pid, int depth);
    QString title(unsigned long window);

    Display *m_display = nullptr;
    int m_damageEvent = 0;
    unsigned long m_damage = 0;
    std::vector<unsigned long> m_mapped; // top-level windows mapped since the last look
    std::vector<Paint> m_paints;          // since the last look
};

// A program under the watched server: its private home, its display.
QProcessEnvironment screenEnvironment(const QString &root, const QByteArray &display);

struct Figures
{
    std::vector<double> values;
    double median() const;
    double low() const;
    double high() const;
};

// "name: median unit" and "name spread: low-high unit".
void printFigure(const char *name, const Figures &figures, const char *unit);

// Reads VmRSS of a process, in megabytes (-1 when gone).
double residentMb(qint64 pid);
// The proportional set size (shared pages split among their users), in megabytes.
double proportionalMb(qint64 pid);

// Ends a program the watch started: SIGTERM, then SIGKILL if it lingers.
void endProgram(QProcess &process);

} // namespace bench
