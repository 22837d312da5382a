// The lookup toolbox docked in a real frame, driven as a user drives it:
// clicks on its tabs and entries, its combo and button, and the frame's
// View > Lookup Tabs and Insert menu items that follow its tag files.
#include "core/modReg.h"
#include "languages/frmLookup.h"
#include "languages/modLang.h"
#include "platform/editor/CodeEditor.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace pellor;
using platform::AppPaths;

namespace {

// Captions of the frame's items of a control array, in menu order, with
// "(hidden)" after an item that does not show.
QStringList itemsOf(frmMain &frame, const QString &menuName, const QString &itemName)
{
    QStringList items;
    if (QMenu *menu = frame.menu(menuName))
        for (const QAction *a : menu->actions())
            if (a->objectName() == itemName)
                items << (a->isSeparator() ? QStringLiteral("-") : a->text())
                             + (a->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    return items;
}

class LookupToolboxTest : public test::FrameFixture
{
protected:
    void SetUp() override
    {
        // The languages and tag files a user's folders hold before the start.
        for (const char *name : {"HTML", "CSS", "PHP"})
            definition(QString::fromLatin1(name), QString::fromLatin1(name).toLower());
        tagFiles();
        FrameFixture::SetUp();
        pane = frame->lookupToolbox;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane));
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        QDir(AppPaths::lookupFolder()).removeRecursively();
        QDir(AppPaths::languageFolder()).removeRecursively();
    }
    // Tag files of the test; none by default.
    virtual void tagFiles() {}

    static void definition(const QString &name, const QString &extension)
    {
        test::writeBytes(AppPaths::languageFolder() + name + QStringLiteral(".qvl2"),
                         (QStringLiteral("Name=") + name + QStringLiteral("\r\nFile Extensions=") + extension
                          + QStringLiteral("\r\n")).toUtf8());
    }
    static void tagFile(const QString &name, const QByteArray &bytes)
    {
        test::writeBytes(AppPaths::lookupFolder() + name, bytes);
    }

