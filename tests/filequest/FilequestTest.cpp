// Filequest's window driven as a user drives it, with a host object of the
// test's own that records what the plug-in asks of the editor.

#include "FileSearch.h"
#include "FilequestPlugIn.h"
#include "PellorComponent.h"
#include "frmPlugin.h"
#include "tests/support/FileAccess.h"
#include "tests/support/ModalWait.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace pellor {
namespace {

using filequest::FilePattern;
using filequest::frmPlugin;

class RecordingHost : public QObject, public PellorHost
{
    Q_OBJECT
    Q_INTERFACES(PellorHost)
public:
    QVariant callMember(const QString &name, QVariantList &args) override
    {
        calls.append(name + QLatin1Char('(') + (args.isEmpty() ? QString() : args.first().toString()) + QLatin1Char(')'));
        if (name.compare(QLatin1String("ExecGetProjectFolder"), Qt::CaseInsensitive) == 0)
            return projectFolder;
        if (name.compare(QLatin1String("ExecShowFolder"), Qt::CaseInsensitive) == 0)
            return chosenFolder;
        return QVariant();
    }
    QStringList calls;
    QString projectFolder, chosenFolder;
};

void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A double-click as the display sends it: press, release, double-click, release.
void doubleClick(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &dbl);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// A message box shown from inside the call that raises it: its title, text
// and icon, then OK.
struct SeenBox
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
void answerNextBox(SeenBox &seen)
{
    test::whenModalShows<QMessageBox>([&seen](QMessageBox *box) {
        seen = {box->windowTitle(), box->text(), box->icon()};
        box->accept();
    });
}

class FilequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = test::TestEnvironment::instance()->makeDir(QStringLiteral("tree"));
        form.Connector = &host;
        form.show();
    }

    // Fills in the boxes, presses "&Find Files" and waits for the end.
    void search(const QString &criteria, const QString &from)
    {
        form.txtCriteria->setText(criteria);
        form.txtFrom->setText(from);
        QTest::mouseClick(form.cmdGo, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.searching(); }, 10000));
    }
    QStringList names() const
    {
        QStringList shown;
        for (const QString &path : form.rowPaths())
            shown << frmPlugin::NameFromPath(path, QStringLiteral("/"));
        return shown;
    }
    QString cell(int row, int column) const
    {
        return form.lstMain->model()->index(row, column).data().toString();
    }

    QString root;
    RecordingHost host;
    frmPlugin form;
};

TEST(FilePatternTest, WildcardsWithoutRegardToCase)
{
    const struct { const char *pattern, *name; bool match; } cases[] = {
        {"*.txt", "notes.TXT", true},     {"*.txt", "notes.txt.bak", false}, {"*.txt;*.md", "READ.md", true},
        {"*.txt; *.md", "a.md", true},    {"a?c.*", "abc.x", true},          {"a?c.*", "ac.x", false},
        {"*.*", "Makefile", true},        {"*", ".profile", true},           {"x*y*z", "xaaybbz", true},
        {"x*y*z", "xaaybb", false},       {"report", "Report", true},        {"*.htm", "page.html", false},
    };
    for (const auto &c : cases) {
        const auto pattern = FilePattern::parse(QString::fromLatin1(c.pattern));
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(pattern->matches(QString::fromLatin1(c.name)), c.match) << c.pattern << " / " << c.name;
    }
    for (const char *refused : {"", "   ", " ; ;", "a/b.txt", "*.txt;..\\x", "a\tb"})
        EXPECT_FALSE(FilePattern::parse(QString::fromLatin1(refused))) << '"' << refused << '"';
}

