#pragma once

#include "range/controller/lane_state.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvex::range
{

// The lanes best first by decimal total, whatever scoring they show; equal totals keep their order.
QList<range::LaneState> rankedPracticeLanes(QList<range::LaneState> lanes);

// The display rules of the practice documents.
QString practiceShooterName(const range::LaneState& lane);
// "10.4" with decimal scoring, else "10".
QString practiceShotText(const range::LaneState& lane, const training::Shot& shot);
// "101.3" with decimal scoring, else "96 (101.3)".
QString practiceTotalText(const range::LaneState& lane);
int practiceInnerTenCount(const range::LaneState& lane);
int practiceSeriesCount(const range::LaneState& lane);
// The sum of series index (from 0) by the display rules.
QString practiceSeriesSum(const range::LaneState& lane, int series);

// "dd MMM yyyy · HH:mm" in English.
QString practiceMomentText(const QDateTime& moment);
// Every character other than A-Z, a-z, 0-9, "_" and "-" becomes one "_".
QString practiceFileStem(const QString& title);

} // namespace tarvex::range
