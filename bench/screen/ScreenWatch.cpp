#include "bench/screen/ScreenWatch.h"

#include "bench/startup/StartupTiming.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <poll.h>
#include <signal.h>

namespace bench {

namespace {

// A caret blinks in a rectangle no higher than a line, shown and hidden
// every half second or so.
constexpr int kLineHeight = 40;
constexpr auto kBlinkLow = std::chrono::milliseconds(350);
constexpr auto kBlinkHigh = std::chrono::milliseconds(1100);
// Rectangles that reach the server this close together are one paint.
constexpr auto kOnePaint = std::chrono::milliseconds(3);

QString stateFile()
{
    static QTemporaryDir dir;
    return dir.path() + QStringLiteral("/display");
}

// A window may go between hearing of it and asking about it.
int ignoreError(Display *, XErrorEvent *) { return 0; }

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1000));
}

} // namespace

XServer::XServer()
    : m_state(stateFile())
{
    QProcess start;
    start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start.start(QStringLiteral("bash"), {QStringLiteral(PELLOR_SOURCE_DIR "/tools/xserver.sh"), QStringLiteral("start"), m_state});
    if (!start.waitForFinished(60000) || start.exitCode() != 0)
        return;
    QFile file(m_state);
    if (file.open(QIODevice::ReadOnly))
        m_display = file.readAll().trimmed();
}

XServer::~XServer()
{
    QProcess::execute(QStringLiteral("bash"), {QStringLiteral(PELLOR_SOURCE_DIR "/tools/xserver.sh"), QStringLiteral("stop"), m_state});
}

ScreenWatch::ScreenWatch(const QByteArray &display)
{
    if (display.isEmpty())
        return;
    m_display = XOpenDisplay(display.constData());
    if (!m_display)
        return;
    XSetErrorHandler(ignoreError);
    int damageError = 0, major = 0, minor = 0, testEvent = 0, testError = 0;
    if (!XDamageQueryExtension(m_display, &m_damageEvent, &damageError)
        || !XTestQueryExtension(m_display, &testEvent, &testError, &major, &minor)) {
        std::fprintf(stderr, "the X server has no DAMAGE or XTEST extension\n");
        XCloseDisplay(m_display);
        m_display = nullptr;
        return;
    }
    const Window root = DefaultRootWindow(m_display);
    XSelectInput(m_display, root, SubstructureNotifyMask);
    // Without compositing, the root window's damage is every window's paint.
    m_damage = XDamageCreate(m_display, root, XDamageReportRawRectangles);
    XSync(m_display, False);
}

ScreenWatch::~ScreenWatch()
{
    if (!m_display)
        return;
    XDamageDestroy(m_display, m_damage);
    XCloseDisplay(m_display);
}

void ScreenWatch::pump(Clock::time_point deadline, bool untilNews)
{
    for (;;) {
        const size_t mapped = m_mapped.size(), paints = m_paints.size();
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify) {
                m_mapped.push_back(event.xmap.window);
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const XRectangle area = reinterpret_cast<const XDamageNotifyEvent &>(event).area;
                m_paints.push_back({Clock::now(), area.x, area.y, area.width, area.height});
                static const bool debug = qEnvironmentVariableIsSet("BENCH_SCREEN_DEBUG");
                if (debug)
                    std::fprintf(stderr, "paint %d,%d %dx%d\n", area.x, area.y, area.width, area.height);
            }
        }
        if (untilNews && (m_mapped.size() > mapped || m_paints.size() > paints))
            return;
        const int wait = millisecondsUntil(deadline);
        if (wait <= 0)
            return;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, wait);
    }
}

bool ScreenWatch::isBlink(const Paint &paint) const
{
    if (paint.height > kLineHeight)
        return false;
    return std::any_of(m_paints.begin(), m_paints.end(), [&paint](const Paint &other) {
        const auto apart = std::chrono::abs(other.time - paint.time);
        return apart >= kBlinkLow && apart <= kBlinkHigh && other.x == paint.x && other.y == paint.y
            && other.width == paint.width && other.height == paint.height;
    });
}

unsigned long ScreenWatch::windowOf(unsigned long window, qint64 pid, int depth)
{
    static const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    static const Atom typeAtom = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    static const Atom normalAtom = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(m_display, window, pidAtom, 0, 1, False, XA_CARDINAL, &actual, &format, &count, &after, &data) == Success
        && data && count == 1)
        ours = qint64(*reinterpret_cast<unsigned long *>(data)) == pid;
    if (data)
        XFree(data);
    if (ours) {
        data = nullptr;
        bool normal = true; // a window that names no type is a normal one
        if (XGetWindowProperty(m_display, window, typeAtom, 0, 8, False, XA_ATOM, &actual, &format, &count, &after, &data) == Success
            && data && count > 0)
            normal = reinterpret_cast<Atom *>(data)[0] == normalAtom;
        if (data)
            XFree(data);
        return normal ? window : 0;
    }
    if (depth == 0)
        return 0;
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int childCount = 0;
    if (!XQueryTree(m_display, window, &rootReturn, &parent, &children, &childCount))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < childCount && !found; ++i)
        found = windowOf(children[i], pid, depth - 1);
    if (children)
        XFree(children);
    return found;
}