    QStringList tabs() const { return pane->tabCaptions(); }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < pane->lstTags->topLevelItemCount(); ++i)
            texts << pane->lstTags->topLevelItem(i)->text(0);
        return texts;
    }
    QTreeWidgetItem *row(const QString &text) const
    {
        for (int i = 0; i < pane->lstTags->topLevelItemCount(); ++i)
            if (pane->lstTags->topLevelItem(i)->text(0) == text)
                return pane->lstTags->topLevelItem(i);
        return nullptr;
    }
    // The user points at a row and clicks it.
    void clickRow(const QString &text)
    {
        QTreeWidgetItem *item = row(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        const QPoint at = pane->lstTags->visualItemRect(item).center();
        QTest::mouseMove(pane->lstTags->viewport(), at);
        QTest::mouseClick(pane->lstTags->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    void clickTab(int index)
    {
        QTest::mouseClick(pane->tbFiles, Qt::LeftButton, {}, pane->tbFiles->tabRect(index).center());
        QCoreApplication::processEvents();
    }
    // The user picks a language in the combo with the keyboard.
    void chooseLanguage(const QString &language)
    {
        const int target = pane->cmbTags->findText(language, Qt::MatchFixedString);
        ASSERT_GE(target, 0) << language.toStdString();
        pane->cmbTags->setFocus();
        while (pane->cmbTags->currentIndex() != target)
            QTest::keyClick(pane->cmbTags, pane->cmbTags->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents();
    }

    frmLookup *pane = nullptr;
};

TEST_F(LookupToolboxTest, WithoutTagFilesTheLabelShowsAndTheTabsMenuHasOnlyItsPlaceholder)
{
    EXPECT_EQ(pane->cmbTags->currentText(), QStringLiteral("HTML"));
    EXPECT_EQ(pane->cmbTags->count(), 3);
    EXPECT_TRUE(tabs().isEmpty());
    EXPECT_TRUE(pane->lblBack->isVisible());
    EXPECT_FALSE(pane->lstTags->isVisible());
    EXPECT_EQ(itemsOf(*frame, "mnuLookuptabs", "mnuLook"), QStringList({"&No Tabs Found"}));
    EXPECT_FALSE(frame->menuItem(QStringLiteral("mnuLook"), 0)->isEnabled());
    EXPECT_EQ(itemsOf(*frame, "Insert", "InsOther"), QStringList({" (hidden)"}));
}

class LookupTabsTest : public LookupToolboxTest
{
protected:
    void tagFiles() override
    {
        tagFile("a.luk", "/p name=Alpha\r\n/p lang=all\r\n/p pref=high\r\n/p desc=First high\r\nalpha\r\n");
        tagFile("b.luk", "/p name=Beta\r\n/p lang=html\r\n/p pref= high \r\nbeta\r\n");
        tagFile("c.luk", "/p lang=HTML; CSS\r\ngamma one\r\ngamma two\r\n"); // named after its file
        tagFile("d.luk", "/p name=Delta\r\n/p lang=html\r\n/p pref=High\r\ndelta\r\n");
        tagFile("e.luk", "/p name=Epsilon\r\nno lang line\r\n");
        tagFile("f.luk", "/p name=Phi\r\n/p lang=all;html\r\nphi\r\n");
    }
};

TEST_F(LookupTabsTest, HighPriorityTabsComeFirstTheLastReadInFront)
{
    EXPECT_EQ(tabs(), QStringList({"Beta", "Alpha", "c", "Delta", "Phi"}));
    EXPECT_EQ(pane->tbFiles->tabToolTip(1), QStringLiteral("First high"));
    EXPECT_TRUE(pane->lstTags->isVisible());
    EXPECT_FALSE(pane->lblBack->isVisible());
    // The first tab's entries show.
    EXPECT_EQ(rows(), QStringList({"beta  "}));
    EXPECT_EQ(itemsOf(*frame, "mnuLookuptabs", "mnuLook"),
              QStringList({"&No Tabs Found (hidden)", "&Beta", "&Alpha", "&c", "&Delta", "&Phi"}));

    // A tab chosen in View > Lookup Tabs, and one clicked.
    ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuLook", 3));
    EXPECT_EQ(pane->tbFiles->currentIndex(), 2);
    EXPECT_EQ(rows(), QStringList({"gamma one  ", "gamma two  "}));
    clickTab(3);
    EXPECT_EQ(rows(), QStringList({"delta  "}));

    // Another language: only its tabs, and the menu follows.
    chooseLanguage(QStringLiteral("CSS"));
    EXPECT_EQ(tabs(), QStringList({"Alpha", "c"}));
    EXPECT_EQ(rows(), QStringList({"alpha  "}));
    EXPECT_EQ(itemsOf(*frame, "mnuLookuptabs", "mnuLook"), QStringList({"&No Tabs Found (hidden)", "&Alpha", "&c"}));
}

TEST_F(LookupTabsTest, ADeletedFilesTabShowsNoEntriesAndItsRowInsertsNothing)
{
    frmDoc *doc = openDoc("page.html", "<p>kept</p>");
    ASSERT_NE(doc, nullptr);
    doc->rt->selectAll();
    ASSERT_TRUE(QFile::remove(AppPaths::lookupFolder() + QStringLiteral("c.luk")));
    clickTab(2);
    EXPECT_EQ(rows(), QStringList({"  <no entries>"}));
    clickRow(QStringLiteral("  <no entries>"));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("<p>kept</p>"));
    EXPECT_TRUE(prompts->asked.isEmpty());
}

TEST_F(LookupTabsTest, RightClickOnTheTabsPopsUpTheLookupTabsMenu)
{
    QMenu *tabsMenu = frame->menu(QStringLiteral("mnuLookuptabs"));
    ASSERT_NE(tabsMenu, nullptr);
    QTest::mouseClick(pane->tbFiles, Qt::RightButton, {}, pane->tbFiles->tabRect(0).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabsMenu->isVisible(); }));
    tabsMenu->close();
}

class LookupBlocksTest : public LookupToolboxTest
{
protected:
    void tagFiles() override
    {
        tagFile("1.luk", "/p lang=html;css\r\n/b One A\r\n<a>\r\n/end\r\nline\r\n/b One B\r\n<b>\r\n</b>\r\n/end\r\n");
        tagFile("2.luk", "/p lang=HTML\r\n/b Two A\r\n2a\r\n/end\r\n/s Script\r\n/b Two B\r\n2b\r\n");
        tagFile("3.luk", "/p lang=html\r\nno blocks here\r\n");
        tagFile("4.luk", "/p lang=all\r\n/b Never\r\nnever\r\n/end\r\n");
    }
};

