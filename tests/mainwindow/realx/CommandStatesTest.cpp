// The document commands (the toolbar's Close, Save, Print, Find, Run and
// Preview, the File menu's Close, Save, Save As and Save All) follow the
// document in front however it comes there: files handed over by a second
// start, the one in front closed quickly with the toolbar, the window list.
#include "documents/DocumentSlots.h"
#include "documents/frmDoc.h"
#include "core/modMain.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/UserActions.h"
#include "tests/support/realinput/RealInput.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace pellor::test;

namespace {

const char *const kButtons[] = {"close_document", "save_document", "print", "find", "compile/build/preview", "show_file_in_browser"};
const char *const kMenuItems[] = {"mnuCloseDocument", "save", "saveas", "saveall"};

class CommandStates : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        StartupDone = true;
        frame->resize(1200, 800);
        ASSERT_TRUE(realx::bringToFront(frame.get()));
    }
    void TearDown() override
    {
        StartupDone = false;
        FrameFixture::TearDown();
    }
    QAction *button(const char *key) { return frame->tBar->findChild<QAction *>(QStringLiteral("tBar_") + QLatin1String(key)); }
    // "" when every command is as the document in front wants it, else the
    // commands that are not.
    QString statesOutOfStep()
    {
        const bool document = ActiveDocument() != nullptr;
        QStringList wrong;
        for (const char *key : kButtons) {
            QAction *item = button(key);
            if (!item || item->isEnabled() != document)
                wrong << QStringLiteral("button ") + QLatin1String(key);
        }
        for (const char *name : kMenuItems) {
            QAction *item = frame->menuItem(QLatin1String(name));
            if (!item || item->isEnabled() != document)
                wrong << QStringLiteral("menu ") + QLatin1String(name);
        }
        return (document ? QStringLiteral("with ") + ActiveDocument()->Caption() : QStringLiteral("with none"))
               + QStringLiteral(": ") + wrong.join(QStringLiteral(", "));
    }
    bool inStep() { return statesOutOfStep().endsWith(QStringLiteral(": ")); }
    // Files handed over as a second start does.
    void handOver(const QStringList &files)
    {
        const qsizetype total = AllDocuments().size() + files.size();
        for (const QString &path : files)
            frame->DdeExecute(QStringLiteral("op:") + path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return AllDocuments().size() >= total; }, 10000));
        realx::settle();
    }
    QStringList files(int count, const QString &stem)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << file(QStringLiteral("%1%2.txt").arg(stem).arg(i, 2, 10, QLatin1Char('0')), "text\n");
        return paths;
    }
    QWidget *closeButton() { return frame->tBar->widgetForAction(button("close_document")); }
};

} // namespace

TEST_F(CommandStates, HandOverThenClosingQuicklyWithTheToolbar)
{
    for (int round = 0; round < 2; ++round) {
        handOver(files(12, QStringLiteral("r%1_").arg(round)));
        ASSERT_EQ(AllDocuments().size(), 12);
        EXPECT_TRUE(inStep()) << "after the hand-over " << statesOutOfStep().toStdString();
        for (int i = 0; i < 12; ++i) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return closeButton()->isEnabled(); }, 2000))
                << "close " << i << " " << statesOutOfStep().toStdString();
            realx::click(closeButton());
            EXPECT_TRUE(inStep()) << "close " << i << " " << statesOutOfStep().toStdString();
        }
        ASSERT_TRUE(AllDocuments().isEmpty());
    }
}

TEST_F(CommandStates, OneFileHandedToAProgramWithElevenOpen)
{
    for (const QString &path : files(11, QStringLiteral("open")))
        ASSERT_TRUE(OpenDocumentFile(path));
    QCoreApplication::processEvents();
    handOver(files(1, QStringLiteral("handed")));
    ASSERT_EQ(AllDocuments().size(), 12);
    EXPECT_TRUE(ActiveDocument()->Filename.endsWith(QStringLiteral("handed00.txt")));
    EXPECT_TRUE(inStep()) << statesOutOfStep().toStdString();

    // Forward through the window list, then closed from the File menu.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(chooseMenuItem(*frame, QStringLiteral("mnuCloseDocument")));
        realx::settle();
        EXPECT_TRUE(inStep()) << "close " << i << " " << statesOutOfStep().toStdString();
        QMenu *windows = frame->menu(QStringLiteral("mnuWindow"));
        ASSERT_NE(windows, nullptr);
        Q_EMIT windows->aboutToShow(); // the list is filled as the menu opens
        const QList<QAction *> listed = windows->actions();
        ASSERT_FALSE(listed.isEmpty());
        listed.first()->trigger();
        realx::settle();
        EXPECT_TRUE(inStep()) << "window list " << i << " " << statesOutOfStep().toStdString();
    }
}
