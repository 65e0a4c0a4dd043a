#pragma once

#include "training/shot.h"

#include <QList>
#include <QMap>
#include <QString>

namespace tarvex::analysis
{

// The clock hour (1 to 12) of a position: positive x towards 3 o'clock, positive y towards 6.
int clockHourOf(double x, double y);
// Hours 1 to 12 with their counts; shots closer than 0.1 mm to the centre are not counted.
QMap<int, int> clockHourCounts(const QList<training::Shot>& shots);
// The trigger-pull zone: 8, 9, 10 for a right-handed shooter, 5, 6, 7 for a left-handed one.
QList<int> handednessZone(bool rightHanded);
QList<int> lowZone();
QList<int> highZone();
// "8-10 o'clock" for three hours, else each hour with " o'clock", joined by ", ".
QString clockZoneText(const QList<int>& hours);
int countInHours(const QMap<int, int>& counts, const QList<int>& hours);

} // namespace tarvex::analysis
