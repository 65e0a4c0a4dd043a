#pragma once

#include "range/controller/controller_seams.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <chrono>

namespace tarvex::range::stress
{

// The likely fault of a lane under test, the first rule that matches; "OK" when none does.
QString stressVerdict(const StressLaneStats& stats);
bool isFlagged(const StressLaneStats& stats);
// Rejects, phantoms, disconnects or ACK failures.
bool hasEvents(const StressLaneStats& stats);
// Events or reconnects.
bool hasActivity(const StressLaneStats& stats);
// "2 rejects (N:2) · 3× 10.9 · 1 disconnects · → SENSOR CABLE ISSUE": the counts above 0.
QString stressDetailsLine(const StressLaneStats& stats);

// 01:30:05
QString formatElapsedHms(std::chrono::milliseconds elapsed);
// 2025-03-08_1405, in local time.
QString stressReportTimestamp(const QDateTime& at);
// "StressTest_<from>_to_<to>[_FINAL].csv"
QString stressReportFileName(const QDateTime& from, const QDateTime& to, bool final);

// What a report says of one test.
struct StressReportFacts {
    std::optional<QDateTime> startedAt;
    std::chrono::seconds interval { 30 };
    std::chrono::milliseconds elapsed { 0 };
    int totalCycles = 0;
    int laneCount = 0;
    bool final = false;
};
QString writeStressReport(const StressReportFacts& facts, const QMap<int, StressLaneStats>& stats);

} // namespace tarvex::range::stress
