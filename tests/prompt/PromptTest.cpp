/*
 * Checks the prompt layer: the conversion of file filters, the scripted service that answers from
 * queued replies, and the real service that shows Qt dialogs. The service installed last answers
 * both MsgBox and PromptService::instance(), so each case that asks something installs its own
 * first. A real dialog blocks its caller, so the action on it must be set up with whenModalShown
 * before the call. The action looks at the window, closes it and leaves its findings in captured
 * locals, which the case checks once the call has returned.
 */
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QFile>
#include <gtest/gtest.h>

using namespace pellor::platform;

namespace {

// Runs `act` on the first modal widget once it is shown.
void whenModalShown(std::function<void(QWidget *)> act)
{
    // The timer belongs to the application and polls until a modal window is up. If none appears
    // it stays alive and acts on the next one shown, even in a later case.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before act runs, because act may process events itself (qWaitFor does) and a
            // further tick would run it a second time.
            timer->stop();
            // The timer is still emitting its signal here, so it must not be deleted on the spot.
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(10);
}

// A key press as the user makes it: to the widget that has the focus.
void pressKey(QWidget *window, int key)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers at once, so the key has been handled when this function returns. Without
    // a focused widget the window itself gets it.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST(Prompt, FilterIsConvertedToQtForm)
{
    // Descriptions and patterns alternate between the bars. In "*.*;*" the first pattern becomes
    // "*" and the second is then a duplicate, which leaves "(*)". Duplicates are compared with
    // case, so *.TXT stays beside *.txt while the repeated *.txt goes.
    const struct { const char *name; QString in, out; } cases[] = {
        {"one pair", "Text Files|*.txt", "Text Files (*.txt)"},
        {"several patterns", "Html Files|*.html;*.htm|Style Sheets|*.css",
         "Html Files (*.html *.htm);;Style Sheets (*.css)"},
        {"star dot star matches names without a dot", "All Files|*.*", "All Files (*)"},
        {"both spellings of every file read once", "All Files|*.*;*|Text|*.txt;*.TXT;*.txt", "All Files (*);;Text (*.txt *.TXT)"},
        {"dangling description dropped", "Text Files|*.txt|Other", "Text Files (*.txt)"},
        {"empty", "", ""},
        {"blank patterns skipped", "C Files|*.c; ;*.h;", "C Files (*.c *.h)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toQtFilter(c.in), c.out) << c.name;
}

TEST(Prompt, ScriptedDefaultsWhenNothingIsQueued)
{
    ScriptedPrompts &prompts = ScriptedPrompts::installNew();
    // With nothing queued the reply is Cancel where the box has it, otherwise OK, No or Abort. The
    // default button flag has no say: vbDefaultButton2 on Yes/No/Cancel would point at No, yet the
    // answer is vbCancel.
    const struct { int style; int answer; } cases[] = {
        {vbOKOnly | vbInformation, vbOK},
        {vbOKCancel, vbCancel},
        {vbYesNoCancel | vbQuestion | vbDefaultButton2, vbCancel},
        {vbYesNo | vbExclamation, vbNo},
        {vbRetryCancel, vbCancel},
        {vbAbortRetryIgnore | vbCritical, vbAbort},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("?"), c.style), c.answer) << "style " << c.style;
    EXPECT_EQ(prompts.asked.size(), int(std::size(cases)));

    // An unanswered text prompt counts as cancelled: it gives nullopt, not the preset text.
    EXPECT_EQ(PromptService::instance().inputText("p", "t", "preset"), std::nullopt);
    EXPECT_TRUE(PromptService::instance().openFileNames({}).isEmpty());
    EXPECT_TRUE(PromptService::instance().saveFileName({}).isEmpty());
    EXPECT_EQ(PromptService::instance().color(Qt::red, "c"), std::nullopt);
    EXPECT_EQ(PromptService::instance().font(QFont(), "f"), std::nullopt);
    EXPECT_TRUE(PromptService::instance().folder("d", "/tmp").isEmpty());
    // The six calls above are recorded too, although no answer was queued for them.
    EXPECT_EQ(prompts.asked.size(), int(std::size(cases)) + 6);
}

TEST(Prompt, ScriptedAnswersAreUsedInOrderAndCallsRecorded)
{
    ScriptedPrompts &prompts = ScriptedPrompts::installNew();
    prompts.answer(vbYes);
    prompts.answer(vbNo);
    prompts.answerText(QStringLiteral("folder name"));
    // A queued nullopt stands for a cancelled prompt and uses up an entry like any other answer.
    prompts.answerText(std::nullopt);
    prompts.answerFiles({QStringLiteral("/a.txt"), QStringLiteral("/b.txt")});
    prompts.answerSaveName(QStringLiteral("/c.htm"));
    prompts.answerColor(QColor(Qt::blue));
    prompts.answerFolder(QStringLiteral("/work"));

    EXPECT_EQ(MsgBox("first", vbYesNoCancel, "Save"), vbYes);
    EXPECT_EQ(MsgBox("second", vbYesNo), vbNo);
    EXPECT_EQ(PromptService::instance().inputText("Please enter", "New Directory", "", "tip"),
              std::optional<QString>("folder name"));
    EXPECT_EQ(PromptService::instance().inputText("again", "t", "x"), std::nullopt);
    FileDialogRequest open;
    open.title = QStringLiteral("Open");
    open.filter = QStringLiteral("Text Files|*.txt");
    open.multiSelect = true;
    EXPECT_EQ(PromptService::instance().openFileNames(open), QStringList({"/a.txt", "/b.txt"}));
    EXPECT_EQ(PromptService::instance().saveFileName({}), "/c.htm");
    EXPECT_EQ(PromptService::instance().color(Qt::red, "Colour"), std::optional<QColor>(QColor(Qt::blue)));
    EXPECT_EQ(PromptService::instance().folder("Pick", "/"), "/work");
    // Shows that each queued answer was taken by a call; a leftover would mean that some prompt
    // was not asked.
    EXPECT_EQ(prompts.pendingAnswers(), 0);

    const auto boxes = prompts.askedOf("messageBox");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, "first");
    EXPECT_EQ(boxes[0].title, "Save");
    EXPECT_EQ(boxes[0].style, int(vbYesNoCancel));
    EXPECT_EQ(boxes[1].title, QApplication::applicationName()); // empty title -> application name
    // askedOf picks one kind, so the index counts within that kind: inputs[1] is the fourth call
    // overall but the second text prompt.
    const auto inputs = prompts.askedOf("inputText");
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[0].title, "New Directory");
    EXPECT_EQ(inputs[0].status, "tip");
    EXPECT_EQ(inputs[1].initial, "x");
    const auto opens = prompts.askedOf("openFileNames");
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ(opens[0].file.filter, "Text Files|*.txt");
    EXPECT_TRUE(opens[0].file.multiSelect);
}

