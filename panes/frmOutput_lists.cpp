// The assistant pane's task, note and recent-file lists: their files, their
// toolbars, menus, sorting and the recent list's pictures. A list's file is
// read at start; its widget is made and filled when first needed.

#include "panes/frmOutput.h"

#include "Explorer Controls/modapi.h"
#include "core/ListViewFile.h"
#include "core/modFile.h"
#include "documents/DocumentSlots.h"
#include "panes/frmTask.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/savefile/SaveFile.h"
#include "platform/text/modUtils.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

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

namespace {

// The file of each list, by frmOutput::ListKind, and its number of columns.
struct ListFileDesign
{
    const char *name;
    int columns;
};
constexpr ListFileDesign kListFiles[] = {{"tasks.dat", 6}, {"notes.dat", 4}, {"recent.dat", 3}};

} // namespace

void frmOutput::wireList(ListKind kind)
{
    QTreeWidget *list = m_lists[kind].list;
    switch (kind) {
    case ListTasks:
        list->setProperty(pellor::ListCheckboxesProperty, true);
        list->setProperty(pellor::ListTimeColumnsProperty, QVariant::fromValue(QList<int>{TaskModified}));
        break;
    case ListNotes:
        list->setProperty(pellor::ListTimeColumnsProperty, QVariant::fromValue(QList<int>{NoteDate}));
        break;
    case ListRecent:
        list->setProperty(pellor::ListTimeColumnsProperty, QVariant::fromValue(QList<int>{2}));
        break;
    }
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->viewport()->installEventFilter(this);
    list->setProperty(kOrderProperty, int(Qt::AscendingOrder));
    if (kind == ListRecent) {
        list->installEventFilter(this); // Enter opens the file, as a double click does
        return;
    }

    // The header's own sorting flips only on the same column; ours always reverses.
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [this, list](int column) { listColumnClick(list, column); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &pos) { showListMenu(list, pos); });
    if (kind != ListTasks)
        return;
    connect(list, &QTreeWidget::itemChanged, this, [this, list](QTreeWidgetItem *row, int column) {
        // Only a tick the user changed: the program ticks rows through
        // SetTaskRowState, which gives them the matching look at once.
        if (column != 0)
            return;
        const bool ticked = pellor::ListRowChecked(row);
        if (ticked == row->data(0, pellor::ListGhostedRole).toBool())
            return;
        frmTask dialog(list, window());
        if (dialog.DoAction(QStringLiteral("check"), row))
            saveList(list);
    });
}

void frmOutput::readLists()
{
    // Only the files are read at start; their rows go into a list when it is made.
    for (ListKind kind : {ListTasks, ListNotes, ListRecent}) {
        QFile file(listFile(QString::fromLatin1(kListFiles[kind].name)));
        m_lists[kind].unbuilt = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A recent file that is gone drops out at start, as SetIcons(0) drops it
    // from a list made; the others get their picture keys, as a list made
    // would write them.
    ListPart &recent = m_lists[ListRecent];
    const int columns = kListFiles[ListRecent].columns;
    QList<pellor::ListViewRow> rows = pellor::ParseListViewFile(recent.unbuilt, columns);
    const qsizetype before = rows.size();
    rows.removeIf([](const pellor::ListViewRow &row) {
        return !pellor::GetLongPath(row.subItems.value(0) + QLatin1Char('/') + row.text);
    });
    if (rows.size() == before)
        return;
    for (pellor::ListViewRow &row : rows)
        row.icon = pellor::explorer::GetIconKey(row.text);
    recent.unbuilt = pellor::FormatListViewFile(rows, columns);
    saveList(ListRecent);
}

void frmOutput::fillList(ListKind kind)
{
    ListPart &part = m_lists[kind];
    QTreeWidget *list = part.list;
    const auto rows = part.unbuiltRows ? *std::exchange(part.unbuiltRows, std::nullopt)
                                       : pellor::ParseListViewFile(part.unbuilt, kListFiles[kind].columns);
    part.unbuilt.clear();
    switch (kind) {
    case ListTasks: {
        // Rows going in are no tick of the user's.
        const QSignalBlocker block(list);
        pellor::FillListView(list, rows, true, PanePicture);
        // A task row keeps a picture; a row whose picture field was lost gets the
        // one its tick gives, so a later tick by the user is told apart.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = list->topLevelItem(i);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            if (!row->data(0, pellor::ListIconRole).isValid()
                || pellor::ListRowChecked(row) != row->data(0, pellor::ListGhostedRole).toBool())
                SetTaskRowState(row, pellor::ListRowChecked(row));
        }
        // The task list comes sorted on "Modified At", newest first, as a click
        // on that header sorts it.
        listColumnClick(list, TaskModified);
        break;
    }
    case ListNotes:
        pellor::FillListView(list, rows, true, PanePicture);
        // It stands descending: its first header click sorts ascending.
        list->setProperty(kOrderProperty, int(Qt::DescendingOrder));
        break;
    case ListRecent:
        // The files gone at start dropped out then (readLists).
        pellor::FillListView(list, rows, false);
        giveRecentPictures();
        break;
    }
}