TEST_F(FilequestTest, ListsDeepestFoldersFirstAndEachFolderByName)
{
    for (const char *file : {"A/a2", "A/a1", "A/B/b1", "A/C/c1", "A/C/.hidden", "A/.git/g1"})
        makeFile(root + QLatin1Char('/') + QLatin1String(file));
    search(QStringLiteral("*.*"), root + QStringLiteral("/A"));
    EXPECT_EQ(names(), (QStringList{"c1", "b1", "a1", "a2"}));
    EXPECT_EQ(form.txtFrom->text(), root + QStringLiteral("/A/")); // the slash the user sees added
    EXPECT_EQ(cell(0, 0), QStringLiteral("c1"));
    EXPECT_EQ(cell(0, 1), root + QStringLiteral("/A/C/"));
    EXPECT_EQ(form.lstMain->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(form.lblInfo->text(), QStringLiteral("4 Files Found. Search Finished"));
    EXPECT_EQ(form.cmdGo->text(), QStringLiteral("&Find Files"));
}

TEST_F(FilequestTest, TwoPatternsListBothKindsAndNameOrderIgnoresCase)
{
    for (const char *file : {"b.TXT", "A.md", "c.txt", "d.htm", "sub/e.Md", "sub/f.txt~"})
        makeFile(root + QLatin1Char('/') + QLatin1String(file));
    // Enter in the pattern box presses "&Find Files".
    form.txtFrom->setText(root);
    form.txtCriteria->setText(QStringLiteral("*.txt;*.md"));
    QTest::keyClick(form.txtCriteria, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.rowPaths().size() == 4 && !form.searching(); }, 10000));
    EXPECT_EQ(names(), (QStringList{"e.Md", "A.md", "b.TXT", "c.txt"}));
}

TEST_F(FilequestTest, BadCriteriaAndFoldersAreToldAndNothingIsSearched)
{
    makeFile(root + QStringLiteral("/x.txt"));
    const QString invalid = QStringLiteral("Kindly specify a valid directory in the 'Search From' box");
    const struct { const char *criteria; QString from, message, criteriaAfter, fromAfter; bool fromSelected; } cases[] = {
        {"   ", root, "Invalid search criteria. Enter a valid criteria", "", root, false},
        {"*.txt", "  ", invalid, "*.txt", "  ", false},
        {"*.txt", root + "/none", invalid, "*.txt", root + "/none/", true},
        {"*.txt", "\\", invalid, "*.txt", "\\/", true},
        {"*.txt", "relative/x", invalid, "*.txt", "relative/x/", true},
    };
    for (const auto &c : cases) {
        SeenBox seen;
        answerNextBox(seen);
        search(QString::fromLatin1(c.criteria), c.from);
        EXPECT_EQ(seen.title, QStringLiteral("Filequest")) << c.criteria << c.from.toStdString();
        EXPECT_EQ(seen.text, c.message) << c.from.toStdString();
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        EXPECT_EQ(form.txtCriteria->text(), c.criteriaAfter);
        EXPECT_EQ(form.txtFrom->text(), c.fromAfter);
        EXPECT_EQ(form.txtFrom->hasSelectedText() && form.txtFrom->selectedText() == c.fromAfter, c.fromSelected)
            << c.from.toStdString();
        EXPECT_TRUE(form.rowPaths().isEmpty());
    }
}

TEST_F(FilequestTest, StopOnEnteringAFolderTwoLevelsDown)
{
    for (const char *file : {"top.txt", "P/p.txt", "P/Q/q.txt", "P/R/r.txt", "P/R/S/s.txt", "Z/z.txt"})
        makeFile(root + QLatin1Char('/') + QLatin1String(file));
    // As if Stop were pressed just as the walk enters P/Q (Z, then P/R, are
    // searched whole before it).
    form.search()->setEnterHook([this](const QString &folder) {
        if (folder == root + QStringLiteral("/P/Q"))
            form.search()->stop();
    });
    search(QStringLiteral("*.txt"), root);
    // Q and its parent P add nothing more; the start folder adds its own.
    EXPECT_EQ(names(), (QStringList{"z.txt", "s.txt", "r.txt", "top.txt"}));
    EXPECT_EQ(form.lblInfo->text(), QStringLiteral("4 Files Found. Search Finished"));
}

TEST_F(FilequestTest, StopButtonEndsARunningSearch)
{
    for (int i = 0; i < 30; ++i)
        makeFile(root + QStringLiteral("/f%1/x.txt").arg(i));
    // Each folder takes a while, so the search is still running when Stop is pressed.
    form.search()->setEnterHook([](const QString &) { QThread::msleep(20); });
    form.txtCriteria->setText(QStringLiteral("*.txt"));
    form.txtFrom->setText(root);
    QTest::mouseClick(form.cmdGo, Qt::LeftButton);
    EXPECT_EQ(form.cmdGo->text(), QStringLiteral("&Stop.."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.FilesFound >= 2; }, 5000));
    QTest::mouseClick(form.cmdGo, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.searching(); }, 2000));
    EXPECT_LT(form.rowPaths().size(), 30);
    EXPECT_TRUE(form.lblInfo->text().endsWith(QStringLiteral(" Files Found. Search Finished")));
}

