/*
 * Runs one stress test at a time, with m_startedAt as the mark of a running test. start() checks
 * its conditions, resets the records, sends the first cycle itself and then leaves further cycles
 * to one timer and periodic reports to another. The controller's counts enter the same per-lane
 * records through countersForLane() and countReconnect(), and the reports are written from them.
 * stop(), called from outside or by a cycle that finds the time limit reached, saves the final
 * report, copies the outcome into m_result and clears the running state.
 */
#include "range/stress/stress_test_service.h"

#include "platform/debug_log.h"
#include "platform/paths.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/ops/ops_log.h"
#include "range/stress/stress_report.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tarvex::range::stress
{

StressTestRange rangeOf(ControllerService& controller)
{
    // The callbacks may outlive the controller, so they hold a QPointer, which turns null when the
    // controller is destroyed. From then on they report no competition and no active lane, and
    // each send counts as failed.
    QPointer<ControllerService> held(&controller);
    StressTestRange range;
    range.competitionMode = [held] { return held && held->competitionContext().active; };
    range.activeLanes = [held] {
        QList<int> lanes;
        if (held) {
            for (const LaneState& lane : held->lanes().getActiveLanes()) {
                lanes << lane.lane;
            }
        }
        return lanes;
    };
    range.sendToLane
        = [held](int lane, const Json& command) { return held && held->links().sendToLane(lane, command); };
    return range;
}

StressTestService::StressTestService(OpsLog& opsLog, QObject* parent)
    : QObject(parent)
    , m_opsLog(opsLog)
{
    connect(&m_cycleTimer, &QTimer::timeout, this, &StressTestService::sendTestCommand);
    connect(&m_reportTimer, &QTimer::timeout, this, [this] { saveReport(false); });
}

StressTestService::~StressTestService()
{
    m_cycleTimer.stop();
    m_reportTimer.stop();
}

std::optional<QString> StressTestService::start(ControllerService& controller)
{
    return start(rangeOf(controller));
}

std::optional<QString> StressTestService::start(StressTestRange range)
{
    // Every refusal comes before the first change, so a refused start leaves the running test or
    // the last result as it was. A callback left empty in range skips its check.
    if (isRunning()) {
        return QStringLiteral("Stress test already running");
    }
    if (range.competitionMode && range.competitionMode()) {
        return QStringLiteral("Cannot run stress test during competition mode");
    }
    if (range.activeLanes && !range.activeLanes().isEmpty()) {
        return QStringLiteral("Cannot run stress test while sessions are active — stop all sessions first");
    }
    if (m_lanes.isEmpty()) {
        return QStringLiteral("No lanes selected");
    }
    m_range = std::move(range);
    m_startedAt = m_clock.now();
    m_pauseStartedAt.reset();
    m_pausedTotal = std::chrono::milliseconds(0);
    m_paused = false;
    m_totalCycles = 0;
    m_reportsSaved = 0;
    m_lastReportPath.reset();
    m_lastReportError.clear();
    m_result.reset();
    m_stats.clear();
    m_underTest = QSet<int>(m_lanes.cbegin(), m_lanes.cend());
    for (int lane : std::as_const(m_lanes)) {
        m_stats.insert(lane, StressLaneStats {});
    }
    m_opsLog.logStressTestStarted(static_cast<int>(m_lanes.size()), static_cast<int>(m_interval.count()));
    // The first cycle runs here, before the timer starts, so a test of three lanes already counts
    // 3 when start() returns.
    sendTestCommand();
    startCycleTimer();
    m_reportTimer.start(m_clock.realInterval(kReportEvery));
    notify();
    return std::nullopt;
}

void StressTestService::startCycleTimer()
{
    m_cycleTimer.start(m_clock.realInterval(m_interval));
}

void StressTestService::sendTestCommand()
{
    if (!m_range) {
        return;
    }
    // The limit is looked at only when a cycle is due, so the test ends at the first cycle at or
    // after it, and that cycle sends nothing.
    if (m_maxDuration && elapsed() >= *m_maxDuration) {
        stop();
        return;
    }
    const Json command { { "TEST", 6 } };
    for (int lane : std::as_const(m_lanes)) {
        const bool written = m_range->sendToLane && m_range->sendToLane(lane, command);
        StressLaneStats& stats = m_stats[lane];
        // Counted whether or not the write succeeded. m_totalCycles grows by one per lane, so 3
        // lanes make 3 per round.
        ++stats.cycles;
        ++m_totalCycles;
        if (!written) {
            ++stats.ackFailures;
            m_opsLog.logStressTest(lane, QStringLiteral("Socket write failed"));
        }
    }
    notify();
}

std::chrono::milliseconds StressTestService::elapsed() const
{
    if (!m_startedAt) {
        return std::chrono::milliseconds(0);
    }
    const QDateTime now = m_clock.now();
    // With the start at 0 s, 10 s of earlier pauses, a pause begun at 60 s and now at 90 s: 90 -
    // 10 - 30 = 50 s. The open pause grows as fast as now does, so the value stands still until
    // resume().
    qint64 ms = m_startedAt->msecsTo(now) - m_pausedTotal.count();
    if (m_paused && m_pauseStartedAt) {
        ms -= m_pauseStartedAt->msecsTo(now);
    }
    return std::chrono::milliseconds(std::max<qint64>(0, ms));
}

void StressTestService::pause()
{
    if (!isRunning() || m_paused) {
        return;
    }
    m_paused = true;
    m_pauseStartedAt = m_clock.now();
    // Only the cycle timer stops. The report timer runs on, so periodic reports are still saved
    // during a pause.
    m_cycleTimer.stop();
    notify();
}

void StressTestService::resume()
{
    if (!isRunning() || !m_paused) {
        return;
    }
    if (m_pauseStartedAt) {
        // The pause is added to the total before its start is reset, or elapsed() would jump ahead
        // by its length. The timer then starts a full interval; no cycle is sent at once.
        m_pausedTotal += std::chrono::milliseconds(m_pauseStartedAt->msecsTo(m_clock.now()));
    }
    m_paused = false;
    m_pauseStartedAt.reset();
    startCycleTimer();
    notify();
}

void StressTestService::stop()
{
    if (!isRunning()) {
        return;
    }
    // Taken first, since elapsed() gives 0 once m_startedAt is reset. The report also needs
    // m_startedAt, for its header and file name, and saveReport() has to come before the result is
    // filled, so that the final report is in its reportsSaved and lastReportPath.
    const std::chrono::milliseconds ran = elapsed();
    const int cycles = m_totalCycles;
    const int flagged = flaggedCount();
    m_cycleTimer.stop();
    m_reportTimer.stop();
    if (!saveReport(true)) {
        debugPrint(QStringLiteral("[StressTest] Final report save failed: ") + m_lastReportError);
    }
    StressTestResult result;
    result.startedAt = *m_startedAt;
    result.endedAt = m_startedAt->addMSecs(ran.count());
    result.interval = m_interval;
    result.totalCycles = cycles;
    result.stats = m_stats;
    result.reportsSaved = m_reportsSaved;
    result.lastReportPath = m_lastReportPath;
    m_result = std::move(result);
    m_range.reset();
    m_underTest.clear();
    m_startedAt.reset();
    m_pauseStartedAt.reset();
    m_paused = false;
    m_opsLog.logStressTestCompleted(std::chrono::duration_cast<std::chrono::seconds>(ran), cycles, flagged);
    notify();
}

std::optional<QString> StressTestService::saveReport(bool final)
{
    const QString text = writeStressReport(final);
    const QString documents = Paths::documents();
    if (documents.isEmpty()) {
        m_lastReportError = QStringLiteral("No documents folder");
        return std::nullopt;
    }
    const QString folder = documents + QStringLiteral("/stress_tests");
    if (!QDir().mkpath(folder)) {
        m_lastReportError = QStringLiteral("Cannot create ") + folder;
        return std::nullopt;
    }
    const QDateTime now = m_clock.now();
    // Without a running test, now serves as both ends of the file name.
    const QString path
        = folder + QLatin1Char('/') + stressReportFileName(m_startedAt.value_or(now), now, final);
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        m_lastReportError = file.errorString();
        debugPrint(QStringLiteral("[StressTest] Report save failed: ") + m_lastReportError);
        notify();
        return std::nullopt;
    }
    file.close();
    m_lastReportError.clear();
    ++m_reportsSaved;
    m_lastReportPath = path;
    debugPrint(QStringLiteral("[StressTest] Report saved: ") + path);
    notify();
    return path;
}