TEST(Prompt, InstallingNothingReturnsToTheRealService)
{
    ScriptedPrompts::installNew();
    // The pointer form of dynamic_cast gives null for another type, so a wrong service fails the
    // check instead of throwing.
    EXPECT_NE(dynamic_cast<ScriptedPrompts *>(&PromptService::instance()), nullptr);
    PromptService::install(nullptr);
    EXPECT_NE(dynamic_cast<QtPrompts *>(&PromptService::instance()), nullptr);
}

TEST(Prompt, RealMessageBoxShowsTheStyleAndAnswersWithItsCode)
{
    PromptService::install(nullptr);
    QString seenTitle;
    int seenButtons = 0;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // Capturing locals by reference works because MsgBox returns only after the window has closed.
    // If the window is no QMessageBox, the initial values stay and fail the checks below.
    whenModalShown([&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            seenButtons = int(box->buttons().size());
        }
        // Enter presses the default button: the second one here.
        pressKey(w, Qt::Key_Return);
    });
    // The second of Yes, No and Cancel is No, hence vbNo for Enter.
    EXPECT_EQ(MsgBox("Save changes?", vbYesNoCancel | vbQuestion | vbDefaultButton2, "Pellor"), vbNo);
    EXPECT_EQ(seenTitle, "Pellor");
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_EQ(seenButtons, 3);

    whenModalShown([](QWidget *w) { pressKey(w, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox("Continue?", vbOKCancel | vbExclamation), vbCancel);

    // Retry is neither the first button nor the one for Esc, so it is clicked directly to show
    // that its own code comes back.
    whenModalShown([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->button(QMessageBox::Retry))
            box->button(QMessageBox::Retry)->click();
        else
            w->close();
    });
    EXPECT_EQ(MsgBox("Failed", vbAbortRetryIgnore | vbCritical), vbRetry);
}

