// The assistant pane's task, note and recent-file lists: their files, their
// toolbars, menus, sorting and the recent list's pictures.

#include "panes/frmOutput.h"

#include "Explorer Controls/modapi.h"
#include "core/ListViewFile.h"
#include "core/modFile.h"
#include "documents/DocumentSlots.h"
#include "panes/frmTask.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/modUtils.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeWidget>

using namespace pellor::panes;
namespace prompt = pellor::platform;

namespace {

const char *kOrderProperty = "listSortOrder";

QString recentPath(const QTreeWidgetItem *row)
{
    return row->text(1) + QLatin1Char('/') + row->text(0);
}

} // namespace

QString frmOutput::listFile(const QString &name) { return pellor::platform::AppPaths::appDataFolder() + name; }

void frmOutput::wireLists()
{
    lstTodo->setProperty(pellor::ListCheckboxesProperty, true);
    lstTodo->setProperty(pellor::ListTimeColumnsProperty, QVariant::fromValue(QList<int>{TaskModified}));
    lstNotes->setProperty(pellor::ListTimeColumnsProperty, QVariant::fromValue(QList<int>{NoteDate}));
    lstRec->setProperty(pellor::ListTimeColumnsProperty, QVariant::fromValue(QList<int>{2}));

    for (QTreeWidget *list : {lstTodo, lstNotes, lstRec}) {
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->viewport()->installEventFilter(this);
        list->setProperty(kOrderProperty, int(Qt::AscendingOrder));
    }
    for (QTreeWidget *list : {lstTodo, lstNotes}) {
        // The header's own sorting flips only on the same column; ours always reverses.
        list->header()->setSectionsClickable(true);
        list->header()->setSortIndicatorShown(false);
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [this, list](int column) { listColumnClick(list, column); });
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint &pos) { showListMenu(list, pos); });
    }
    connect(lstTodo, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row, int column) {
        // Only a tick the user changed: the program ticks rows through
        // SetTaskRowState, which gives them the matching look at once.
        if (column != 0)
            return;
        const bool ticked = pellor::ListRowChecked(row);
        if (ticked == row->data(0, pellor::ListGhostedRole).toBool())
            return;
        frmTask dialog(lstTodo, window());
        if (dialog.DoAction(QStringLiteral("check"), row))
            saveList(lstTodo);
    });

    for (auto [bar, handler] : {std::pair{tbTasks, &frmOutput::tbTasks_ButtonClick},
                                std::pair{tbNotes, &frmOutput::tbNotes_ButtonClick},
                                std::pair{tbRec, &frmOutput::tbRec_ButtonClick}}) {
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            connect(a, &QAction::triggered, this, [this, handler, key = a->objectName()] { (this->*handler)(key); });
        }
    }
    for (QAction *a : mnuT)
        connect(a, &QAction::triggered, this, [this, i = a->property("index").toInt()] { mnuT_Click(i); });
    for (QAction *a : mnuN)
        connect(a, &QAction::triggered, this, [this, i = a->property("index").toInt()] { mnuN_Click(i); });
}

void frmOutput::loadLists()
{
    {
        // Rows going in are no tick of the user's.
        const QSignalBlocker block(lstTodo);
        pellor::LoadListViewFromFile(listFile(QStringLiteral("tasks.dat")), lstTodo, true, PanePicture);
    }
    pellor::LoadListViewFromFile(listFile(QStringLiteral("notes.dat")), lstNotes, true, PanePicture);
    pellor::LoadListViewFromFile(listFile(QStringLiteral("recent.dat")), lstRec, false);
    // A task row keeps a picture; a row whose picture field was lost gets the
    // one its tick gives, so a later tick by the user is told apart.
    for (int i = 0; i < lstTodo->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lstTodo->topLevelItem(i);
        const QSignalBlocker block(lstTodo);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        if (!row->data(0, pellor::ListIconRole).isValid() || pellor::ListRowChecked(row)
            != row->data(0, pellor::ListGhostedRole).toBool())
            SetTaskRowState(row, pellor::ListRowChecked(row));
    }
    SetIcons(0);
}

