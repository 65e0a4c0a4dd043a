#pragma once

#include "range/controller/lane_state.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvex::range
{

// The fields joined with ",", each quoted when it needs it, and a line feed.
QString csvLine(const QStringList& fields);

// The ranking of a practice session with its per-series totals, for the lanes in rank order. Text
// from outside (names, the title) is kept from reading as a spreadsheet formula.
QString practiceSessionCsv(
    const QList<range::LaneState>& lanes, const QDateTime& moment, const QString& title);

} // namespace tarvex::range
