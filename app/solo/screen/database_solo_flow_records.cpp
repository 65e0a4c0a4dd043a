/*
 * Keeps the solo flow's results: held zero shots and their decisions, completed sessions and a
 * player's performance records. The work is passed to stores built on one session store and to a
 * shared record service. Most methods are coroutines that await the store, while the early loading
 * of records is started and left to run. The session store is not owned and has to outlive this
 * object. The record service may be null, in which case the record methods do nothing.
 */
#include "solo/screen/database_solo_flow_records.h"

#include "analysis/records/rag_service.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/process_hooks.h"
#include "training/session_metadata_store.h"
#include "training/session_store.h"

namespace tarvex::solo
{

namespace
{

// Takes its arguments by value because the caller does not wait: the coroutine keeps its own
// strings and its own share of the service until it ends. Failures are caught here, as nobody
// awaits the task to receive them.
QCoro::Task<> preloadRecords(std::shared_ptr<analysis::RagService> records, QString playerId, QString eventName)
{
    try {
        co_await records->loadForPlayer(playerId, eventName);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[HomeScreen] Performance records not loaded: ") + errorText(e));
    }
}

} // namespace

// Members are initialised in the order the class declares them, so m_performanceRecords has to be
// declared before m_metadata, which reads the member and not the moved-from parameter.
DatabaseSoloFlowRecords::DatabaseSoloFlowRecords(training::SessionStore& sessions,
    training::SessionCompletedHookSource performanceRecords, std::shared_ptr<analysis::RagService> records)
    : m_sessions(&sessions)
    , m_performanceRecords(std::move(performanceRecords))
    , m_metadata(std::make_unique<training::SessionMetadataStore>(sessions, m_performanceRecords))
    , m_practiceMetadata(std::make_unique<training::SessionMetadataStore>(sessions))
    , m_zeroReviews(std::make_unique<training::ZeroReviewLog>(&sessions.helper()))
    , m_records(std::move(records))
{
}

DatabaseSoloFlowRecords::~DatabaseSoloFlowRecords() = default;

training::SessionCompletedHookSource DatabaseSoloFlowRecords::processPerformanceRecords(
    std::shared_ptr<const shell::ProcessHooks> hooks)
{
    // The closure shares ownership of the hooks and reads afterSessionCompleted at each call, not
    // when the closure is made. Null hooks give an empty hook.
    return [hooks = std::move(hooks)] {
        return hooks ? training::SessionCompletedHook(hooks->afterSessionCompleted) : training::SessionCompletedHook();
    };
}

QCoro::Task<qint64> DatabaseSoloFlowRecords::insertZeroReview(training::ZeroReviewEntry entry)
{
    co_return co_await m_zeroReviews->insertPendingReview(std::move(entry));
}

QCoro::Task<int> DatabaseSoloFlowRecords::decideZeroReview(qint64 rowId, training::ZeroReviewAction action)
{
    co_return co_await m_zeroReviews->decidePendingReview(rowId, action);
}

QCoro::Task<QList<SoloFlowRecords::HeldZero>> DatabaseSoloFlowRecords::heldZeroReviews(QString sessionId)
{
    const QList<Json> rows = co_await m_zeroReviews->listReviewsForSession(std::move(sessionId));
    QList<HeldZero> held;
    // The log lists the newest first; the shooter is asked in the order the shots came.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const Json& row = *it;
        // Only undecided rows with an id are kept. If the log lists ids 9, 7 and 4 and 7 is
        // already decided, the result is 4, then 9.
        if (!row.contains("decision") || row["decision"] != "PENDING" || !row.contains("id")) {
            continue;
        }
        HeldZero zero;
        zero.rowId = row["id"].get<qint64>();
        // A missing coordinate becomes 0.0 instead of dropping the row, so the shot still comes up
        // for a decision.
        zero.x = row.contains("x") && row["x"].is_number() ? row["x"].get<double>() : 0.0;
        zero.y = row.contains("y") && row["y"].is_number() ? row["y"].get<double>() : 0.0;
        held.append(zero);
    }
    co_return held;
}

QCoro::Task<> DatabaseSoloFlowRecords::completeTrainingSession(
    QString sessionId, QString playerId, double score, bool withPlayer)
{
    // The two stores differ in the completion hook: the practice store was built without the
    // performance record source, so a session without a player does not pass through it.
    training::SessionMetadataStore& metadata = withPlayer ? *m_metadata : *m_practiceMetadata;
    co_await metadata.completeTrainingSession(std::move(sessionId), std::move(playerId), score);
}

QCoro::Task<> DatabaseSoloFlowRecords::updatePerformanceRecords(PerformanceRecordInput input)
{
    // A local share keeps the service alive across the awaits below, even if this object goes away
    // meanwhile.
    const std::shared_ptr<analysis::RagService> records = m_records;
    if (!records || input.shots.isEmpty()) {
        co_return;
    }
    int innerTens = 0;
    for (const training::Shot& shot : input.shots) {
        innerTens += shot.isInnerTen ? 1 : 0;
    }
    // Whole seconds up to now, turned into minutes below: 90 s becomes 1.5. An invalid start time
    // counts as 0.
    const qint64 seconds = input.startTime.isValid() ? input.startTime.secsTo(QDateTime::currentDateTime()) : 0;
    // The expected score the match was shot against, when the records held are this player's.
    std::optional<int> expectedWas;
    // Read before loadForPlayer below, which loads the records afresh. If the service holds
    // another player or event, expectedWas stays empty rather than taking a foreign score.
    if (records->currentPlayerId() == input.playerId && records->currentEvent() == input.eventName) {
        if (const auto record = records->recordFor(input.modeName)) {
            expectedWas = record->expectedTarget.nextScore;
        }
    }
    const analysis::RagSessionSummary summary = analysis::buildRagSessionSummary(innerTens, input.shots,
        input.seriesScores, input.sessionId, static_cast<int>(input.shots.size()), input.decimalScore,
        static_cast<double>(seconds) / 60.0, input.totalScore, expectedWas);
    // The load has to finish before the update, so that the session is added to the records of
    // this player and event.
    co_await records->loadForPlayer(input.playerId, input.eventName);
    co_await records->updateAfterSession(input.modeName, summary);
}

void DatabaseSoloFlowRecords::loadPerformanceRecords(const QString& playerId, const QString& eventName)
{
    if (m_records) {
        // The task is dropped on purpose: a QCoro task starts at once and goes on after its handle
        // is gone, so the caller is not held up by the load.
        preloadRecords(m_records, playerId, eventName);
    }
}

} // namespace tarvex::solo
