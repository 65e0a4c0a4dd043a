#pragma once

#include "platform/json.h"

#include <QList>
#include <QMap>
#include <QtGlobal>

#include <optional>

namespace tarvex::biometrics
{

struct HeartRatePoint {
    qint64 timeMs = 0;
    double bpm = 0.0;

    bool operator==(const HeartRatePoint&) const = default;
};

// The empty summary has every number 0.
struct HeartRateSummary {
    int beatCount = 0;
    double meanBpm = 0.0;
    double minBpm = 0.0;
    double maxBpm = 0.0;
    double rmssdMs = 0.0;
    double sdnnMs = 0.0;
    // Enough intervals for the RMSSD to be reported.
    bool hrvReady = false;

    bool operator==(const HeartRateSummary&) const = default;
};

struct RrInterval {
    qint64 timeMs = 0;
    double rrMs = 0.0;

    bool operator==(const RrInterval&) const = default;
};

// The arithmetic mean, none for an empty list.
std::optional<double> meanOfValues(const QList<double>& values);

// Rows with a positive `bpm` and `timestamp`, in row order.
QList<HeartRatePoint> heartRatePointsFrom(const QList<Json>& rows);
// Over the rows' `rr_ms` from 250 to 2000 ms.
HeartRateSummary summarizeHeartRate(const QList<Json>& rows);
// Intervals of 300 to 1500 ms within a quarter of their local median (11 neighbours, upper median).
QList<RrInterval> cleanRrIntervals(const QList<Json>& rows);
std::optional<double> meanHeartRate(const QList<RrInterval>& intervals);
// Flagged rows' times, ascending; a flag within 300 ms of the last kept one is the same blink.
QList<qint64> blinkTimesFromFlags(const QList<Json>& rows);
// The entry nearest in time within 1500 ms; the first one met wins a tie.
std::optional<double> focusNearestTo(const QMap<qint64, double>& focusByTime, qint64 timeMs);

} // namespace tarvex::biometrics
