/*
 * Shows the definition files of the language folder as icons and hands creating, editing and
 * deleting to a frmLangDef dialog opened over the manager. ShowLangs() stores a file's full path
 * in its entry, and that path is the key by which entries are passed to the editor and found
 * again. load() creates the manager on demand and registers it in loadedManager(). Closing it runs
 * through done() to Form_Unload(), which unregisters it before LoadLanguages() rereads the
 * definitions.
 */
#include "languages/frmLangManager.h"

#include "languages/ExtensionMap.h"
#include "languages/frmLangEdit.h"
#include "languages/modLang.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using pellor::platform::AppPaths;
using pellor::platform::MsgBox;

namespace {

// A QPointer turns null by itself if the owner destroys the manager without done() having run. It
// is returned by reference because load() and Form_Unload() assign to it.
QPointer<frmLang> &loadedManager()
{
    static QPointer<frmLang> manager;
    return manager;
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A push button in a dialog is auto-default unless told otherwise, and would take Enter while
    // it has the focus. With this off, Enter goes to cmdEdit, the default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmLang::frmLang(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmLang"));
    setWindowTitle(QStringLiteral("Language Manager"));
    // Not in the task bar, no minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The manager is deleted after it closes, so it has to be created with new, as load() does,
    // and no pointer to it may be used once exec() has returned.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *column = new QVBoxLayout(this);
    fr = new QGroupBox(QStringLiteral("Available Definitions"), this);
    fr->setObjectName(QStringLiteral("fr"));
    auto *inside = new QVBoxLayout(fr);
    lstMain = new QListWidget(fr);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setViewMode(QListView::IconMode);
    lstMain->setMovement(QListView::Static);
    lstMain->setResizeMode(QListView::Adjust);
    lstMain->setWordWrap(true);
    lstMain->setIconSize(QSize(32, 32));
    lstMain->setGridSize(QSize(96, 64));
    lstMain->setSelectionMode(QAbstractItemView::SingleSelection);
    inside->addWidget(lstMain);
    column->addWidget(fr, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdNew = button(QStringLiteral("&New "), "cmdNew", this);
    cmdEdit = button(QStringLiteral("&Edit "), "cmdEdit", this);
    cmdEdit->setDefault(true);
    cmdDel = button(QStringLiteral("&Delete"), "cmdDel", this);
    cmdClose = button(QStringLiteral("&Close"), "cmdClose", this);
    for (QPushButton *b : {cmdNew, cmdEdit, cmdDel, cmdClose})
        buttons->addWidget(b);
    column->addLayout(buttons);

    connect(cmdNew, &QPushButton::clicked, this, &frmLang::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmLang::cmdEdit_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmLang::cmdDel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same
    connect(lstMain, &QListWidget::itemDoubleClicked, this, &frmLang::lstMain_DblClick);

    // A fixed frame, as large as four columns of entries and the buttons need.
    setFixedSize(QSize(470, 300).expandedTo(sizeHint()));
    ShowLangs();
}

frmLang *frmLang::loaded() { return loadedManager(); }

frmLang *frmLang::load(QWidget *owner)
{
    if (!loadedManager())
        loadedManager() = new frmLang(owner);
    return loadedManager();
}

void frmLang::showManager(QWidget *owner)
{
    frmLang *manager = load(owner);
    // Running exec() on a dialog already on screen would nest a second event loop, so it is only
    // raised and the call returns at once, without waiting for it to close.
    if (manager->isVisible()) {
        manager->raise();
        manager->activateWindow();
        return;
    }
    manager->setModal(true);
    manager->exec();
}

QVariant frmLang::ShowLangs()
{
    // Clearing deletes the entries: a QListWidgetItem pointer taken before a refill is dead
    // afterwards, while a key stays usable. A missing folder leaves the list empty.
    lstMain->clear();
    const QString folder = AppPaths::languageFolder();
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    const QIcon picture = style()->standardIcon(QStyle::SP_FileIcon);
    const QStringList files =
        dir.entryList({QStringLiteral("*.qvl2")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        // Only the last dot starts the extension: "a.b.qvl2" is listed as "a.b".
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        auto *entry = new QListWidgetItem(picture, file.left(dot), lstMain);
        // The key has to be built just as SetLanguage() builds it, folder plus file name, because
        // entryOf() compares whole strings, letter case included.
        entry->setData(Qt::UserRole, folder + file);
        entry->setToolTip(file);
    }
    fr->setTitle(QStringLiteral("Language Definitions - [") + QString::number(lstMain->count())
                 + QStringLiteral(" Total]"));
    return {};
}

QString frmLang::keyOf(const QListWidgetItem *entry)
{
    return entry ? entry->data(Qt::UserRole).toString() : QString();
}

QListWidgetItem *frmLang::entryOf(const QString &key) const
{
    for (int i = 0; i < lstMain->count(); ++i) {
        if (keyOf(lstMain->item(i)) == key)
            return lstMain->item(i);
    }
    return nullptr;
}

void frmLang::cmdNew_Click()
{
    frmLangDef editor(this, this);
    editor.DoAction(QStringLiteral("new"));
}

void frmLang::cmdEdit_Click() { lstMain_DblClick(); }

void frmLang::lstMain_DblClick()
{
    const QListWidgetItem *selected = lstMain->currentItem();
    // The current entry can be unselected, for instance after a Ctrl+click on it; then nothing is
    // opened.
    if (!selected || !selected->isSelected())
        return;
    // Copied before the editor opens, since a save there may refill the list and destroy the
    // selected entry.
    const QString key = keyOf(selected);
    {
        frmLangDef editor(this, this);
        editor.DoAction(QStringLiteral("edit"), key);
    }
    // Looks the path up afresh to restore the selection. If the list no longer holds that path,
    // there is nothing to select.
    if (QListWidgetItem *again = entryOf(key)) {
        lstMain->setCurrentItem(again);
        again->setSelected(true);
    }
}

void frmLang::cmdDel_Click()
{
    const QListWidgetItem *selected = lstMain->currentItem();
    if (!selected || !selected->isSelected())
        return;
    frmLangDef editor(this, this);
    // keyOf() returns a copy, so the path outlives the entry if the list is refilled during the
    // delete.
    editor.DoAction(QStringLiteral("delete"), keyOf(selected));
}

// The Close button, Esc and the title bar's close box all end here. Qt defers the deletion asked
// for by WA_DeleteOnClose, so the members still exist when Form_Unload() runs.
void frmLang::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

void frmLang::Form_Unload()
{
    // done() may be called again on a closed dialog; the flag keeps the reload to one per manager.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Unregistered before the reload, so that code running during it no longer gets the closing
    // manager from loaded() or load(). Another manager registered meanwhile is left alone.
    if (loadedManager() == this)
        loadedManager() = nullptr;
    // Whether or not anything changed: the menus, filters and colours follow
    // the folder as it is now.
    pellor::languages::LoadLanguages();
}

// A known language gets the hint about run commands and, if its file is listed, its definition
// opened in the editor. Otherwise the hint about file extensions follows; if the manager is
// already on screen by then, showManager() only raises it.
void frmLang::SetLanguage(const QString &Ext, QWidget *owner)
{
    const QString language = pellor::languages::GetExtLanguage(Ext);
    if (!language.isEmpty()) {
        MsgBox(QStringLiteral("You do not have any commands associated with the language '") + language
                   + QStringLiteral("'.\r\n\r\n- Goto the 'File And Execution' section of 'Edit Language' Dialog Box\r\n"
                                    "- Add few commands to make them available in the Run menu."),
               pellor::platform::vbInformation, QStringLiteral("No Commands"));
        frmLang *manager = load(owner);
        manager->setModal(false);
        manager->show();
        // The entry of the language's own file, whatever that file is named.
        const QString file = pellor::languages::LanguageFileOf(language);
        if (QListWidgetItem *entry = file.isEmpty() ? nullptr : manager->entryOf(AppPaths::languageFolder() + file)) {
            manager->lstMain->setCurrentItem(entry);
            entry->setSelected(true);
            manager->cmdEdit_Click();
            return;
        }
    }
    MsgBox(QStringLiteral("You should associate files with extension '") + Ext
               + QStringLiteral("' to a programming language definition, to perform Compile/Run operations\r\n\r\n"
                                "- Use 'Language Manager' to edit a language definition\r\n"
                                "- Goto the 'Files And Execution' section of 'Edit Language' Dialog Box\r\n"
                                "- Add the file extension to the 'File Extensions' text box \r\n"
                                "- Add few commands to make them available in the Run menu"),
           pellor::platform::vbInformation, QStringLiteral("Unknown Language Association"));
    showManager(owner);
}