std::optional<Clock::time_point> ScreenWatch::waitForWindow(qint64 pid, Clock::time_point deadline)
{
    m_mapped.clear();
    while (Clock::now() < deadline) {
        pump(deadline, true);
        const Clock::time_point mapped = Clock::now();
        for (const unsigned long window : std::exchange(m_mapped, {})) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
                continue; // gone again
            // The window manager maps its frame, which holds the program's window.
            if (windowOf(window, pid, 3))
                return mapped;
        }
    }
    return std::nullopt;
}

QString ScreenWatch::title(unsigned long window)
{
    static const Atom nameAtom = XInternAtom(m_display, "_NET_WM_NAME", False);
    static const Atom utf8Atom = XInternAtom(m_display, "UTF8_STRING", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString name;
    if (XGetWindowProperty(m_display, window, nameAtom, 0, 1024, False, utf8Atom, &actual, &format, &count, &after, &data) == Success
        && data)
        name = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    if (data)
        XFree(data);
    return name;
}

bool ScreenWatch::waitForTitle(qint64 pid, const QString &text, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        if (const unsigned long window = windowOf(DefaultRootWindow(m_display), pid, 3); window && title(window).contains(text))
            return true;
        pump(Clock::now() + std::chrono::milliseconds(10), false);
    }
    return false;
}

ScreenWatch::Settled ScreenWatch::waitSettled(Clock::duration quiet, Clock::time_point deadline)
{
    const Clock::time_point start = Clock::now();
    m_paints.clear();
    Settled settled;
    for (;;) {
        settled.last = start;
        settled.paints = 0;
        Clock::time_point previous{};
        for (const Paint &paint : m_paints) {
            if (isBlink(paint))
                continue;
            if (paint.time - previous > kOnePaint)
                ++settled.paints;
            previous = paint.time;
            settled.last = std::max(settled.last, paint.time);
        }
        const Clock::time_point now = Clock::now();
        if (now - settled.last >= quiet || now >= deadline)
            break;
        pump(std::min(settled.last + quiet, deadline), false);
    }
    m_paints.clear();
    m_mapped.clear();
    return settled;
}

Clock::time_point ScreenWatch::key(unsigned long keysym, bool control)
{
    pump(Clock::now(), false); // what came before the key is not its paint
    m_paints.clear();
    m_mapped.clear();
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    const KeyCode controlCode = XKeysymToKeycode(m_display, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(m_display, controlCode, True, 0);
    XTestFakeKeyEvent(m_display, code, True, 0);
    XTestFakeKeyEvent(m_display, code, False, 0);
    if (control)
        XTestFakeKeyEvent(m_display, controlCode, False, 0);
    XSync(m_display, False);
    return Clock::now();
}

std::optional<Clock::time_point> ScreenWatch::waitPaint(Clock::time_point deadline)
{
    m_paints.clear();
    while (m_paints.empty() && Clock::now() < deadline)
        pump(deadline, true);
    const std::optional<Clock::time_point> first = m_paints.empty() ? std::nullopt : std::optional(m_paints.front().time);
    m_paints.clear();
    m_mapped.clear();
    return first;
}

bool ScreenWatch::waitGone(qint64 pid, Clock::time_point deadline)
{
    bool gone = false;
    while (!gone && Clock::now() < deadline) {
        gone = !windowOf(DefaultRootWindow(m_display), pid, 3);
        if (!gone)
            pump(Clock::now() + std::chrono::milliseconds(20), false);
    }
    m_paints.clear();
    m_mapped.clear();
    return gone;
}

QProcessEnvironment screenEnvironment(const QString &root, const QByteArray &display)
{
    QProcessEnvironment env = bench::benchEnvironment(root, "");
    env.insert("DISPLAY", QString::fromLatin1(display));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_LOGGING_RULES");
    env.remove("WAYLAND_DISPLAY");
    return env;
}

double Figures::median() const
{
    if (values.empty())
        return -1;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

double Figures::low() const { return values.empty() ? -1 : *std::min_element(values.begin(), values.end()); }
double Figures::high() const { return values.empty() ? -1 : *std::max_element(values.begin(), values.end()); }

void printFigure(const char *name, const Figures &figures, const char *unit)
{
    std::printf("%s: %.1f %s\n", name, figures.median(), unit);
    std::printf("%s spread: %.1f-%.1f %s\n", name, figures.low(), figures.high(), unit);
    std::fflush(stdout);
}

namespace {
double statusField(qint64 pid, const char *file, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
} // namespace

double residentMb(qint64 pid) { return statusField(pid, "status", "VmRSS:"); }
double proportionalMb(qint64 pid) { return statusField(pid, "smaps_rollup", "Pss:"); }

void endProgram(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace bench
