// The Language Manager, the "Edit Language" dialog and the run command
// editor, used as a user does: Tools > Language Manager, the manager's
// buttons, the dialogs' boxes and keys; questions answered through the
// scripted prompts.

#include "core/frmQuickHelp.h"
#include "languages/frmLangEdit.h"
#include "languages/frmLangManager.h"
#include "languages/frmRunEdit.h"
#include "languages/modLang.h"
#include "platform/editor/CodeEditor.h"
#include "platform/editor/CodeLexer.h"
#include "platform/paths/AppPaths.h"
#include "tests/support/FrameFixture.h"
#include "tests/support/ModalWait.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

using namespace pellor::test;
using pellor::platform::AppPaths;
using pellor::platform::vbNo;
using pellor::platform::vbYes;

namespace {

// The message texts are compared whole, so a change of wording in the dialogs has to be repeated
// here.
const QString kInvalidNew = QStringLiteral("Unable to write the definition. The name of the language contains invalid "
                                           "characters. Try changing the name of the language");
const QString kExists = QStringLiteral("Language already exists. Kindly specify a different name for your language.");
const QString kNoName = QStringLiteral("Kindly specify a valid name for the language");
const QString kInvalidCommand =
    QStringLiteral("Invalid Command Name or Command. Kindly provide a valid name and command");

// Entries end in CR LF, while the bare LF inside Command parts the name "Build" from its command
// line "make". Several tests rely on these exact keywords and on the extension, and one compares
// the file byte for byte.
const QByteArray kAlpha = "Name=Alpha\r\nFile Extensions=alp\r\nKeywords=begin end\r\nCommand=Build\nmake\r\n";

// Drives the real dialogs from nested callbacks: withManager opens the manager, withDialog opens a
// dialog from one of its buttons, and both close what the callback leaves open. `folder` is the
// language folder and ends in a slash, so file names are appended directly. Checks on the menus
// belong after withManager has returned, as the languages are read again when the manager closes.
class LanguageManager : public FrameFixture
{
protected:
    void SetUp() override
    {
        folder = AppPaths::languageFolder();
        writeBytes(folder + "Alpha.qvl2", kAlpha);
        writeBytes(folder + "Beta.qvl2",
                   "Name=Beta\r\nCase=1\r\nStyle=1\r\nKeywords=foo bar end&spc;if\r\nString Delimiter=\"\r\n");
        writeBytes(folder + "Cpp.qvl2", "Name=C++\r\nFile Extensions=cxx\r\n"); // named unlike its file
        // The dot inside the name checks that only the last suffix is cut off: the entry must read
        // "my.lang". The text file below must not be listed at all.
        writeBytes(folder + "my.lang.qvl2", "Name=Mine\r\n");
        writeBytes(folder + "readme.txt", "not a definition");
        // The base set-up comes last so that the definitions are on disk when the frame comes up;
        // some tests use these languages without opening the manager first.
        FrameFixture::SetUp();
    }

    // Tools > Language Manager, `act` on it, then its Close button.
    void withManager(const std::function<void(frmLang *)> &act)
    {
        bool shown = false;
        // The callback has to be registered before the menu item is chosen, because the modal
        // manager holds up that call until it is closed.
        whenModalShows<frmLang>([&](frmLang *manager) {
            shown = true;
            act(manager);
            // `act` may have closed the manager itself, in which case there is no button left to
            // click.
            if (manager->isVisible())
                QTest::mouseClick(manager->cmdClose, Qt::LeftButton);
        });
        ASSERT_TRUE(chooseMenuItem(*frame, "mnuLangEdit"));
        // Waits until the manager is gone as well, so that what follows sees the reloaded
        // languages.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !frmLang::loaded(); }, 5000));
    }

