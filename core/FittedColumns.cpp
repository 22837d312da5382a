#include "core/FittedColumns.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace pellor {

namespace {

// Watches one list and fits its columns once the event loop is free, so that
// a list filled row by row is measured once.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QTreeView *list) : QObject(list), m_list(list)
    {
        setObjectName(QStringLiteral("columnFitter"));
        list->installEventFilter(this);
        watch(list->model());
    }

    void fitSoon()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            if (m_list->model() != m_model)
                watch(m_list->model());
            FitColumns(m_list);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Resize:
            case QEvent::FontChange:
            case QEvent::StyleChange:
                fitSoon();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QAbstractItemModel *model)
    {
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        if (!model)
            return;
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fitSoon);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ColumnFitter::fitSoon);
        connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fitSoon);
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fitSoon);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fitSoon);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnFitter::fitSoon);
    }

    QTreeView *m_list;
    QPointer<QAbstractItemModel> m_model;
    bool m_pending = false;
};

} // namespace

void FitColumns(QTreeView *list)
{
    QHeaderView *header = list->header();
    const int columns = header->count();
    if (columns < 2)
        return;
    // The view's own measure of a column's rows (public where the base declares it).
    const QAbstractItemView *view = list;
    struct Column
    {
        int index, title, wanted;
    };
    std::vector<Column> open;
    for (int column = 0; column + 1 < columns; ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int title = header->sectionSizeHint(column);
        open.push_back({column, title, std::max(title, view->sizeHintForColumn(column))});
    }
    // The last column keeps at least its title; the others share the rest.
    // Narrow columns get all they want, and what is left is shared evenly by
    // the wide ones, each keeping at least its title.
    int room = list->viewport()->width() - header->sectionSizeHint(columns - 1);
    std::sort(open.begin(), open.end(), [](const Column &a, const Column &b) { return a.wanted < b.wanted; });
    for (size_t i = 0; i < open.size(); ++i) {
        const int share = std::max(0, room) / int(open.size() - i);
        const int width = open[i].wanted <= share ? open[i].wanted : std::max(open[i].title, share);
        header->resizeSection(open[i].index, width);
        room -= width;
    }
}

void KeepColumnsFitted(QTreeView *list)
{
    if (!list || list->findChild<QObject *>(QStringLiteral("columnFitter"), Qt::FindDirectChildrenOnly))
        return;
    auto *fitter = new ColumnFitter(list);
    fitter->fitSoon();
}

} // namespace pellor