QString StressTestService::writeStressReport(bool final) const
{
    StressReportFacts facts;
    facts.startedAt = m_startedAt;
    facts.interval = m_interval;
    facts.elapsed = elapsed();
    facts.totalCycles = m_totalCycles;
    facts.laneCount = static_cast<int>(m_lanes.size());
    facts.final = final;
    return stress::writeStressReport(facts, m_stats);
}

int StressTestService::flaggedCount() const
{
    return static_cast<int>(std::count_if(
        m_stats.cbegin(), m_stats.cend(), [](const StressLaneStats& s) { return isFlagged(s); }));
}

void StressTestService::clearResult()
{
    if (!m_result) {
        return;
    }
    m_result.reset();
    notify();
}

StressLaneStats* StressTestService::countersForLane(int lane)
{
    if (!isRunning()) {
        return nullptr;
    }
    // The pointer leads into m_stats, which start() clears, so it is for use at once and not for
    // keeping. A lane outside the test gives null and is not added, as m_stats[lane] would do.
    const auto it = m_stats.find(lane);
    return it == m_stats.end() ? nullptr : &it.value();
}

void StressTestService::countReconnect(int lane)
{
    if (StressLaneStats* stats = countersForLane(lane)) {
        ++stats->reconnects;
    }
}

} // namespace tarvex::range::stress

#include "moc_stress_test_service.cpp"
