/*
 * Carries a field-ranking mode from the lane's start to one published result. The start waits in
 * the work queue until the session is recorded, then lets the subclass start its engine. Match
 * shots after that queue checks, which rebuild the totals from the lane's whole list and complete
 * the run at the shot target. An early stop completes it directly with what was fired, and
 * m_completed lets only the first of these paths through.
 */
#include "modes/field_hosts/solo_field_mode.h"

#include "competition/competition_labels.h"
#include "lane_display/display_state.h"
#include "modes/records/academy_history_row.h"
#include "platform/debug_log.h"
#include "training/solo_mode_rules.h"

namespace tarvex::field
{

namespace
{

constexpr int kSeriesSize = 10;

} // namespace

SeriesStats seriesStatsFromShots(const QList<training::Shot>& shots, bool isIntegerScoring)
{
    SeriesStats stats;
    for (int i = 0; i < shots.size(); ++i) {
        // A column opens at shots 0, 10, 20 and so on, so last() has an entry from the first shot.
        // With 23 shots there are three columns, the last holding three shots; an empty list gives
        // none.
        if (i % kSeriesSize == 0) {
            stats.seriesTotals.append(0.0);
        }
        const training::Shot& shot = shots.at(i);
        const double value = isIntegerScoring ? static_cast<double>(shot.score) : shot.decimalScore;
        stats.seriesTotals.last() += value;
        stats.total += value;
        stats.innerTens += shot.isInnerTen ? 1 : 0;
    }
    return stats;
}

Json fieldSessionRow(training::MatchMode mode, const QString& eventCode, const QString& playerId,
    const QString& sessionId, const FieldRowColumns& columns, const Json& detail)
{
    return mode_records::completeModeSessionRow(
        mode_records::buildModeSessionRow(eventCode, mode, playerId, sessionId, columns.playerTotal),
        columns.opponentLabel, std::nullopt, columns.position, columns.fieldSize,
        mode_records::placementOutcome(columns.position, columns.fieldSize), detail);
}

SoloFieldMode::SoloFieldMode(QString logTag)
    : m_logTag(std::move(logTag))
    , m_work([this](const QString& error) {
        line(QStringLiteral("queued work failed: ") + error + QLatin1Char('\n'));
    })
{
}

// Tells a start still waiting for the recorded session that its adapter is gone, through the copy
// of the flag it holds.
SoloFieldMode::~SoloFieldMode()
{
    *m_alive = false;
}

void SoloFieldMode::line(const QString& text) const
{
    debugPrint(QStringLiteral("[") + m_logTag + QStringLiteral("] ") + text);
}

void SoloFieldMode::start(const lane_display::SoloModeStartContext& context)
{
    m_eventType = context.event;
    m_isIntegerScoring = training::fieldModeScoresWholeRings(m_eventType);
    m_shotTarget = competition::shotCountForMatch(context.mode);
    m_userName = context.shooterName;
    // A missing or non-text nation leaves the name empty rather than failing the start.
    const auto nation = context.metadata.find(nationKey());
    m_userNation = nation != context.metadata.end() && nation->is_string()
        ? QString::fromStdString(nation->get<std::string>())
        : QString();
    m_work.enqueue([this] { return startOnLane(); });
}

QCoro::Task<> SoloFieldMode::startOnLane()
{
    // The coroutine keeps its own share of the flag: after the wait this object may be destroyed,
    // so the flag is tested before any member is read.
    const std::shared_ptr<bool> alive = m_alive;
    if (m_host == nullptr) {
        co_return;
    }
    co_await m_host->awaitSessionRecorded();
    if (!*alive || m_disposed) {
        co_return;
    }
    // The host is tested again, since it may have been detached during the wait.
    if (m_host != nullptr) {
        m_sessionId = m_host->currentSessionIdOf().value_or(QString());
    }
    m_started = startEngine();
    if (!m_started) {
        logInert();
        co_return;
    }
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
}

QList<training::Shot> SoloFieldMode::laneMatchShots() const
{
    return m_host != nullptr ? m_host->displayStateOf().matchShots : QList<training::Shot> {};
}

void SoloFieldMode::onShot(const training::Shot& shot, bool isSighting)
{
    (void)shot;
    // The check counts the lane's own list, so a shot before the start is not lost.
    if (isSighting || !m_started || m_completed) {
        return;
    }
    m_work.enqueue([this] { return checkShots(); });
}

QCoro::Task<> SoloFieldMode::checkShots()
{
    if (m_completed || !engineActive() || m_host == nullptr || !m_host->valid()) {
        co_return;
    }
    // Totals are recomputed, not added up, so two queued checks that see the same list give the
    // same numbers.
    const QList<training::Shot> shots = laneMatchShots();
    const SeriesStats stats = seriesStatsFromShots(shots, m_isIntegerScoring);
    onChecked(stats, static_cast<int>(shots.size()));
    // Shots can arrive faster than checks run. With a target of 60 and 62 shots listed, onChecked
    // sees 62 but the result is made from the first 60.
    if (shots.size() >= m_shotTarget) {
        complete(seriesStatsFromShots(shots.mid(0, m_shotTarget), m_isIntegerScoring), true);
    }
    co_return;
}

void SoloFieldMode::stop(lane_display::SoloModeStopReason reason)
{
    // Other stop reasons make no result, nor does a run without match shots. The lane is already
    // stopping here, so complete() is told not to finish the session again.
    if (reason != lane_display::SoloModeStopReason::stopped || !m_started || m_completed) {
        return;
    }
    if (laneMatchShots().isEmpty()) {
        return;
    }
    complete(std::nullopt, false);
}

void SoloFieldMode::complete(std::optional<SeriesStats> stats, bool finish)
{
    if (m_completed) {
        return;
    }
    // Set before the sinks and the host are called, so a stop() that one of them triggers returns
    // at once.
    m_completed = true;
    const SeriesStats made = stats ? *stats : seriesStatsFromShots(laneMatchShots(), m_isIntegerScoring);
    const QString name = m_userName.isEmpty() ? QStringLiteral("YOU") : m_userName;
    QString spoken;
    Json published = Json::object();
    // Must come before historyColumns(), which has no columns until the subclass has stored its
    // result.
    published["result"] = completeWith(made, name, spoken);
    if (m_historySink && !m_historyAthlete.isEmpty()) {
        if (const std::optional<FieldRowColumns> columns = historyColumns()) {
            m_historySink(fieldSessionRow(historyMode(), historyEventCode(), m_historyAthlete, m_sessionId,
                *columns, published["result"]));
        }
    }
    const bool hostValid = m_host != nullptr && m_host->valid();
    // A stopped lane has invalidated its host already: the host drops the line.
    if (m_host != nullptr) {
        m_host->announce(spoken);
    }
    if (!hostValid && m_stoppedSink) {
        m_stoppedSink(published);
    } else {
        // The result is set before finishSession(), so it is already there when the lane starts to
        // close.
        m_resultNotifier.set(published);
    }
    if (finish && m_host != nullptr) {
        ++m_finishes;
        m_host->finishSession();
    }
}

void SoloFieldMode::dispose()
{
    m_disposed = true;
}

} // namespace tarvex::field
