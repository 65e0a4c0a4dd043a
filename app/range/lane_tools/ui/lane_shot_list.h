#pragma once

#include "range/lane_tools/lane_shot_list_model.h"

#include <QWidget>

class QVBoxLayout;

namespace tarvex::range
{

// A lane's shots, newest first, up to a row limit, with "+ n more shots" below
// when some are left out and the group summary when there are match shots.
class LaneShotList : public QWidget
{
    Q_OBJECT

public:
    explicit LaneShotList(QWidget* parent = nullptr);

    void showShots(const ShotList& matchShots, const ShotList& sightingShots, bool useDecimal, int rowLimit);
    const LaneShotListModel& model() const { return m_model; }
    // The texts on show, row by row: number, decimal, integer, direction.
    QStringList rowTexts(int row) const;
    QString moreText() const;

private:
    LaneShotListModel m_model;
    QVBoxLayout* m_column;
};

} // namespace tarvex::range
