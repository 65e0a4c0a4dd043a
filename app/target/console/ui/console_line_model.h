#pragma once

#include "target/console/console_lines.h"

#include <QAbstractListModel>
#include <QStringList>

namespace tarvex::target::console
{

// The console's own copy of the target log: appending a line costs the same however many came
// before, and the view asks only for the rows it shows.
class ConsoleLineModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ConsoleLineModel(QObject* parent = nullptr);

    void append(const QString& line);
    void setSwitches(const ConsoleLineSwitches& switches);
    const ConsoleLineSwitches& switches() const { return m_switches; }
    const QStringList& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList m_lines;
    ConsoleLineSwitches m_switches;
};

} // namespace tarvex::target::console
