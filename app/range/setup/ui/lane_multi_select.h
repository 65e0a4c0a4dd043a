#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tarvex::range
{

class LaneManager;

// The range's lane picker: "All" takes every connected lane, "None" empties the choice, a count
// of the chosen over the connected lanes, and one chip per lane in ascending order; a lane without
// a connected target cannot be chosen. With no lanes it shows the empty text.
class LaneMultiSelect : public QWidget
{
    Q_OBJECT

public:
    LaneMultiSelect(LaneManager& lanes, QSet<int> selection, std::function<void(const QSet<int>&)> onChanged,
        QString emptyText, QColor accent, QWidget* parent = nullptr);

    const QSet<int>& selection() const { return m_selection; }
    void refresh();

private:
    void choose(QSet<int> selection);

    LaneManager& m_lanes;
    QSet<int> m_selection;
    std::function<void(const QSet<int>&)> m_onChanged;
    QString m_emptyText;
    QColor m_accent;
    QLabel* m_count;
    QWidget* m_chips;
};

} // namespace tarvex::range
