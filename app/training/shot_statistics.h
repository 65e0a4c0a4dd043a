#pragma once

#include "training/shot.h"

#include <QList>

// Small sums over shots that the coaching summary of a session is built from.
namespace tarvex::training
{

double shotDecimalScore(const Shot& shot);
// Real seconds since the epoch.
double shotTimestampSeconds(const Shot& shot);
double sumOf(const QList<double>& values);
double sumOfSquaredDeviations(const QList<double>& values, double mean);
// False for a value that is not a number.
bool isBelow(double value, double threshold);

} // namespace tarvex::training