TEST_F(FilequestTest, OpenWantsCheckedRowsAndOpensThemInListOrder)
{
    SeenBox seen;
    answerNextBox(seen);
    QTest::mouseClick(form.cmdOpen, Qt::LeftButton); // an empty list
    EXPECT_EQ(seen.title, QStringLiteral("No Files Selected"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("No files selected to open.")));
    EXPECT_TRUE(form.isVisible());

    for (const char *file : {"one.txt", "two.txt", "three.txt"})
        makeFile(root + QLatin1Char('/') + QLatin1String(file));
    search(QStringLiteral("*.txt"), root);
    seen = {};
    answerNextBox(seen);
    QTest::mouseClick(form.cmdOpen, Qt::LeftButton); // rows, none checked
    EXPECT_EQ(seen.title, QStringLiteral("No Files Selected"));

    form.setChecked(2, true);
    form.setChecked(0, true);
    host.calls.clear();
    QTest::mouseClick(form.cmdOpen, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(host.calls, (QStringList{"execfileopen(" + root + "/one.txt)", "execfileopen(" + root + "/two.txt)"}));
}

TEST_F(FilequestTest, MouseChecksRowsAsTheListAllows)
{
    QWidget *list = form.lstMain->viewport();
    doubleClick(list, QPoint(5, 5)); // empty list: nothing
    for (const char *file : {"a.txt", "b.txt"})
        makeFile(root + QLatin1Char('/') + QLatin1String(file));
    search(QStringLiteral("*.txt"), root);
    QTest::mouseClick(list, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_TRUE(form.checkedPaths().isEmpty());
    QTest::mouseClick(list, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(form.checkedPaths().size(), 2);

    form.lstMain->setCurrentIndex(form.lstMain->model()->index(1, 1));
    const QRect row = form.lstMain->visualRect(form.lstMain->model()->index(1, 1));
    doubleClick(list, row.center());
    EXPECT_EQ(form.checkedPaths(), QStringList{root + QStringLiteral("/a.txt")});
}

TEST_F(FilequestTest, FolderButtonTakesTheChosenFolderUnlessCancelled)
{
    form.txtFrom->setText(QStringLiteral("/kept"));
    QTest::mouseClick(form.cmdFolder, Qt::LeftButton); // cancelled: ""
    EXPECT_EQ(form.txtFrom->text(), QStringLiteral("/kept"));
    host.chosenFolder = root;
    QTest::mouseClick(form.cmdFolder, Qt::LeftButton);
    EXPECT_EQ(form.txtFrom->text(), root);
    EXPECT_EQ(host.calls, (QStringList{"ExecShowFolder()", "ExecShowFolder()"}));
}

// Folders the user may not read are common on Linux (a search from "/", a
// home with private folders): the search goes past them, keeps every row and
// says at the end how many it could not read. The test runs as root in CI, so
// the search's thread gives up the capability that reads any folder.
TEST_F(FilequestTest, FoldersThatCannotBeReadArePassedOverAndCounted)
{
    makeFile(root + QStringLiteral("/kept/a.txt"));
    makeFile(root + QStringLiteral("/private/b.txt"));
    makeFile(root + QStringLiteral("/gone/c.txt"));
    makeFile(root + QStringLiteral("/top.txt"));
    ASSERT_TRUE(QFile::setPermissions(root + QStringLiteral("/private"), QFileDevice::Permissions()));
    form.search()->setEnterHook([](const QString &folder) {
        test::DropFileAccessOverride();
        // This folder vanishes between its parent's listing and its own reading.
        if (folder.endsWith(QStringLiteral("/gone")))
            QDir(folder).removeRecursively();
    });
    search(QStringLiteral("*.txt"), root);
    form.search()->setEnterHook({});
    QFile::setPermissions(root + QStringLiteral("/private"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(names(), (QStringList{"a.txt", "top.txt"}));
    EXPECT_EQ(form.lblInfo->text(), QStringLiteral("2 Files Found. Search Finished (2 folders could not be read)"));
    EXPECT_EQ(form.cmdGo->text(), QStringLiteral("&Find Files"));
}

// The plug-in's own entry: the window comes back as it was after "&Open",
// and afresh after "&Close".
TEST(FilequestPlugInTest, RunsKeepTheWindowUntilItIsClosed)
{
    const QString root = test::TestEnvironment::instance()->makeDir(QStringLiteral("runs"));
    makeFile(root + QStringLiteral("/page.txt"));
    filequest::FilequestPlugIn plugin;
    EXPECT_EQ(plugin.PlugName(), QStringLiteral("&Search && Open Files.."));
    QVariant min, max;
    plugin.PlugVersion(min, max);
    EXPECT_EQ(min, QVariant(qint16(1)));
    EXPECT_EQ(max, QVariant(qint16(1)));

    RecordingHost first;
    first.projectFolder = root;
    test::whenModalShows<frmPlugin>([](frmPlugin *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Search For Files.."));
        form->txtCriteria->setText(QStringLiteral("*.txt"));
        QTest::mouseClick(form->cmdGo, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->searching(); }, 5000));
        form->setChecked(0, true);
        QTest::mouseClick(form->cmdOpen, Qt::LeftButton);
    });
    EXPECT_EQ(plugin.PlugMain(&first, &plugin), QVariant(qint16(0)));
    EXPECT_EQ(first.calls, (QStringList{"ExecGetProjectFolder()", "execfileopen(" + root + "/page.txt)"}));

    RecordingHost second; // no project folder: an empty box
    QStringList seenRows;
    QString seenPattern, seenFrom;
    test::whenModalShows<frmPlugin>([&](frmPlugin *form) {
        seenRows = form->rowPaths();
        seenPattern = form->txtCriteria->text();
        seenFrom = form->txtFrom->text();
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    plugin.PlugMain(&second, &plugin);
    EXPECT_EQ(seenRows, QStringList{root + QStringLiteral("/page.txt")});
    EXPECT_EQ(seenPattern, QStringLiteral("*.txt"));
    EXPECT_EQ(seenFrom, QString());

    RecordingHost third;
    test::whenModalShows<frmPlugin>([&](frmPlugin *form) {
        seenRows = form->rowPaths();
        seenPattern = form->txtCriteria->text();
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    });
    plugin.PlugMain(&third, &plugin);
    EXPECT_TRUE(seenRows.isEmpty());
    EXPECT_EQ(seenPattern, QStringLiteral("*.*"));
}

// "&Open" while a search runs hides the window at once; the run ends with
// the search, since the host object is only lent for the run.
TEST(FilequestPlugInTest, OpenDuringASearchReturnsWhenTheSearchEnds)
{
    const QString root = test::TestEnvironment::instance()->makeDir(QStringLiteral("busy"));
    for (int i = 0; i < 12; ++i)
        makeFile(root + QStringLiteral("/f%1/x.txt").arg(i, 2, 10, QLatin1Char('0')));
    filequest::FilequestPlugIn plugin;
    RecordingHost host;
    host.projectFolder = root;
    bool hiddenWhileSearching = false;
    test::whenModalShows<frmPlugin>([&](frmPlugin *form) {
        form->search()->setEnterHook([](const QString &) { QThread::msleep(15); });
        form->txtCriteria->setText(QStringLiteral("*.txt"));
        QTest::mouseClick(form->cmdGo, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->FilesFound >= 1; }, 5000));
        form->setChecked(0, true);
        QTest::mouseClick(form->cmdOpen, Qt::LeftButton);
        hiddenWhileSearching = !form->isVisible() && form->searching();
    });
    plugin.PlugMain(&host, &plugin);
    EXPECT_TRUE(hiddenWhileSearching);
    frmPlugin *form = filequest::FilequestPlugIn::window(false);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->searching());
    EXPECT_EQ(form->rowPaths().size(), 12);
    EXPECT_EQ(host.calls.filter(QStringLiteral("execfileopen")).size(), 1);
    form->close();
}

} // namespace
} // namespace pellor

#include "FilequestTest.moc"
