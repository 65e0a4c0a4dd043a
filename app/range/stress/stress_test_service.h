#pragma once

#include "platform/json.h"
#include "range/controller/controller_seams.h"
#include "range/stress/stress_test_clock.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::range
{
class ControllerService;
class OpsLog;
} // namespace tarvex::range

namespace tarvex::range::stress
{

// What a stress test uses of the range: the controller's, or a test's own.
struct StressTestRange {
    std::function<bool()> competitionMode;
    std::function<QList<int>()> activeLanes;
    std::function<bool(int lane, const Json& command)> sendToLane;
};
StressTestRange rangeOf(ControllerService& controller);

// A finished test, kept until it is cleared.
struct StressTestResult {
    QDateTime startedAt;
    // startedAt plus the running time, so that pauses are not in it.
    QDateTime endedAt;
    std::chrono::seconds interval { 30 };
    int totalCycles = 0;
    QMap<int, StressLaneStats> stats;
    int reportsSaved = 0;
    std::optional<QString> lastReportPath;
};

// The burn-in of the range's targets: while no session runs, the paper feed test on every chosen
// lane at a fixed interval, the controller's counts of what the targets report meanwhile, a CSV
// report every 30 minutes and at the end, and the operations log's start and completion. It is the
// controller's stress seam, so the controller's counts land in this test's records.
class StressTestService : public QObject, public range::StressTestService
{
    Q_OBJECT

public:
    static constexpr std::chrono::minutes kReportEvery { 30 };

    explicit StressTestService(OpsLog& opsLog, QObject* parent = nullptr);
    ~StressTestService() override;

    // The time the test counts with; tests hand in a faster one before a start.
    void setClock(StressTestClock clock) { m_clock = clock; }
    const StressTestClock& clock() const { return m_clock; }

    void setInterval(std::chrono::seconds interval) { m_interval = interval; }
    std::chrono::seconds interval() const { return m_interval; }
    void setLanes(QList<int> lanes) { m_lanes = std::move(lanes); }
    const QList<int>& lanes() const { return m_lanes; }
    void setMaxDuration(std::optional<std::chrono::milliseconds> limit) { m_maxDuration = limit; }
    std::optional<std::chrono::milliseconds> maxDuration() const { return m_maxDuration; }

    // No text when the test started, else why it did not.
    std::optional<QString> start(ControllerService& controller);
    std::optional<QString> start(StressTestRange range);
    void stop();
    void pause();
    void resume();
    // The path written; none when the report could not be written (the reason in lastReportError).
    std::optional<QString> saveReport(bool final = false);
    std::chrono::milliseconds elapsed() const;
    int flaggedCount() const;
    void clearResult();
    // One cycle: the paper feed test on every lane under test, in turn.
    void sendTestCommand();
    QString writeStressReport(bool final) const;

    bool isRunning() const override { return m_startedAt.has_value(); }
    QSet<int> lanesUnderTest() const override { return m_underTest; }
    StressLaneStats* countersForLane(int lane) override;
    void countReconnect(int lane) override;

    bool isPaused() const { return m_paused; }
    std::optional<QDateTime> startedAt() const { return m_startedAt; }
    int totalCycles() const { return m_totalCycles; }
    int reportsSaved() const { return m_reportsSaved; }
    const std::optional<QString>& lastReportPath() const { return m_lastReportPath; }
    const QString& lastReportError() const { return m_lastReportError; }
    const QMap<int, StressLaneStats>& stats() const { return m_stats; }
    const std::optional<StressTestResult>& result() const { return m_result; }

Q_SIGNALS:
    void changed();

private:
    void startCycleTimer();
    void notify() { Q_EMIT changed(); }

    OpsLog& m_opsLog;
    StressTestClock m_clock;
    std::chrono::seconds m_interval { 30 };
    QList<int> m_lanes;
    // The lanes of the running test; the router asks for them on every shot line.
    QSet<int> m_underTest;
    std::optional<std::chrono::milliseconds> m_maxDuration;
    std::optional<StressTestRange> m_range;
    std::optional<QDateTime> m_startedAt;
    bool m_paused = false;
    std::optional<QDateTime> m_pauseStartedAt;
    std::chrono::milliseconds m_pausedTotal { 0 };
    QTimer m_cycleTimer;
    QTimer m_reportTimer;
    int m_totalCycles = 0;
    int m_reportsSaved = 0;
    std::optional<QString> m_lastReportPath;
    QString m_lastReportError;
    QMap<int, StressLaneStats> m_stats;
    std::optional<StressTestResult> m_result;
};

} // namespace tarvex::range::stress
