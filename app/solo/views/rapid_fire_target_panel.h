#pragma once

#include "training/shot.h"

#include <QList>
#include <QWidget>

namespace tarvex::solo
{

// The five turning targets of a 25 m rapid-fire series as rows T1 to T5: the
// score and time of the first shot on each.
class RapidFireTargetPanel : public QWidget
{
    Q_OBJECT

public:
    RapidFireTargetPanel(const QList<training::Shot>& shots, bool hitMissScoring, double scale = 1.0,
        QWidget* parent = nullptr);

    // "---" for a row without a shot.
    QString scoreText(int target) const;
    QString timeText(int target) const;
    QColor scoreColour(int target) const;
};

} // namespace tarvex::solo
