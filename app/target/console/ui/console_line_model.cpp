#include "target/console/ui/console_line_model.h"

#include <QColor>
#include <QFontDatabase>

namespace tarvex::target::console
{

ConsoleLineModel::ConsoleLineModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ConsoleLineModel::append(const QString& line)
{
    const int row = static_cast<int>(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
}

void ConsoleLineModel::setSwitches(const ConsoleLineSwitches& switches)
{
    beginResetModel();
    m_switches = switches;
    endResetModel();
}

int ConsoleLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant ConsoleLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size()) {
        return {};
    }
    const QString& line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return rowText(line, m_switches);
    case Qt::UserRole:
        return line;
    case Qt::ForegroundRole:
        switch (lineColour(line)) {
        case ConsoleLineTone::received:
            return QColor(0x3F, 0xB9, 0x50);
        case ConsoleLineTone::error:
            return QColor(0xF8, 0x51, 0x49);
        case ConsoleLineTone::muted:
            return QColor(0x6E, 0x76, 0x81);
        }
        return {};
    case Qt::FontRole:
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    default:
        return {};
    }
}

} // namespace tarvex::target::console

#include "moc_console_line_model.cpp"