void frmOutput::saveList(QTreeWidget *list)
{
    for (ListKind kind : {ListTasks, ListNotes, ListRecent})
        if (m_lists[kind].list == list)
            return saveList(kind);
}

void frmOutput::saveList(ListKind kind)
{
    // Written once the changes in hand are all made: files opened together
    // (a selection of many, a project) write the recent list once.
    const bool waiting = std::find(m_listsToSave.cbegin(), m_listsToSave.cend(), true) != m_listsToSave.cend();
    m_listsToSave[kind] = true;
    if (!waiting)
        QTimer::singleShot(0, this, &frmOutput::writeChangedLists);
}

void frmOutput::writeChangedLists()
{
    for (ListKind kind : {ListTasks, ListNotes, ListRecent})
        if (std::exchange(m_listsToSave[kind], false))
            submitList(kind);
}

void frmOutput::submitList(ListKind kind)
{
    const ListPart &part = m_lists[kind];
    const QString name = QString::fromLatin1(kListFiles[kind].name);
    QDir().mkpath(pellor::platform::AppPaths::appDataFolder()); // a data folder removed while running comes back
    // A list not made yet is written as its file was read, with the changes
    // made since; the text of its rows is made on the writer's thread.
    if (part.list)
        m_listWriter.submit(listFile(name), pellor::ListViewFileBytes(part.list));
    else if (part.unbuiltRows)
        m_listWriter.submit(listFile(name), [rows = *part.unbuiltRows, columns = kListFiles[kind].columns] {
            return pellor::FormatListViewFile(rows, columns);
        });
    else
        m_listWriter.submit(listFile(name), part.unbuilt);
}

void frmOutput::reportListWrites()
{
    for (const pellor::platform::BackgroundWriter::Result &result : m_listWriter.takeResults()) {
        const QString name = QFileInfo(result.path).fileName();
        if (result.ok) {
            m_unsavedLists.removeAll(name);
            continue;
        }
        // Told once until a write succeeds again; the list stays as it is on screen.
        if (m_unsavedLists.contains(name))
            continue;
        m_unsavedLists << name;
        prompt::MsgBox(QStringLiteral("Unable to save the list to %1\r\n\r\n%2\r\n\r\nThe list is kept open and "
                                      "will be saved at its next change.")
                           .arg(QDir::toNativeSeparators(result.path), result.error),
                       prompt::vbExclamation, QString());
    }
}

void frmOutput::saveLists()
{
    m_listsToSave.fill(false);
    for (ListKind kind : {ListTasks, ListNotes, ListRecent})
        submitList(kind);
    // Written before the program goes on (it may be ending).
    m_listWriter.waitForDone();
    reportListWrites();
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
    if (!m_lists[ListRecent].list) {
        addUnbuiltRecentFile(name, folder);
        return;
    }

    QTreeWidget *lstRec = m_lists[ListRecent].list;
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
    saveList(ListRecent);
}

void frmOutput::addUnbuiltRecentFile(const QString &name, const QString &folder)
{
    // The same steps on the rows the list will be made from, down to the
    // picture key the row would be given.
    ListPart &part = m_lists[ListRecent];
    if (!part.unbuiltRows) {
        part.unbuiltRows = pellor::ParseListViewFile(part.unbuilt, kListFiles[ListRecent].columns);
        part.unbuilt.clear();
    }
    QList<pellor::ListViewRow> &rows = *part.unbuiltRows;
    rows.removeIf([&](const pellor::ListViewRow &row) {
        return row.text.compare(name, Qt::CaseInsensitive) == 0
               && row.subItems.value(0).compare(folder, Qt::CaseInsensitive) == 0;
    });
    rows.prepend({name, {folder, pellor::ListTimeStamp()}, pellor::explorer::GetIconKey(name), false});
    saveList(ListRecent);
}