bool frmOutput::saveList(QTreeWidget *list)
{
    const QString name = list == lstTodo ? QStringLiteral("tasks.dat")
                       : list == lstNotes ? QStringLiteral("notes.dat")
                                          : QStringLiteral("recent.dat");
    QString error;
    QDir().mkpath(pellor::platform::AppPaths::appDataFolder()); // a data folder removed while running comes back
    if (pellor::SaveListViewToFile(listFile(name), list, &error)) {
        m_unsavedLists.removeAll(name);
        return true;
    }
    // Told once until a write succeeds again; the list stays as it is on screen.
    if (!m_unsavedLists.contains(name)) {
        m_unsavedLists << name;
        prompt::MsgBox(QStringLiteral("Unable to save the list to %1\r\n\r\n%2\r\n\r\nThe list is kept open and "
                                      "will be saved at its next change.")
                           .arg(QDir::toNativeSeparators(listFile(name)), error),
                       prompt::vbExclamation, QString());
    }
    return false;
}

void frmOutput::saveLists()
{
    saveList(lstTodo);
    saveList(lstNotes);
    saveList(lstRec);
}

QIcon frmOutput::recentIcon(const QVariant &key) const { return m_recentIcons.value(key.toString()); }

void frmOutput::AddRecentFile(const QString &mFilename)
{
    QString file = mFilename;
    if (const auto longForm = pellor::GetLongPath(mFilename);
        longForm && longForm->compare(mFilename, Qt::CaseInsensitive) != 0)
        file = pellor::TrimBlanks(*longForm);
    const QString name = pellor::GetLastPart(file, QStringLiteral("/"));
    const QString folder = pellor::StripLastPart(file, QStringLiteral("/"));

    for (int i = lstRec->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem *row = lstRec->topLevelItem(i);
        if (row->text(0).compare(name, Qt::CaseInsensitive) == 0
            && row->text(1).compare(folder, Qt::CaseInsensitive) == 0)
            delete lstRec->takeTopLevelItem(i);
    }
    auto *row = new pellor::ListRowItem;
    row->setText(0, name);
    row->setText(1, folder);
    row->setText(2, pellor::ListTimeStamp());
    lstRec->insertTopLevelItem(0, row);
    SetIcons(1);
    saveList(lstRec);
}

void frmOutput::SetIcons(int Index)
{
    namespace explorer = pellor::explorer;
    auto pictureOf = [this](QTreeWidgetItem *row) {
        // The tree's own rule: one picture per icon key, asked once.
        const QString key = explorer::GetIconKey(row->text(0));
        if (!m_recentIcons.contains(key))
            m_recentIcons.insert(key, explorer::IconProvider::instance().fileIcon(recentPath(row)));
        pellor::SetListRowIcon(row, key, [this](const QVariant &k) { return recentIcon(k); });
    };
    if (Index != 0) {
        if (QTreeWidgetItem *row = lstRec->topLevelItem(Index - 1))
            pictureOf(row);
        return;
    }
    bool dropped = false;
    for (int i = lstRec->topLevelItemCount() - 1; i >= 0; --i) {
        if (!pellor::GetLongPath(recentPath(lstRec->topLevelItem(i)))) {
            delete lstRec->takeTopLevelItem(i);
            dropped = true;
        }
    }
    for (int i = 0; i < lstRec->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lstRec->topLevelItem(i);
        if (!row->data(0, pellor::ListIconRole).isValid())
            pictureOf(row);
    }
    if (dropped)
        saveList(lstRec);
}

void frmOutput::listColumnClick(QTreeWidget *list, int column)
{
    const auto before = Qt::SortOrder(list->property(kOrderProperty).toInt());
    const auto order = before == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    list->setProperty(kOrderProperty, int(order));
    list->setSortingEnabled(true);
    list->header()->setSortIndicatorShown(true);
    list->sortByColumn(column, order);
}

void frmOutput::mnuT_Click(int Index)
{
    static const char *keys[] = {"new", "edit", "del"};
    if (Index >= 0 && Index < 3)
        tbTasks_ButtonClick(QString::fromLatin1(keys[Index]));
}

