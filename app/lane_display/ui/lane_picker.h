#pragma once

#include "lane_display/controller_listing.h"
#include "platform/observable_value.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace tarvex::lane_display
{

using LaneStatusList = ObservableValue<QList<LaneStatusEntry>>;

// The step in which a tablet that has its controller chooses the lane it serves: tiles from the
// lane statuses (or every lane), and a lane number typed by hand. It stores nothing: laneChosen
// hands the number (1 to the lane count) to the owner.
class LanePicker : public QWidget
{
    Q_OBJECT

public:
    // statuses, when given, must outlive the picker; the grid follows its changes.
    LanePicker(QString controllerAddress, LaneStatusList* statuses, int laneCount = kRangeLaneCount,
        QWidget* parent = nullptr);
    ~LanePicker() override;

    bool showAll() const { return m_showAll; }
    void setShowAll(bool showAll);
    // The lane numbers of the tiles as shown.
    QList<int> shownLanes() const;
    // The number field's action: a lane from 1 to the lane count is chosen, anything else ignored.
    void submitTypedLane();

Q_SIGNALS:
    void laneChosen(int lane);
    void backRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildGrid();
    void placeTiles();
    QList<LaneStatusEntry> currentEntries() const;

    QString m_address;
    LaneStatusList* m_statuses;
    int m_statusListener = 0;
    int m_laneCount;
    bool m_showAll = false;
    int m_columns = 0;
    QList<QWidget*> m_tiles;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QLabel* m_waiting = nullptr;
    QCheckBox* m_toggle = nullptr;
    QLineEdit* m_field = nullptr;
};

} // namespace tarvex::lane_display