void frmOutput::setRecentPicture(QTreeWidgetItem *row)
{
    namespace explorer = pellor::explorer;
    // The tree's own rule: one picture per icon key, asked once.
    const QString key = explorer::GetIconKey(row->text(0));
    if (!m_recentIcons.contains(key))
        m_recentIcons.insert(key, explorer::IconProvider::instance().fileIcon(recentPath(row)));
    pellor::SetListRowIcon(row, key, [this](const QVariant &k) { return recentIcon(k); });
}

void frmOutput::giveRecentPictures()
{
    QTreeWidget *list = m_lists[ListRecent].list;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        if (!row->data(0, pellor::ListIconRole).isValid())
            setRecentPicture(row);
    }
}

void frmOutput::SetIcons(int Index)
{
    QTreeWidget *lstRec = this->lstRec();
    if (Index != 0) {
        if (QTreeWidgetItem *row = lstRec->topLevelItem(Index - 1))
            setRecentPicture(row);
        return;
    }
    bool dropped = false;
    for (int i = lstRec->topLevelItemCount() - 1; i >= 0; --i) {
        if (!pellor::GetLongPath(recentPath(lstRec->topLevelItem(i)))) {
            delete lstRec->takeTopLevelItem(i);
            dropped = true;
        }
    }
    giveRecentPictures();
    if (dropped)
        saveList(ListRecent);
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
    frmTask dialog(lstTodo(), window());
    bool changed = false;
    if (key == QLatin1String("new")) {
        changed = dialog.DoAction(QStringLiteral("new"));
    } else if (key == QLatin1String("edit")) {
        if (QTreeWidgetItem *row = selectedRow(lstTodo()))
            changed = dialog.DoAction(QStringLiteral("edit"), row);
    } else if (key == QLatin1String("del")) {
        if (QTreeWidgetItem *row = lstTodo()->currentItem(); row && row->isSelected()) {
            delete row;
            changed = true;
        }
    }
    if (changed)
        saveList(lstTodo());
}

void frmOutput::tbNotes_ButtonClick(const QString &key)
{
    frmNotes dialog(lstNotes(), window());
    bool changed = false;
    if (key == QLatin1String("new")) {
        changed = dialog.DoAction(QStringLiteral("new"));
    } else if (key == QLatin1String("edit")) {
        if (QTreeWidgetItem *row = selectedRow(lstNotes()))
            changed = dialog.DoAction(QStringLiteral("edit"), row);
    } else if (key == QLatin1String("del")) {
        if (QTreeWidgetItem *row = lstNotes()->currentItem(); row && row->isSelected()) {
            delete row;
            changed = true;
        }
    }
    if (changed)
        saveList(lstNotes());
}

void frmOutput::tbRec_ButtonClick(const QString &key)
{
    if (key == QLatin1String("open")) {
        openSelectedRecent();
    } else if (key == QLatin1String("rem")) {
        if (QTreeWidgetItem *row = lstRec()->currentItem(); row && row->isSelected()) {
            delete row;
            saveList(lstRec());
        }
    } else if (key == QLatin1String("remall")) {
        if (lstRec()->topLevelItemCount() == 0)
            return;
        if (prompt::MsgBox(QStringLiteral("Are you sure that you want to delete the entire shortcuts in 'Recent'list?"),
                           prompt::vbQuestion | prompt::vbYesNo, QStringLiteral("Confirm Clearence"))
            != prompt::vbYes)
            return;
        lstRec()->clear();
        saveList(lstRec());
    }
}

void frmOutput::openSelectedRecent()
{
    QTreeWidgetItem *row = selectedRow(lstRec());
    if (!row)
        return;
    // OpenDocumentFile tells the user why a file cannot be opened; its row goes.
    if (!OpenDocumentFile(recentPath(row))) {
        delete row;
        saveList(lstRec());
    }
}

void frmOutput::listDoubleClick(QTreeWidget *list)
{
    if (list == lstRec()) {
        openSelectedRecent();
        return;
    }
    const bool tasks = list == lstTodo();
    if (list->topLevelItemCount() == 0) {
        tasks ? tbTasks_ButtonClick(QStringLiteral("new")) : tbNotes_ButtonClick(QStringLiteral("new"));
        return;
    }
    tasks ? tbTasks_ButtonClick(QStringLiteral("edit")) : tbNotes_ButtonClick(QStringLiteral("edit"));
}

void frmOutput::showListMenu(QTreeWidget *list, const QPoint &pos)
{
    viewMenu();
    const bool tasks = list == lstTodo();
    mnuSTasks->menuAction()->setVisible(tasks);
    mnuSNotes->menuAction()->setVisible(!tasks);
    mnuBreak->setVisible(true);
    mnuView->popup(list->viewport()->mapToGlobal(pos));
}
