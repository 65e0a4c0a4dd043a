#pragma once

#include "target/console/console_lines.h"

#include <QSortFilterProxyModel>

namespace tarvex::target::console
{

// The lines the console's list shows: the Shots Only switch, the filter text and the raw and
// JSON switches; a line left out takes no row.
class ConsoleLineFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ConsoleLineFilter(QObject* parent = nullptr);

    void setFilter(const ConsoleFilter& filter);
    const ConsoleFilter& filter() const { return m_filter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ConsoleFilter m_filter;
};

} // namespace tarvex::target::console
