#include "target/console/ui/console_line_filter.h"

#include "target/console/ui/console_line_model.h"

namespace tarvex::target::console
{

ConsoleLineFilter::ConsoleLineFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ConsoleLineFilter::setFilter(const ConsoleFilter& filter)
{
    m_filter = filter;
    invalidateFilter();
}

bool ConsoleLineFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* lines = qobject_cast<const ConsoleLineModel*>(sourceModel());
    if (lines == nullptr) {
        return false;
    }
    const QString line = lines->index(sourceRow, 0, sourceParent).data(Qt::UserRole).toString();
    return passesFilters(line, m_filter) && hasRow(line, lines->switches());
}

} // namespace tarvex::target::console

#include "moc_console_line_filter.cpp"
