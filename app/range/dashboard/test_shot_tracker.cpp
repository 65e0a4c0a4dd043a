#include "range/dashboard/test_shot_tracker.h"

#include "display_protocol/lane_link_messages.h"
#include "range/dashboard/lane_display_names.h"
#include "range/display_link/lane_display_registry.h"

#include <algorithm>

namespace tarvex::range
{

TestShotTracker::TestShotTracker(int windowMs, QObject* parent)
    : QObject(parent)
{
    m_window.setSingleShot(true);
    m_window.setInterval(windowMs);
    connect(&m_window, &QTimer::timeout, this, [this] {
        m_running = false;
        Q_EMIT changed();
    });
}

void TestShotTracker::startTestShot(const QList<int>& lanes)
{
    m_acks.clear();
    m_expectedLanes = lanes;
    m_running = true;
    m_window.start();
    Q_EMIT changed();
}

void TestShotTracker::recordTestAck(qint64 renderedMs)
{
    if (!m_running) {
        return;
    }
    m_acks.append(renderedMs);
    Q_EMIT changed();
}

int TestShotTracker::slow() const
{
    return static_cast<int>(
        std::count_if(m_acks.begin(), m_acks.end(), [](qint64 ms) { return ms > kSlowAboveMs; }));
}

Json TestShotTracker::testShotMessage(int lane)
{
    display_protocol::LaneTestShot shot;
    shot.lane = lane;
    return display_protocol::laneTestShotToJson(shot);
}

QList<int> TestShotTracker::sendTestShot(LaneDisplayRegistry* registry)
{
    const QList<int> lanes = registry ? laneDisplayLanes(*registry) : QList<int>();
    startTestShot(lanes);
    if (!registry) {
        return lanes;
    }
    for (int lane : lanes) {
        const Json message = testShotMessage(lane);
        for (const LaneDisplayClientPtr& client : registry->clientsForLane(lane)) {
            if (client && client->send) {
                client->send(message);
            }
        }
    }
    return lanes;
}

QStringList testShotResultLines(const TestShotTracker& tracker)
{
    const int responded = tracker.responded();
    const int expected = tracker.expected();
    const int slow = tracker.slow();
    QStringList lines;
    lines << QStringLiteral("Test shot results — %1 / %2 tablets responded").arg(responded).arg(expected);
    lines << QStringLiteral("  OK %1 tablets rendered in < 200 ms").arg(responded - slow);
    if (slow >= 1) {
        lines << QStringLiteral("  WARNING: %1 tablets rendered slowly (> 200 ms)").arg(slow);
    }
    if (expected - responded > 0) {
        lines << QStringLiteral("  NO RESPONSE: %1 tablets — no response received").arg(expected - responded);
    }
    if (expected == 0) {
        lines << QStringLiteral("  No primary tablets connected.");
    }
    return lines;
}

} // namespace tarvex::range

#include "moc_test_shot_tracker.cpp"