TEST_F(LookupBlocksTest, HtmlTagFilesFillTheInsertMenuPerFileAndTheItemsInsert)
{
    // A separator and the blocks of each HTML file; the last file, without
    // blocks, leaves no separator showing; "all" adds nothing.
    EXPECT_EQ(itemsOf(*frame, "Insert", "InsOther"),
              QStringList({"-", "One A", "One B", "-", "Two A", "Two B", "- (hidden)"}));

    frmDoc *doc = openDoc("page.html", "");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(test::chooseMenuItem(*frame, "InsOther", 2));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("<b>\r\n</b>"));
    // The block reader sees a "/b" inside a script: its text runs to the end of the file.
    ASSERT_TRUE(test::chooseMenuItem(*frame, "InsOther", 5));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("<b>\r\n</b>2b"));

    // Another lookup language takes every lookup item out of the Insert menu.
    chooseLanguage(QStringLiteral("css"));
    EXPECT_EQ(tabs(), QStringList({"1", "4"}));
    EXPECT_EQ(itemsOf(*frame, "Insert", "InsOther"), QStringList({" (hidden)"}));
    chooseLanguage(QStringLiteral("html"));
    EXPECT_EQ(itemsOf(*frame, "Insert", "InsOther").size(), 7);
}

TEST_F(LookupBlocksTest, RefreshLookupFolderReadsTheFolderAgain)
{
    chooseLanguage(QStringLiteral("PHP"));
    tagFile("5.luk", "/p name=New\r\n/p lang=all\r\n");
    ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuRefreshlook"));
    // Back to "HTML" (nothing stored yet), with the new file's tab.
    EXPECT_EQ(pane->cmbTags->currentText(), QStringLiteral("HTML"));
    EXPECT_EQ(tabs(), QStringList({"1", "2", "3", "4", "New"}));
}

class LookupEntriesTest : public LookupToolboxTest
{
protected:
    void tagFiles() override
    {
        tagFile("entries.luk", "/p name=Entries\r\n/p lang=all\r\n"
                               "<br>\r\n"
                               "/b Pair\r\n<b>\r\n</b>\r\n/end\r\n"
                               "/s  Build \r\nSub Main\r\n    MsgBox \"built \" & \"here\"\r\nEnd Sub\r\n/end\r\n"
                               "/s Empty\r\n/end\r\n");
    }
};

TEST_F(LookupEntriesTest, ATextEntryWithNoDocumentInsertsNothingAndWithOneGoesToItsSelection)
{
    ASSERT_EQ(ActiveDocument(), nullptr);
    clickRow(QStringLiteral("<br>  "));
    EXPECT_EQ(ActiveDocument(), nullptr);
    EXPECT_TRUE(prompts->asked.isEmpty());

    frmDoc *doc = openDoc("page.html", "one TWO three");
    ASSERT_NE(doc, nullptr);
    doc->rt->SetSel({0, 4, 0, 7});
    clickRow(QStringLiteral("<br>  "));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("one <br> three"));
    clickRow(QStringLiteral("Pair  "));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("one <br><b>\r\n</b> three"));
    // The keyboard stays with the document: typing goes on after the insert.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == doc->rt; }));
    test::typeKeys(QStringLiteral("!"));
    EXPECT_EQ(doc->rt->Text(), QStringLiteral("one <br><b>\r\n</b>! three"));
}

TEST_F(LookupEntriesTest, AScriptEntryRunsItsBodyUnderItsTitle)
{
    clickRow(QStringLiteral("Build  "));
    ASSERT_EQ(prompts->asked.size(), 1);
    EXPECT_EQ(prompts->asked[0].kind, QStringLiteral("messageBox"));
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("built here"));

    // The runner names the script by its title, trimmed.
    prompts->asked.clear();
    clickRow(QStringLiteral("Empty  "));
    ASSERT_EQ(prompts->asked.size(), 1);
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("No code found for the script 'Empty'"));
}

class LookupLanguageChoiceTest : public LookupToolboxTest
{
protected:
    void tagFiles() override
    {
        tagFile("css.luk", "/p name=Sheets\r\n/p lang=css\r\ncolor: ;\r\n");
        tagFile("html.luk", "/p name=Tags\r\n/p lang=html\r\n<p>\r\n");
    }
};