void frmOutput::mnuN_Click(int Index)
{
    static const char *keys[] = {"new", "edit", "del"};
    if (Index >= 0 && Index < 3)
        tbNotes_ButtonClick(QString::fromLatin1(keys[Index]));
}

namespace {

// The row the user works on: the selected one, null when none or blank.
QTreeWidgetItem *selectedRow(QTreeWidget *list)
{
    QTreeWidgetItem *row = list->currentItem();
    if (!row || !row->isSelected() || pellor::TrimBlanks(row->text(0)).isEmpty())
        return nullptr;
    return row;
}

} // namespace

void frmOutput::tbTasks_ButtonClick(const QString &key)
{
    frmTask dialog(lstTodo, window());
    bool changed = false;
    if (key == QLatin1String("new")) {
        changed = dialog.DoAction(QStringLiteral("new"));
    } else if (key == QLatin1String("edit")) {
        if (QTreeWidgetItem *row = selectedRow(lstTodo))
            changed = dialog.DoAction(QStringLiteral("edit"), row);
    } else if (key == QLatin1String("del")) {
        if (QTreeWidgetItem *row = lstTodo->currentItem(); row && row->isSelected()) {
            delete row;
            changed = true;
        }
    }
    if (changed)
        saveList(lstTodo);
}

void frmOutput::tbNotes_ButtonClick(const QString &key)
{
    frmNotes dialog(lstNotes, window());
    bool changed = false;
    if (key == QLatin1String("new")) {
        changed = dialog.DoAction(QStringLiteral("new"));
    } else if (key == QLatin1String("edit")) {
        if (QTreeWidgetItem *row = selectedRow(lstNotes))
            changed = dialog.DoAction(QStringLiteral("edit"), row);
    } else if (key == QLatin1String("del")) {
        if (QTreeWidgetItem *row = lstNotes->currentItem(); row && row->isSelected()) {
            delete row;
            changed = true;
        }
    }
    if (changed)
        saveList(lstNotes);
}

void frmOutput::tbRec_ButtonClick(const QString &key)
{
    if (key == QLatin1String("open")) {
        openSelectedRecent();
    } else if (key == QLatin1String("rem")) {
        if (QTreeWidgetItem *row = lstRec->currentItem(); row && row->isSelected()) {
            delete row;
            saveList(lstRec);
        }
    } else if (key == QLatin1String("remall")) {
        if (lstRec->topLevelItemCount() == 0)
            return;
        if (prompt::MsgBox(QStringLiteral("Are you sure that you want to delete the entire shortcuts in 'Recent'list?"),
                           prompt::vbQuestion | prompt::vbYesNo, QStringLiteral("Confirm Clearence"))
            != prompt::vbYes)
            return;
        lstRec->clear();
        saveList(lstRec);
    }
}

void frmOutput::openSelectedRecent()
{
    QTreeWidgetItem *row = selectedRow(lstRec);
    if (!row)
        return;
    // OpenDocumentFile tells the user why a file cannot be opened; its row goes.
    if (!OpenDocumentFile(recentPath(row))) {
        delete row;
        saveList(lstRec);
    }
}

void frmOutput::listDoubleClick(QTreeWidget *list)
{
    if (list == lstRec) {
        openSelectedRecent();
        return;
    }
    const bool tasks = list == lstTodo;
    if (list->topLevelItemCount() == 0) {
        tasks ? tbTasks_ButtonClick(QStringLiteral("new")) : tbNotes_ButtonClick(QStringLiteral("new"));
        return;
    }
    tasks ? tbTasks_ButtonClick(QStringLiteral("edit")) : tbNotes_ButtonClick(QStringLiteral("edit"));
}

void frmOutput::showListMenu(QTreeWidget *list, const QPoint &pos)
{
    const bool tasks = list == lstTodo;
    mnuSTasks->menuAction()->setVisible(tasks);
    mnuSNotes->menuAction()->setVisible(!tasks);
    mnuBreak->setVisible(true);
    mnuView->popup(list->viewport()->mapToGlobal(pos));
}