// A short message with a longer title: the box is wide enough for a title
// bar to show the title whole beside its picture and its buttons.
TEST(Prompt, AShortMessageShowsItsTitleWhole)
{
    PromptService::install(nullptr);
    for (const QString &title : {QStringLiteral("Pellor"), QStringLiteral("Pellor Script Runner")}) {
        int width = 0;
        QFont bold;
        whenModalShown([&](QWidget *w) {
            (void)QTest::qWaitForWindowExposed(w);
            // Read after the window is exposed, since the layout settles its final size on
            // showing.
            width = w->width();
            bold = w->font();
            w->close();
        });
        MsgBox(QStringLiteral("hi"), vbOKOnly, title);
        // Title bars often use bold text, which runs wider. The weight must be set before the
        // metrics are built, as they do not follow later changes to the font. With a height of 16
        // pixels, the box must be at least 64 pixels wider than its title.
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The bar holds a picture and three buttons about as wide as the bar is high.
        EXPECT_GE(width, metrics.horizontalAdvance(title) + 4 * metrics.height()) << title.toStdString();
    }
}

TEST(Prompt, OpenDialogColumnsShowWholeNamesSizesTypesAndDates)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // One long and one short name, so a column sized for the short one would cut the other.
    for (const char *name : {"a-rather-long-file-name-for-the-open-dialog.html", "notes.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1500, 'x'));
    }
    PromptService::install(nullptr);
    QStringList cut;
    int rows = 0;
    whenModalShown([&](QWidget *w) {
        // This is the object name of the detail list inside Qt's own file dialog. If it is not
        // found, rows stays 0 and the case fails after the window is closed.
        auto *view = w->findChild<QTreeView *>(QStringLiteral("treeView"));
        // Every cell's text fits its column (the name beside its icon), once
        // the folder is read.
        const auto cutCells = [&] {
            // The check runs repeatedly while waiting, so each pass starts afresh and only the
            // last one's findings remain.
            cut.clear();
            rows = view->model()->rowCount(view->rootIndex());
            const QFontMetrics metrics(view->font());
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < 4; ++column) {
                    const QModelIndex index = view->model()->index(row, column, view->rootIndex());
                    const QString text = index.data().toString();
                    // Only the name column has an icon to make room for. Cell margins are not
                    // counted, so this is the least width that can show the text.
                    const int needed = metrics.horizontalAdvance(text) + (column == 0 ? view->iconSize().width() : 0);
                    const int width = view->header()->sectionSize(column);
                    if (width < needed)
                        cut << text + ": " + QString::number(width) + " < " + QString::number(needed);
                }
            // The model reads the folder in the background. Asking for both rows keeps a still
            // empty list, which has no cut cells, from passing.
            return rows == 2 && cut.isEmpty();
        };
        // Waiting processes events, which lets the folder load and the columns resize. It gives up
        // after a time limit, and the window is closed either way.
        if (view)
            QTest::qWaitFor(cutCells);
        w->close();
    });
    FileDialogRequest open;
    open.initialDir = folder.path();
    PromptService::instance().openFileNames(open);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
}