    // Clicks `button` and acts on the modal dialog of type D it opens; a
    // dialog still open afterwards is cancelled.
    template <typename D>
    void withDialog(QPushButton *button, const std::function<void(D *)> &act)
    {
        bool shown = false;
        whenModalShows<D>([&](D *dialog) {
            shown = true;
            // Typed keys go to the widget with the focus, so the dialog must be the active window
            // before `act` types anything.
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
            act(dialog);
            // Cancel is pressed only for a dialog that is still open. A test that wants to know
            // whether OK closed it must look inside `act`.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        });
        // The click returns once the modal dialog has closed, so `shown` is final by the next
        // line.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(shown) << "no dialog";
    }

    // Clicks an entry of the manager's list.
    static void pick(frmLang *manager, const QString &text)
    {
        const auto found = manager->lstMain->findItems(text, Qt::MatchExactly);
        // A failed ASSERT here leaves just this helper; the calling test goes on.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // The item's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the list widget. The check after it makes sure that the click really hit.
        QTest::mouseClick(manager->lstMain->viewport(), Qt::LeftButton, {},
                          manager->lstMain->visualItemRect(found[0]).center());
        ASSERT_TRUE(found[0]->isSelected());
    }

    static QStringList entries(const frmLang *manager)
    {
        QStringList out;
        for (int i = 0; i < manager->lstMain->count(); ++i)
            out << manager->lstMain->item(i)->text();
        return out;
    }

    // Replaces what a box holds by typing, as a user does.
    static void typeInto(QWidget *box, const QString &text)
    {
        // Focus comes first, since the keys for the new text are sent to whatever has it. Select
        // all and Delete empty the box, so the old text cannot mix with the new.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        typeKeys(text);
    }

    QStringList messages() const
    {
        // Gives the texts of the message boxes in the order they appeared, since `asked` was last
        // cleared.
        QStringList out;
        for (const auto &asked : prompts->askedOf("messageBox"))
            out << asked.text;
        return out;
    }

    QStringList definitionFiles() const
    {
        // Sorting without regard to case gives a fixed order: my.lang comes before MyLang because
        // the dot sorts before the letter.
        return QDir(folder).entryList({"*.qvl2"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    }

    QStringList languageMenu() const
    {
        QStringList out;
        // The object name picks out the language entries, "Normal Text" among them, from whatever
        // else the menu holds.
        for (QAction *item : frame->menu("language")->actions())
            if (item->objectName() == QLatin1String("lang") && !item->isSeparator())
                out << item->text();
        return out;
    }

    QString folder;
};

} // namespace

TEST_F(LanguageManager, ListsTheDefinitionFilesAndEveryCloseReloads)
{
    // The spy is set up after the frame has loaded its languages, so the count covers only the
    // reloads caused here.
    QSignalSpy reloads(&pellor::languages::LanguageEvents::instance(),
                       &pellor::languages::LanguageEvents::languagesLoaded);
    withManager([&](frmLang *manager) {
        EXPECT_EQ(manager->windowTitle(), "Language Manager");
        EXPECT_EQ(entries(manager), QStringList({"Alpha", "Beta", "Cpp", "my.lang"}));
        EXPECT_EQ(manager->fr->title(), "Language Definitions - [4 Total]");
        // An entry's key is the full path of its file, while its text is the file name without the
        // suffix.
        EXPECT_EQ(frmLang::keyOf(manager->lstMain->item(3)), folder + "my.lang.qvl2");
        // Edit and Delete without a selected entry do nothing.
        manager->lstMain->clearSelection();
        QTest::mouseClick(manager->cmdEdit, Qt::LeftButton);
        QTest::mouseClick(manager->cmdDel, Qt::LeftButton);
        // No question was asked, and the next check shows that no dialog opened on top of the
        // manager either.
        EXPECT_TRUE(prompts->asked.isEmpty());
        EXPECT_EQ(QApplication::activeModalWidget(), manager);
    });
    // Nothing changed, yet the languages were read again.
    EXPECT_EQ(reloads.count(), 1);
    // The menu shows the names from inside the files, "C++" and "Mine", where the manager lists
    // "Cpp" and "my.lang".
    EXPECT_EQ(languageMenu(), QStringList({"Normal Text", "Alpha", "Beta", "C++", "Mine"}));

    // Esc closes it as well, and reloads too.
    bool shown = false;
    // withManager is not used here because it would press Close; this part is about the Esc key.
    whenModalShows<frmLang>([&](frmLang *manager) {
        shown = true;
        QTest::keyClick(manager, Qt::Key_Escape);
    });
    ASSERT_TRUE(chooseMenuItem(*frame, "mnuLangEdit"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(reloads.count(), 2);
}

TEST_F(LanguageManager, NewDefinitionNames)
{
    struct Case
    {
        // The text typed or pasted, the text left in the box after OK, and the message expected.
        // An empty message stands for a name that is accepted.
        QString typed;
        bool paste; // set as pasted (a control character cannot be typed)
        QString shown;
        QString message;
    };
    // Blanks are taken out before the name is judged, so "My Lang" is saved as MyLang and three
    // blanks count as no name. The name with a null character is put together from parts, as a
    // plain C string literal would end there.
    const QList<Case> cases = {
        {"My Lang", false, "MyLang", ""},
        {"   ", false, "", kNoName},
        {"ALPHA", false, "ALPHA", kExists}, // a loaded language in other case
        {"c++", false, "c++", kExists},
        {"sub/dir", false, "sub/dir", kInvalidNew},
        {"back\\slash", false, "back\\slash", kInvalidNew},
        {"up..name", false, "up..name", kInvalidNew},
        {".hidden", false, ".hidden", kInvalidNew},
        {QStringLiteral("nul") + QChar(0) + "x", true, QStringLiteral("nul") + QChar(0) + "x", kInvalidNew},
        {"bell\x07", true, "bell\x07", kInvalidNew},
    };
    withManager([&](frmLang *manager) {
        for (const Case &c : cases) {
            // Clearing the log in each round lets messages() show the outcome of this one case.
            prompts->asked.clear();
            bool stayed = false;
            QString focus;
            withDialog<frmLangDef>(manager->cmdNew, [&](frmLangDef *d) {
                EXPECT_EQ(d->windowTitle(), "Edit Language");
                if (c.paste) {
                    d->txtName->setText(c.typed);
                } else {
                    d->txtName->setFocus();
                    typeKeys(c.typed);
                }
                // `stayed` and `focus` are read straight after this click, while the dialog can
                // still be there; withDialog cancels it as soon as the callback returns.
                QTest::mouseClick(d->cmdOK, Qt::LeftButton);
                EXPECT_EQ(d->txtName->text(), c.shown) << c.typed.toStdString();
                stayed = d->isVisible();
                focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            });
            const QString id = c.typed.toHtmlEscaped();
            EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << id.toStdString();
            EXPECT_EQ(stayed, !c.message.isEmpty()) << id.toStdString();
            // The focus is checked for empty and invalid names. For an existing language only the
            // message and the open dialog are checked.
            if (c.message == kNoName || c.message == kInvalidNew)
                EXPECT_EQ(focus, "txtName") << id.toStdString();
        }
        EXPECT_TRUE(manager->lstMain->findItems("MyLang", Qt::MatchExactly).size() == 1) << "the list followed";
    });
    EXPECT_EQ(definitionFiles(), QStringList({"Alpha.qvl2", "Beta.qvl2", "Cpp.qvl2", "my.lang.qvl2", "MyLang.qvl2"}));
    // The CR LF in front of Name shows that a saved file has something before that entry, unlike
    // the hand-written ones, which begin with it.
    EXPECT_TRUE(readBytes(folder + "MyLang.qvl2").contains("\r\nName=MyLang\r\n"));
    EXPECT_TRUE(languageMenu().contains("MyLang"));
    // "sub/dir" must be refused before anything is created on disk.
    EXPECT_FALSE(QFileInfo::exists(folder + "sub"));
}

TEST_F(LanguageManager, WritingOverAnotherDefinitionsFileAsksFirst)
{
    const QByteArray cpp = readBytes(folder + "Cpp.qvl2");
    withManager([&](frmLang *manager) {
        // A new language named after a file that holds another language.
        prompts->answer(vbNo);
        // "cpp" is not the name of a loaded language, as Cpp.qvl2 defines "C++", so the name
        // itself is accepted. It does meet an existing file in other letter case, and the question
        // gives that file's name as it is on disk.
        withDialog<frmLangDef>(manager->cmdNew, [&](frmLangDef *d) {
            d->txtName->setFocus();
            typeKeys("cpp"); // the file's name in other case
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
        });
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0], "A language definition file named 'Cpp.qvl2' already exists. Do you want to replace it?");
        EXPECT_EQ(readBytes(folder + "Cpp.qvl2"), cpp);

        // A rename onto it: No keeps both files, Yes replaces it and the old file goes.
        pick(manager, "Alpha");
        // The answer is queued before OK is clicked, because the question is answered during that
        // click. After No the dialog stays open and is cancelled; Alpha is still selected for the
        // second round, where Yes closes the dialog.
        for (int answer : {vbNo, vbYes}) {
            prompts->answer(answer);
            withDialog<frmLangDef>(manager->cmdEdit, [&](frmLangDef *d) {
                typeInto(d->txtName, "Cpp");
                QTest::mouseClick(d->cmdOK, Qt::LeftButton);
                EXPECT_EQ(d->isVisible(), answer == vbNo);
            });
        }
        // One question came from the new language and two from the renames.
        EXPECT_EQ(messages().size(), 3);
        EXPECT_EQ(entries(manager), QStringList({"Beta", "Cpp", "my.lang"}));

        // A rename to a language another file defines is refused outright.
        prompts->asked.clear();
        pick(manager, "my.lang");
        withDialog<frmLangDef>(manager->cmdEdit, [&](frmLangDef *d) {
            // "beta" is the language in Beta.qvl2, so the dialog refuses it with a plain message
            // and does not offer to replace the file.
            typeInto(d->txtName, "beta");
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
        });
        EXPECT_EQ(messages(), QStringList{kExists});
    });
    EXPECT_EQ(definitionFiles(), QStringList({"Beta.qvl2", "Cpp.qvl2", "my.lang.qvl2"}));
    // The replaced file holds the typed name and Alpha's contents. Alpha had no author, and the
    // entry is written with an empty value.
    EXPECT_TRUE(readBytes(folder + "Cpp.qvl2").contains("\r\nName=Cpp\r\nAuthor=\r\n"));
    EXPECT_TRUE(readBytes(folder + "Cpp.qvl2").contains("Keywords=begin end"));
    // A saved file would no longer begin with Name, so this shows that the refused rename left the
    // file untouched.
    EXPECT_TRUE(readBytes(folder + "my.lang.qvl2").startsWith("Name=Mine"));
}

TEST_F(LanguageManager, EditKeepsOrRenamesTheDefinitionsFile)
{
    withManager([&](frmLang *manager) {
        // Its own name, in other case or not, rewrites its own file without a question.
        pick(manager, "Beta");
        // One pick serves both rounds, so the entry must still be selected after the first save.
        // The second round begins with "Beta" again, because the first one saved the name
        // unchanged.
        for (const char *name : {"Beta", "BETA"}) {
            withDialog<frmLangDef>(manager->cmdEdit, [&](frmLangDef *d) {
                EXPECT_EQ(d->txtName->text(), "Beta");
                // Case=1 and Style=1 in the file appear as the ticked box and "SGML Style".
                EXPECT_TRUE(d->chkLang->isChecked());
                EXPECT_EQ(d->cmbStyle->currentText(), "SGML Style");
                typeInto(d->txtName, name);
                QTest::mouseClick(d->cmdOK, Qt::LeftButton);
                EXPECT_FALSE(d->isVisible());
            });
        }
        // The file found under the name is the definition's own, so there is nothing to ask. It
        // also keeps its file name: Beta.qvl2 now contains Name=BETA.
        EXPECT_TRUE(prompts->asked.isEmpty());
        EXPECT_EQ(definitionFiles(), QStringList({"Alpha.qvl2", "Beta.qvl2", "Cpp.qvl2", "my.lang.qvl2"}));
        EXPECT_TRUE(readBytes(folder + "Beta.qvl2").contains("\r\nName=BETA\r\n"));
        // The &spc; mark must pass through loading and saving unchanged.
        EXPECT_TRUE(readBytes(folder + "Beta.qvl2").contains("\r\nKeywords=foo bar end&spc;if\r\n"));
        EXPECT_TRUE(readBytes(folder + "Beta.qvl2").contains("\r\nCase=1\r\n"));

        // A new name: the file named after it, the old one gone, and the
        // entry edited is the one chosen again afterwards.
        pick(manager, "Alpha");
        withDialog<frmLangDef>(manager->cmdEdit, [&](frmLangDef *d) {
            // The blank is removed, so both the name and the new file become "Gamma".
            typeInto(d->txtName, "Gam ma");
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(entries(manager), QStringList({"Beta", "Cpp", "Gamma", "my.lang"}));
    });
    EXPECT_FALSE(QFileInfo::exists(folder + "Alpha.qvl2"));
    const QByteArray gamma = readBytes(folder + "Gamma.qvl2");
    EXPECT_TRUE(gamma.contains("\r\nName=Gamma\r\n"));
    EXPECT_TRUE(gamma.contains("\r\nFile Extensions=alp\r\n"));
    // The rest of the definition moves along with the rename, including the bare LF inside the
    // command.
    EXPECT_TRUE(gamma.contains("\r\nCommand=Build\nmake\r\n"));
    EXPECT_EQ(languageMenu(), QStringList({"Normal Text", "BETA", "C++", "Gamma", "Mine"}));

    // A file that cannot be read any more is reported, and the list follows.
    withManager([&](frmLang *manager) {
        pick(manager, "Gamma");
        // The file is removed after the pick, so the list still offers an entry that has nothing
        // behind it when Edit is clicked.
        QFile::remove(folder + "Gamma.qvl2");
        QTest::mouseClick(manager->cmdEdit, Qt::LeftButton);
        EXPECT_EQ(messages().last(),
                  "Unable to load the definition file. Make sure that you selected a valid definition");
        EXPECT_EQ(entries(manager), QStringList({"Beta", "Cpp", "my.lang"}));
    });
}

TEST_F(LanguageManager, DeleteAsksAndNoKeepsTheFile)
{
    withManager([&](frmLang *manager) {
        pick(manager, "my.lang");
        // The answer must be waiting before the click, since the question appears and is answered
        // while the click is being handled.
        prompts->answer(vbNo);
        QTest::mouseClick(manager->cmdDel, Qt::LeftButton);
        ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
        const auto question = prompts->askedOf("messageBox")[0];
        EXPECT_EQ(question.text,
                  "Are you sure that you want to delete the language my.lang? Click No if you are not sure what to do.");
        // The whole style is compared, so further flags on the message box would fail here too.
        EXPECT_EQ(question.style, pellor::platform::vbYesNo | pellor::platform::vbQuestion);
        EXPECT_TRUE(QFileInfo::exists(folder + "my.lang.qvl2"));
        EXPECT_EQ(entries(manager).size(), 4);

        // The entry is picked anew, so the second half does not depend on the selection surviving
        // a No.
        pick(manager, "my.lang");
        prompts->answer(vbYes);
        QTest::mouseClick(manager->cmdDel, Qt::LeftButton);
        EXPECT_FALSE(QFileInfo::exists(folder + "my.lang.qvl2"));
        EXPECT_EQ(entries(manager), QStringList({"Alpha", "Beta", "Cpp"}));
        EXPECT_EQ(manager->fr->title(), "Language Definitions - [3 Total]");
    });
    // The menu goes by the name inside the file, so the entry that has to vanish with my.lang is
    // "Mine".
    EXPECT_FALSE(languageMenu().contains("Mine"));
    // The shipped definitions are not touched: the user's folder is the data root's.
    EXPECT_TRUE(folder.startsWith(AppPaths::dataRoot()));
}

TEST_F(LanguageManager, PropertyValuesClearAndImport)
{
    withManager([&](frmLang *manager) {
        withDialog<frmLangDef>(manager->cmdNew, [&](frmLangDef *d) {
            EXPECT_EQ(d->cmbProp->currentText(), "Keywords");
            EXPECT_EQ(d->sB->text(), "Keywords of this language");
            EXPECT_FALSE(d->picImp->isVisible());
            // The values box is on the second tab, which must be in front before the box can take
            // typed keys.
            d->tbMain->setCurrentIndex(1);
            // Typed for Keywords, kept when the property changes and back.
            typeInto(d->txtValues, "  if  else");
            d->cmbProp->setFocus();
            // Changing the property stores the text of the old one and shows that of the new one.
            // On the way "  if  else" loses its leading blanks but keeps the double blank inside.
            d->cmbProp->setCurrentIndex(1);
            EXPECT_EQ(d->sB->text(), "Operators of this language");
            EXPECT_EQ(d->txtValues->toPlainText(), "");
            d->cmbProp->setCurrentIndex(0);
            EXPECT_EQ(d->txtValues->toPlainText(), "if  else");

            // The import sources are the loaded languages after "(None)".
            QTest::mouseClick(d->cmdImp, Qt::LeftButton);
            EXPECT_TRUE(d->picImp->isVisible());
            EXPECT_FALSE(d->cmdImp->isEnabled());
            QStringList sources;
            for (int i = 0; i < d->cmbBase->count(); ++i)
                sources << d->cmbBase->itemText(i);
            EXPECT_EQ(sources, QStringList({"(None)", "Alpha", "Beta", "C++", "Mine"}));
            EXPECT_EQ(d->cmbBase->currentText(), "(None)");
            // Importing from "(None)" gives a message and closes the import panel, so the panel
            // has to be opened again for the next import.
            QTest::mouseClick(d->cmdDoImp, Qt::LeftButton);
            EXPECT_EQ(messages(), QStringList{"Unable to import the definitions"});
            EXPECT_FALSE(d->picImp->isVisible());

            // Into a value with typed entries and into empty ones; with no
            // name the source's case and style come along.
            d->txtValues->setFocus();
            // The cursor goes to the end first, so that the line break and "then" follow the
            // existing text.
            QTest::keyClick(d->txtValues, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(d->txtValues, Qt::Key_Return);
            typeKeys("then");
            QTest::mouseClick(d->cmdImp, Qt::LeftButton);
            d->cmbBase->setCurrentText("Beta");
            QTest::mouseClick(d->cmdDoImp, Qt::LeftButton);
            // The imported words are joined to the typed ones with a single blank. The box shows
            // the line break as LF, while propertyValue returns it as CR LF.
            EXPECT_EQ(d->txtValues->toPlainText(), "if  else\nthen foo bar end&spc;if");
            EXPECT_EQ(d->propertyValue(0), "if  else\r\nthen foo bar end&spc;if");
            // An empty value takes the source's text without a blank in front. Beta defines no
            // operators, so that value stays empty.
            EXPECT_EQ(d->propertyValue(pellor::languages::PropStringDelimiter), "\"");
            EXPECT_EQ(d->propertyValue(pellor::languages::PropOperators), "");
            EXPECT_TRUE(d->chkLang->isChecked());
            EXPECT_EQ(d->cmbStyle->currentIndex(), 1);

            // With a name present the attributes stay.
            d->chkLang->setChecked(false);
            // From here on the dialog has a name, which is what decides whether an import also
            // brings the source's attributes.
            d->txtName->setText("Named");
            QTest::mouseClick(d->cmdImp, Qt::LeftButton);
            d->cmbBase->setCurrentText("Alpha");
            QTest::mouseClick(d->cmdDoImp, Qt::LeftButton);
            EXPECT_FALSE(d->chkLang->isChecked());
            // A second import adds to the first: Alpha's "begin end" follows the words that came
            // from Beta.
            EXPECT_EQ(d->propertyValue(0), "if  else\r\nthen foo bar end&spc;if begin end");

            // Clear: No keeps everything, Yes empties the values only.
            d->txtExt->setPlainText("nm");
            prompts->answer(vbNo);
            QTest::mouseClick(d->cmdClear, Qt::LeftButton);
            EXPECT_EQ(d->propertyValue(0), "if  else\r\nthen foo bar end&spc;if begin end");
            prompts->answer(vbYes);
            QTest::mouseClick(d->cmdClear, Qt::LeftButton);
            // Clear has to reach every property, not just the one on show, so the loop goes
            // through all the indexes.
            for (int i = 0; i < pellor::languages::LanguagePropertyCount; ++i)
                EXPECT_EQ(d->propertyValue(i), "") << i;
            EXPECT_EQ(d->txtValues->toPlainText(), "");
            EXPECT_EQ(d->txtName->text(), "Named");
            EXPECT_EQ(d->txtExt->toPlainText(), "nm");
            EXPECT_EQ(prompts->askedOf("messageBox").last().text,
                      "Are you sure that you want to clear all the definition fields?");
        });
    });
}

TEST_F(LanguageManager, SavedValuesHaveSingleBlanksAndReadBack)
{
    withManager([&](frmLang *manager) {
        withDialog<frmLangDef>(manager->cmdNew, [&](frmLangDef *d) {
            d->txtName->setText("Spaced");
            d->tbMain->setCurrentIndex(1);
            // The double blank and the line break that follows "while" each become one blank in
            // the file, giving "do while loop". This happens on saving; while the dialog is open,
            // values keep their spacing.
            typeInto(d->txtValues, "do  while");
            QTest::keyClick(d->txtValues, Qt::Key_Return);
            typeKeys("loop");
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        });
        pick(manager, "Spaced");
        withDialog<frmLangDef>(manager->cmdEdit, [&](frmLangDef *d) {
            EXPECT_EQ(d->txtValues->toPlainText(), "do while loop");
        });
    });
    EXPECT_TRUE(readBytes(folder + "Spaced.qvl2").contains("\r\nKeywords=do while loop\r\n"));
}

TEST_F(LanguageManager, RunCommandsAreAddedChangedAndRemoved)
{
    withManager([&](frmLang *manager) {
        pick(manager, "Alpha");
        withDialog<frmLangDef>(manager->cmdEdit, [&](frmLangDef *d) {
            // The run commands are on the third tab, and the status text changes along with the
            // tab.
            d->tbMain->setCurrentIndex(2);
            EXPECT_EQ(d->sB->text(), "Enter file types and related commands");
            ASSERT_EQ(d->lstCom->topLevelItemCount(), 1);

            // Blank names or commands are refused, the dialog staying open.
            const struct { const char *name; const char *lines; } refused[] = {{"   ", "make"}, {"Go", "   "}};
            // One case has a blank name and the other a blank command; either is enough for a
            // refusal. The name box must keep its text as entered, blanks included.
            for (const auto &r : refused) {
                withDialog<frmLangOptions>(d->cmdAdd, [&](frmLangOptions *o) {
                    EXPECT_EQ(o->windowTitle(), "Add Command");
                    o->txtCommand->setText(r.name);
                    o->txtCom->SetText(r.lines);
                    QTest::mouseClick(o->cmdOK, Qt::LeftButton);
                    EXPECT_TRUE(o->isVisible());
                    EXPECT_EQ(o->txtCommand->text(), r.name);
                });
                EXPECT_EQ(prompts->askedOf("messageBox").last().text, kInvalidCommand);
                EXPECT_EQ(prompts->askedOf("messageBox").last().title, "Invalid Input");
            }
            EXPECT_EQ(d->lstCom->topLevelItemCount(), 1);

            // A new command keeps its name's leading blank; Enter and Esc do not close.
            withDialog<frmLangOptions>(d->cmdAdd, [&](frmLangOptions *o) {
                o->txtCommand->setFocus();
                typeKeys(" Run it");
                QTest::keyClick(o->txtCommand, Qt::Key_Return);
                QTest::keyClick(o->txtCommand, Qt::Key_Escape);
                EXPECT_TRUE(o->isVisible());
                // Blanks around the whole command are cut, but the two that indent the second line
                // stay, as the list shows further down.
                o->txtCom->setCrlfText("  cd $fpath\r\n  ./$fname  "); // pasted
                QTest::mouseClick(o->cmdOK, Qt::LeftButton);
                EXPECT_FALSE(o->isVisible());
            });
            ASSERT_EQ(d->lstCom->topLevelItemCount(), 2);
            QTreeWidgetItem *added = d->lstCom->topLevelItem(1);
            EXPECT_EQ(added->text(0), " Run it");
            EXPECT_EQ(added->text(1), "cd $fpath\r\n  ./$fname");

            // Edit and Delete do nothing without a chosen command.
            d->lstCom->clearSelection();
            // With no row chosen, both buttons must leave the list alone, and this dialog must
            // remain the topmost modal one.
            QTest::mouseClick(d->cmdEdit, Qt::LeftButton);
            QTest::mouseClick(d->cmdDelete, Qt::LeftButton);
            EXPECT_EQ(d->lstCom->topLevelItemCount(), 2);
            EXPECT_EQ(QApplication::activeModalWidget(), d);

            // Cancel leaves the row; Done trims the name.
            d->lstCom->setCurrentItem(added);
            // Nobody presses OK here, so withDialog cancels and "changed" must not reach the row.
            withDialog<frmLangOptions>(d->cmdEdit, [&](frmLangOptions *o) {
                EXPECT_EQ(o->txtCommand->text(), " Run it");
                typeInto(o->txtCommand, "changed");
            });
            EXPECT_EQ(added->text(0), " Run it");
            // Adding kept the leading blank in " Run it"; confirming an edit removes it, even with
            // nothing typed.
            withDialog<frmLangOptions>(d->cmdEdit, [&](frmLangOptions *o) {
                QTest::mouseClick(o->cmdOK, Qt::LeftButton);
            });
            EXPECT_EQ(added->text(0), "Run it");
            EXPECT_EQ(d->lstCom->topLevelItemCount(), 2);

            // Delete removes the chosen command at once, without a question.
            const int asked = int(prompts->asked.size());
            d->lstCom->setCurrentItem(d->lstCom->topLevelItem(0));
            QTest::mouseClick(d->cmdDelete, Qt::LeftButton);
            EXPECT_EQ(prompts->asked.size(), asked);
            ASSERT_EQ(d->lstCom->topLevelItemCount(), 1);
            EXPECT_EQ(d->lstCom->topLevelItem(0)->text(0), "Run it");
            // Changes to the command list reach the definition file through this OK.
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
    });
    // In the file a bare LF parts the name from the command, so the line break within the command
    // is written as &newl;. The two blanks after it are the second line's indent.
    EXPECT_TRUE(readBytes(folder + "Alpha.qvl2").contains("\r\nCommand=Run it\ncd $fpath&newl;  ./$fname\r\n"));
    EXPECT_FALSE(readBytes(folder + "Alpha.qvl2").contains("Command=Build"));

    // The Run menu of an Alpha document offers it once the manager has closed.
    ASSERT_TRUE(openDoc("prog.alp", "x"));
    frame->SetLang("Alpha");
    QMenu *run = frame->menu("mnuRun");
    // The menu is not opened on screen, so the signal is sent by hand to have its entries brought
    // up to date.
    emit run->aboutToShow();
    EXPECT_EQ(run->actions().first()->text(), "Run it");
}

TEST_F(LanguageManager, HelpShowsTheRunCommandsPage)
{
    withManager([&](frmLang *manager) {
        withDialog<frmLangDef>(manager->cmdNew, [&](frmLangDef *d) {
            withDialog<frmLangOptions>(d->cmdAdd, [&](frmLangOptions *o) {
                bool helped = false;
                whenModalShows<frmQuickHelp>([&](frmQuickHelp *help) {
                    helped = true;
                    EXPECT_EQ(help->windowTitle(), "Quick Help");
                    EXPECT_TRUE(help->currentUrl().toLocalFile().endsWith("/docs/qh/compile.htm"));
                    // Closing the help inside the callback lets the click on the Help button
                    // return; the run editor underneath must still be open.
                    help->close();
                });
                QTest::mouseClick(o->cmdHelp, Qt::LeftButton);
                EXPECT_TRUE(helped);
                EXPECT_TRUE(o->isVisible());
            });
        });
    });
}

TEST_F(LanguageManager, ClosingRecoloursOpenDocuments)
{
    // "begin" starts at position 0 and "foo" at 6, which are the two places checked. At first only
    // "begin" is a keyword of Alpha.
    frmDoc *doc = openDoc("page.alp", "begin foo");
    ASSERT_TRUE(doc);
    frame->SetLang("Alpha");
    ASSERT_EQ(doc->rt->language(), "Alpha");
    EXPECT_EQ(doc->rt->styleAt(0), pellor::platform::StyleKeyword);
    EXPECT_EQ(doc->rt->styleAt(6), pellor::platform::StyleText);
    withManager([&](frmLang *manager) {
        pick(manager, "Alpha");
        withDialog<frmLangDef>(manager->cmdEdit, [&](frmLangDef *d) {
            d->tbMain->setCurrentIndex(1);
            typeInto(d->txtValues, "foo");
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
        // Not before the manager closes.
        EXPECT_EQ(doc->rt->styleAt(0), pellor::platform::StyleKeyword);
    });
    // With "foo" as the sole keyword the two styles have changed places, without the document
    // being touched.
    EXPECT_EQ(doc->rt->styleAt(0), pellor::platform::StyleText);
    EXPECT_EQ(doc->rt->styleAt(6), pellor::platform::StyleKeyword);
}

TEST_F(LanguageManager, RunMenuLeadsToTheDefinitionByItsFile)
{
    // C++ lives in Cpp.qvl2 and has no commands: the manager opens on it,
    // with no second message about an unknown association.
    ASSERT_TRUE(openDoc("main.cxx", "int x;"));
    frame->SetLang("C++");
    bool edited = false;
    // This waits for the definition dialog, not the manager: choosing the run entry of a language
    // without commands leads straight to it.
    whenModalShows<frmLangDef>([&](frmLangDef *d) {
        edited = true;
        EXPECT_EQ(d->txtName->text(), "C++");
        d->reject();
    });
    ASSERT_TRUE(chooseMenuItem(*frame, "LangCommand", 0));
    EXPECT_TRUE(edited);
    // Exactly one message may appear. The language is called C++ and its file Cpp.qvl2, so a
    // search by name instead of by file would go wrong here.
    ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
    EXPECT_EQ(prompts->askedOf("messageBox")[0].title, "No Commands");
    // The manager stays open beside the frame, the entry chosen.
    frmLang *manager = frmLang::loaded();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isVisible());
    // Here the manager is an ordinary window, unlike the modal one opened from the Tools menu, so
    // it outlives the menu call and the test has to close it.
    EXPECT_FALSE(manager->isModal());
    EXPECT_EQ(manager->lstMain->currentItem()->text(), "Cpp");
    QTest::mouseClick(manager->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(frmLang::loaded());
}

TEST_F(LanguageManager, SaveFailureKeepsTheOldFile)
{
    // Both ways in which a write can fail are tried: no space left, and no right to write.
    for (const bool full : {true, false}) {
        SmallDisk disk(full ? "full" : "readonly");
        PELLOR_REQUIRE_SMALL_DISK(disk);
        // The language folder on the small disk.
        const QString link = QDir(folder).absolutePath();
        // In the first round the path is a real folder, which remove cannot delete and
        // removeRecursively does. The path has to be free before the link can be made.
        QFile::remove(link);
        QDir(link).removeRecursively();
        ASSERT_TRUE(QFile::link(disk.path(), link));
        // The definition must be written before the disk is filled or locked, as it could not be
        // written afterwards.
        ASSERT_TRUE(writeBytes(folder + "Alpha.qvl2", kAlpha));
        if (full)
            disk.fill();
        else
            ASSERT_TRUE(disk.setReadOnly(true));
        prompts->asked.clear();
        withManager([&](frmLang *manager) {
            pick(manager, "Alpha");
            withDialog<frmLangDef>(manager->cmdEdit, [&](frmLangDef *d) {
                d->tbMain->setCurrentIndex(1);
                // The old file is 73 bytes long, so a hundred characters of keywords cannot fit
                // into the space it already has.
                d->txtValues->setPlainText(QString(100, QLatin1Char('k')));
                QTest::mouseClick(d->cmdOK, Qt::LeftButton);
                EXPECT_TRUE(d->isVisible()) << "the edit is still there to keep";
            });
        });
        ASSERT_EQ(prompts->askedOf("messageBox").size(), 1);
        // Just the beginning is compared, since the rest of the message may differ between the two
        // failures.
        EXPECT_TRUE(prompts->askedOf("messageBox")[0].text.startsWith("Unable to write the definition. "))
            << prompts->askedOf("messageBox")[0].text.toStdString();
        EXPECT_EQ(readBytes(folder + "Alpha.qvl2"), kAlpha) << (full ? "full" : "read-only");
        // A failed save must not leave a half-written or temporary file beside the old one.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"Alpha.qvl2"});
        if (!full)
            disk.setReadOnly(false);
        // The link is removed so that the next round can create its own under the same name.
        QFile::remove(link);
    }
}

TEST(LanguageNames, PlainNamesAndTheirFiles)
{
    using namespace pellor::languages;
    // Blanks are removed wherever they stand, while a tab is kept.
    EXPECT_EQ(NameWithoutBlanks(" Shell  Script "), "ShellScript");
    EXPECT_EQ(NameWithoutBlanks("tab\tkept"), "tab\tkept");
    const QString dir = TestEnvironment::instance()->makeDir("names") + "/";
    writeBytes(dir + "html.qvl2", "Name=HTML\r\n");
    // Only html.qvl2 exists, so a file that differs in letter case is taken. Without any match the
    // path is built from the name as given, and once HTML.qvl2 exists the exact name wins.
    EXPECT_EQ(DefinitionPathFor(dir, "HTML"), dir + "html.qvl2");
    EXPECT_EQ(DefinitionPathFor(dir, "Other"), dir + "Other.qvl2");
    writeBytes(dir + "HTML.qvl2", "Name=HTML\r\n");
    EXPECT_EQ(DefinitionPathFor(dir, "HTML"), dir + "HTML.qvl2");
    // Imported text has one entry to a line: the blank within "end if" becomes &spc;, and the line
    // breaks become the blanks between entries.
    EXPECT_EQ(ImportedValues("if\nend if\nelse"), "if end&spc;if else");
}