TEST_F(LookupLanguageChoiceTest, TheChosenLanguagePersistsAndFollowsTheDocumentWhileAutoChangeIsOn)
{
    // Documents take the toolbox along while the option is on.
    frmDoc *sheet = openDoc("site.css", "");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->language() == QStringLiteral("CSS"); }));
    EXPECT_EQ(tabs(), QStringList({"Sheets"}));

    // The toolbox's button turns the option off, and the menu's mark shows it.
    QAction *autoLookup = frame->menuItem(QStringLiteral("mnuAutoLookup"));
    ASSERT_TRUE(autoLookup->isChecked());
    EXPECT_TRUE(pane->autoLookupPressed());
    QWidget *button = pane->tb->widgetForAction(pane->tbAuto);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(autoLookup->isChecked());
    EXPECT_FALSE(pane->autoLookupPressed());
    frmDoc *page = openDoc("index.html", "");
    ASSERT_NE(page, nullptr);
    page->rt->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->language(), QStringLiteral("CSS"));

    // The menu item: on again, and the button pressed; twice more leaves it so.
    ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuAutoLookup"));
    EXPECT_TRUE(autoLookup->isChecked());
    EXPECT_TRUE(pane->autoLookupPressed());
    ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuAutoLookup"));
    EXPECT_FALSE(pane->autoLookupPressed());
    ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuAutoLookup"));
    EXPECT_TRUE(autoLookup->isChecked());
    EXPECT_TRUE(pane->autoLookupPressed());

    // The choice outlives the program; a refresh goes back to it.
    chooseLanguage(QStringLiteral("PHP"));
    frame->close();
    frame = std::make_unique<frmMain>();
    frame->Form_Load();
    pane = frame->lookupToolbox;
    EXPECT_EQ(pane->language(), QStringLiteral("PHP"));
    chooseLanguage(QStringLiteral("HTML"));
    ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuRefreshlook"));
    EXPECT_EQ(pane->language(), QStringLiteral("PHP"));

    // A stored choice past the end of the list (fewer languages now) or
    // unreadable: "HTML".
    for (const char *stored : {"3", "-1"}) {
        SCOPED_TRACE(stored);
        SaveInterfaceSetting(QStringLiteral("Lookup"), QStringLiteral("Pane"), QString::fromLatin1(stored));
        ASSERT_TRUE(test::chooseMenuItem(*frame, "mnuRefreshlook"));
        EXPECT_EQ(pane->language(), QStringLiteral("HTML"));
    }
}

