#pragma once
// What a list with columns cuts: the texts of every column but the last
// (which takes the room left and may scroll) that do not fit their column
// in the list's font, with the room their picture, tick box and margins take.

#include <QApplication>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTreeWidget>

namespace pellor::test {

inline QStringList cutTexts(const QTreeWidget *list)
{
    QStringList cut;
    const QFontMetrics metrics(list->font());
    QStyle *style = list->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int columns = list->columnCount();
    auto check = [&](int column, const QString &text, int needed) {
        if (list->columnWidth(column) < needed)
            cut << QStringLiteral("column %1: %2 (%3 < %4)").arg(column).arg(text).arg(list->columnWidth(column)).arg(needed);
    };
    for (int column = 0; column + 1 < columns; ++column) {
        if (list->isColumnHidden(column))
            continue;
        check(column, list->headerItem()->text(column), list->header()->sectionSizeHint(column));
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list->topLevelItem(row);
            int needed = metrics.horizontalAdvance(item->text(column)) + margins;
            if (!item->icon(column).isNull())
                needed += list->iconSize().isValid() ? list->iconSize().width()
                                                     : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
            if (item->data(column, Qt::CheckStateRole).isValid())
                needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
            check(column, item->text(column), needed);
        }
    }
    return cut;
}

} // namespace pellor::test
