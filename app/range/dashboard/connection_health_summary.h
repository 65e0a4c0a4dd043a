#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::target
{
class ConnectionHealth;
struct ConnectionEvent;
} // namespace tarvex::target

namespace tarvex::range
{

class LaneManager;

// Least-squares slope in dBm per sample over the last 20 samples; none below 10 samples.
std::optional<double> rssiTrendSlope(const QList<int>& samples);
// A falling signal: a slope below -0.3 dBm per sample.
bool isRssiWeak(const QList<int>& samples);

enum class HealthStripTone { none, down, weak, stable };

// What the connection health strip shows.
struct HealthStripState {
    int laneCount = 0;
    int connected = 0;
    QList<int> downLanes;
    QList<int> weakLanes;
    int drops = 0;
    HealthStripTone tone = HealthStripTone::none;
    // "10/12 Connected — Lanes 3, 7 DOWN"; empty when there are no lanes.
    QString text;
    // Only with drops or a lane down does a tap open the connection log.
    bool tappable() const { return drops > 0 || !downLanes.isEmpty(); }
};
HealthStripState healthStripState(const LaneManager& lanes, target::ConnectionHealth& health);
// "26h 5m"
QString uptimeText(const QDateTime& startedAt, const QDateTime& now);

// One chip of the connection log's problem lanes.
struct ProblemLane {
    int lane = 0;
    int disconnects = 0;
    qint64 downtimeSeconds = 0;
    bool downNow = false;
    // "L3: 2x (41s)"
    QString chipText() const;
};
// Lanes with drops or down now, most disconnects first.
QList<ProblemLane> problemLanes(const target::ConnectionHealth& health);
// "RSSI: -71 dBm (session active)", "down 12s, 2 shots synced"; empty when the figure is absent.
QString connectionEventDetail(const target::ConnectionEvent& event);
// "09:30:05"
QString connectionEventTime(const QDateTime& at);

} // namespace tarvex::range