class LookupDisplayTest : public LookupToolboxTest
{
protected:
    void tagFiles() override
    {
        QImage red(16, 16, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(QDir().mkpath(AppPaths::lookupFolder() + QStringLiteral("images")));
        ASSERT_TRUE(red.save(AppPaths::lookupFolder() + QStringLiteral("images/red.png")));
        // Another picture of the same file name, elsewhere.
        QImage blue(16, 16, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        const QString sameName = AppPaths::lookupFolder() + QStringLiteral("blue/red.png");
        ASSERT_TRUE(QDir().mkpath(AppPaths::lookupFolder() + QStringLiteral("blue")));
        ASSERT_TRUE(blue.save(sameName));
        tagFile("1 look.luk", "/p name=Look\r\n/p lang=all\r\n"
                              "/p color=14\r\n/p color=16\r\n/p fontbold=true\r\n/p sorted=True\r\n"
                              "/s Script first\r\n/end\r\n"
                              "plain\r\n"
                              "/p icon=\"red.png\"\r\n"
                              "/pbold\r\n"
                              "red one\r\n"
                              "/b red block\r\nx\r\n/end\r\n"
                              "/p icon=missing.png\r\n"
                              "built-in again\r\n"
                              "/p icon=" + sameName.toUtf8() + "\r\n"
                              "same name\r\n");
        QByteArray five = "/p name=Five\r\n/p lang=all\r\n/p fontbold=1\r\n";
        for (int i = 0; i < 5; ++i) {
            const QString name = QStringLiteral("i%1.png").arg(i);
            ASSERT_TRUE(red.save(AppPaths::lookupFolder() + QStringLiteral("images/") + name));
            five += "/p icon=" + name.toLatin1() + "\r\nentry\r\n";
        }
        tagFile("2 five.luk", five);
        QImage big(40, 40, QImage::Format_RGB32);
        big.fill(Qt::red);
        const QString picture = AppPaths::lookupFolder() + QStringLiteral("images/big.png");
        ASSERT_TRUE(big.save(picture));
        tagFile("3 picture.luk", "/p name=Picture\r\n/p lang=all\r\n/p fontsize=14\r\n/p picture=" + picture.toUtf8()
                                     + "\r\n/p picalign=4\r\n/p picture=http://localhost/other.png\r\nentry\r\n");
    }
    static QRgb middle(const QIcon &icon) { return icon.pixmap(16, 16).toImage().pixel(8, 8); }
};

TEST_F(LookupDisplayTest, SettingsIconsAndSortingShowInTheList)
{
    const QColor base = pane->lstTags->palette().color(QPalette::Base);
    EXPECT_EQ(base, QColor(255, 255, 0)); // 16 is out of range and leaves 14
    EXPECT_FALSE(pane->lstTags->font().bold()); // "true" is no number
    // Sorted: the script goes after the texts and blocks, which keep their order.
    EXPECT_EQ(rows(), QStringList({"plain  ", "red one  ", "red block  ", "built-in again  ", "same name  ",
                                   "Script first  "}));

    // The icon sticks until the next one; a missing one leaves the built-in picture.
    EXPECT_EQ(middle(row("red one  ")->icon(0)), qRgb(255, 0, 0));
    EXPECT_EQ(middle(row("red block  ")->icon(0)), qRgb(255, 0, 0));
    EXPECT_EQ(middle(row("same name  ")->icon(0)), qRgb(255, 0, 0)); // the first picture of a name stays
    EXPECT_EQ(row("plain  ")->data(0, frmLookup::ImageKeyRole).toString(), QStringLiteral("def"));
    EXPECT_EQ(row("built-in again  ")->data(0, frmLookup::ImageKeyRole).toString(), QStringLiteral("def"));
    EXPECT_EQ(row("Script first  ")->data(0, frmLookup::ImageKeyRole).toString(), QStringLiteral("script"));
    EXPECT_TRUE(row("red one  ")->font(0).bold());
    EXPECT_FALSE(row("red block  ")->font(0).bold());

    // Five icons, then a file with one: the image list keeps only that one.
    clickTab(1);
    EXPECT_TRUE(pane->lstTags->font().bold());
    EXPECT_EQ(pane->lstTags->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(pane->imageKeys().size(), 3 + 5);
    clickTab(0);
    EXPECT_EQ(pane->imageKeys(), QStringList({"def", "group", "script", "red.png"}));

    // A local picture in the middle of the list; an address is not loaded.
    clickTab(2);
    EXPECT_EQ(pane->lstTags->font().pointSize(), 14);
    const QImage shown = pane->lstTags->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixel(shown.rect().center()), qRgb(255, 0, 0));
    EXPECT_NE(shown.pixel(2, shown.height() - 3), qRgb(255, 0, 0));
}

// The tag files the program ships, seeded into a fresh data folder.
class ShippedLookupTest : public LookupToolboxTest
{
protected:
    void SetUp() override
    {
        program = test::TestEnvironment::instance()->makeDir(QStringLiteral("program"));
        QFile::link(test::binDir() + QStringLiteral("/data"), program + QStringLiteral("/data"));
        AppPaths::setProgramFolder(program);
        AppPaths::seedDataRoot();
        test::FrameFixture::SetUp();
        pane = frame->lookupToolbox;
    }
    void TearDown() override
    {
        test::FrameFixture::TearDown();
        AppPaths::setProgramFolder(QString());
    }
    QString program;
};

TEST_F(ShippedLookupTest, EachWebLanguageHasItsTabsAndHtmlFillsTheInsertMenu)
{
    struct Case
    {
        const char *language;
        QStringList tabs;
    };
    const Case cases[] = {
        {"HTML", {"HTML Tags", "Attributes", "Entities"}},
        {"CSS", {"Style Sheets"}},
        {"JavaScript", {"JavaScript"}},
        {"PHP", {"PHP", "HTML Tags", "Attributes", "Entities"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        chooseLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(tabs(), c.tabs);
        for (int t = 0; t < tabs().size(); ++t) {
            clickTab(t);
            EXPECT_GT(rows().size(), 5) << tabs()[t].toStdString();
        }
    }
    chooseLanguage(QStringLiteral("HTML"));
    const QStringList insert = itemsOf(*frame, "Insert", "InsOther");
    EXPECT_TRUE(insert.contains(QStringLiteral("Page Skeleton"))) << insert.join(u'|').toStdString();
    EXPECT_TRUE(insert.contains(QStringLiteral("Copyright Line")));

    frmDoc *doc = openDoc("page.html", "");
    ASSERT_NE(doc, nullptr);
    chooseLanguage(QStringLiteral("HTML"));
    clickTab(0);
    clickRow(QStringLiteral("Page Skeleton  "));
    EXPECT_TRUE(doc->rt->Text().startsWith(QStringLiteral("<!DOCTYPE html>\r\n<html")));
    EXPECT_TRUE(row(QStringLiteral("Page Skeleton  "))->font(0).bold());
    // The shipped pictures of the lookup folder's "images".
    EXPECT_EQ(row(QStringLiteral("<br>  "))->data(0, frmLookup::ImageKeyRole).toString(), QStringLiteral("tag.png"));
    EXPECT_EQ(row(QStringLiteral("Insert Date  "))->data(0, frmLookup::ImageKeyRole).toString(), QStringLiteral("script"));
}

} // namespace
