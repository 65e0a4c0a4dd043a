#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::range
{

class LaneManager;
class OpsLog;
class StressTestService;

// A target's reject record: the sensors that did not answer ("?" when not named), how many
// answered and the target's shot number (0 when absent).
struct SensorReject {
    QString missing;
    qint64 sensors = 0;
    qint64 shotNum = 0;
};
SensorReject readSensorReject(const Json& reject);

// What the controller feeds a running range stress test. Each count does
// nothing unless a test runs and the lane has a counter record; the events go
// to the operations log's stress entry.
void countStressDisconnect(StressTestService& stress, OpsLog& opsLog, int lane);
void countStressRssi(StressTestService& stress, int lane, int dbm);
void countStressSensorReject(StressTestService& stress, OpsLog& opsLog, int lane, const QString& missing);
void countStressPhantom(StressTestService& stress, OpsLog& opsLog, int lane, double score);

// True when the shot came from an idle lane under test: it is counted as a phantom and goes no further.
bool isStressPhantom(
    StressTestService& stress, OpsLog& opsLog, const LaneManager& lanes, int lane, const Json& shot);

} // namespace tarvex::range
