/*
 * Feeds a running stress test's per-lane counters from disconnects, signal readings, sensor
 * rejects and phantom shots. The counting functions fetch the lane's record through one helper and
 * do nothing without it. Log entries are written at chosen counts rather than for every event,
 * which keeps a failing lane from flooding the operations log.
 */
#include "range/controller/stress_counting.h"

#include "platform/debug_log.h"
#include "range/controller/controller_seams.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"

#include <QStringList>

#include <cmath>

namespace tarvex::range
{

namespace
{

// Null means either that no test runs or that the lane has no record; callers treat both alike.
StressLaneStats* countersIfRunning(StressTestService& stress, int lane)
{
    return stress.isRunning() ? stress.countersForLane(lane) : nullptr;
}

// The first key that is present and not null decides, even when its value is unusable:
// {"decimal":null,"score":9} gives 9.0, but {"decimal":"9.5","score":9} gives 0.0.
double phantomScore(const Json& shot)
{
    for (const char* key : { "decimal", "decimalScore", "score" }) {
        const auto it = shot.find(key);
        if (it == shot.end() || it->is_null()) {
            continue;
        }
        if (!it->is_number()) {
            return 0.0;
        }
        const double value = it->get<double>();
        return std::isfinite(value) ? value : 0.0;
    }
    return 0.0;
}

qint64 rejectNumber(const Json& reject, const char* key)
{
    const auto it = reject.find(key);
    if (it == reject.end() || !it->is_number()) {
        return 0;
    }
    const double value = it->get<double>();
    // The bound keeps the cast within qint64's range, where a larger double would be undefined
    // behaviour. Fractions are cut toward zero, so 7.9 becomes 7.
    return std::isfinite(value) && std::abs(value) < 1.0e15 ? static_cast<qint64>(value) : 0;
}

} // namespace

SensorReject readSensorReject(const Json& reject)
{
    SensorReject read;
    read.missing = QStringLiteral("?");
    if (!reject.is_object()) {
        return read;
    }
    if (const auto it = reject.find("MISSING"); it != reject.end() && !it->is_null()) {
        // A value that is not a string is kept as its JSON text, so the array [1,2] reads as
        // "[1,2]".
        read.missing = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                       : QString::fromStdString(it->dump());
    }
    read.sensors = rejectNumber(reject, "SENSORS");
    read.shotNum = rejectNumber(reject, "SHOT_NUM");
    return read;
}

void countStressDisconnect(StressTestService& stress, OpsLog& opsLog, int lane)
{
    StressLaneStats* counters = countersIfRunning(stress, lane);
    if (counters == nullptr) {
        return;
    }
    const int n = ++counters->disconnects;
    // Logged on the first and fourth disconnect; the last argument is true only for the fourth.
    if (n == 1 || n == 4) {
        opsLog.logStressTest(lane, QStringLiteral("Disconnected (%1× total)").arg(n), n > 3);
    }
}

void countStressRssi(StressTestService& stress, int lane, int dbm)
{
    StressLaneStats* counters = countersIfRunning(stress, lane);
    if (counters == nullptr) {
        return;
    }
    // A minimum of 0 stands for no reading yet, so the first reading replaces it: -60 then -70
    // then -50 leaves -70.
    if (counters->rssiMin == 0 || dbm < counters->rssiMin) {
        counters->rssiMin = dbm;
    }
    if (dbm > counters->rssiMax) {
        counters->rssiMax = dbm;
    }
}

void countStressSensorReject(StressTestService& stress, OpsLog& opsLog, int lane, const QString& missing)
{
    StressLaneStats* counters = countersIfRunning(stress, lane);
    if (counters == nullptr) {
        return;
    }
    const int n = ++counters->rejects;
    // One reject can raise several sensors' counts: "N, E" adds one to N and one to E. Trimming
    // keeps " E" from becoming a separate key, and empty parts are skipped.
    for (const QString& part : missing.split(QLatin1Char(','))) {
        const QString sensor = part.trimmed();
        if (!sensor.isEmpty()) {
            ++counters->rejectsBySide[sensor];
        }
    }
    if (n == 1 || n == 3 || n == 5) {
        opsLog.logStressTest(
            lane, QStringLiteral("Sensor reject (%1× total, missing %2)").arg(n).arg(missing), n > 4);
    }
}

void countStressPhantom(StressTestService& stress, OpsLog& opsLog, int lane, double score)
{
    StressLaneStats* counters = countersIfRunning(stress, lane);
    if (counters == nullptr) {
        return;
    }
    ++counters->phantomTotal;
    // A score that phantomScore could not read arrives as 0.0 and is counted here too.
    if (score == 0.0) {
        ++counters->phantom00;
    } else if (score >= 10.85) {
        ++counters->phantom109;
    } else {
        ++counters->phantomOther;
    }
    if (counters->phantom109 == 21) {
        opsLog.logStressTest(lane, QStringLiteral("Motor vibration suspected — 21× 10.9 phantoms"), true);
    } else if (counters->phantom00 == 6) {
        opsLog.logStressTest(lane, QStringLiteral("Partial sensor failure — 6× 0.0 phantoms"), true);
    } else if (counters->phantomTotal == 11) {
        opsLog.logStressTest(lane, QStringLiteral("Sensor noise / EMI — 11× phantoms"), false);
    }
}

bool isStressPhantom(
    StressTestService& stress, OpsLog& opsLog, const LaneManager& lanes, int lane, const Json& shot)
{
    if (!stress.isRunning() || !stress.lanesUnderTest().contains(lane)) {
        return false;
    }
    // A lane with an active session keeps its shot; a lane without any state counts as idle.
    const LaneState* state = lanes.lanePointer(lane);
    if (state != nullptr && state->isSessionActive) {
        return false;
    }
    const double score = phantomScore(shot);
    countStressPhantom(stress, opsLog, lane, score);
    debugLog("ControllerService",
        QStringLiteral("Stress test phantom shot lane=%1 score=%2").arg(lane).arg(score));
    // Returned even when the lane has no counter record, so the shot is still held back.
    return true;
}

} // namespace tarvex::range
