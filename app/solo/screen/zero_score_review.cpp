/*
 * Runs the review of a zero shot as one coroutine: it raises the active flag, builds the request
 * from the screen's state and the raw message, writes a pending row unless the shot brings one,
 * awaits the prompt and stores the answer on that row. A log write that raises is printed and
 * holds up neither the question nor the answer. The review object may be destroyed during a wait,
 * so its members are read again only after a check of the guarded pointer.
 */
#include "solo/screen/zero_score_review.h"

#include "platform/debug_log.h"
#include "shell/hardware_preferences.h"
#include "solo/screen/shot_recorder.h"
#include "solo/screen/solo_flow_records.h"
#include "solo/screen/solo_match.h"

#include <QPointer>

#include <stdexcept>

namespace tarvex::solo
{

namespace
{

// Clears the active flag however the review ends.
class ActiveGuard
{
public:
    ActiveGuard(QPointer<ZeroScoreReview> review, bool& flag, SoloMatch& match)
        : m_review(std::move(review))
        , m_flag(flag)
        , m_match(match)
    {
        // The flag changes before the update request, so whatever the request triggers reads the
        // new value.
        m_flag = true;
        m_match.requestUpdate();
    }
    ~ActiveGuard()
    {
        // The guard lives in the coroutine's frame, which can outlast the review. The flag is a
        // member of the review, so once that object is gone the reference must not be written.
        if (m_review) {
            m_flag = false;
            m_match.requestUpdate();
        }
    }
    ActiveGuard(const ActiveGuard&) = delete;
    ActiveGuard& operator=(const ActiveGuard&) = delete;

private:
    QPointer<ZeroScoreReview> m_review;
    bool& m_flag;
    SoloMatch& m_match;
};

} // namespace

QString zeroReviewDecisionName(ZeroReviewDecision decision)
{
    return decision == ZeroReviewDecision::reshoot ? QStringLiteral("RESHOOT")
                                                   : QStringLiteral("ACCEPT_ZERO");
}

ZeroScoreReview::ZeroScoreReview(
    SoloMatch& match, const ShotRecorder& recorder, std::shared_ptr<SoloFlowRecords> records, QObject* parent)
    : QObject(parent)
    , m_match(match)
    , m_recorder(recorder)
    , m_records(std::move(records))
{
}

ZeroReviewRequest ZeroScoreReview::buildRequest(
    const training::Shot& shot, const std::optional<Json>& rawMessage, training::EventType event) const
{
    const HomeScreenState& state = m_match.state;
    ZeroReviewRequest request;
    request.shot = shot;
    request.event = event;
    request.isSighting = m_recorder.isInSightingWindow();
    if (request.isSighting) {
        const int index = state.currentSeriesIndex;
        // An index outside the series list counts as no sighting shots, which gives the shot
        // number 1. With four sighting shots stored, this one becomes number 5.
        const int sighting = index >= 0 && index < state.series.size()
            ? static_cast<int>(state.series[index].sightingShots.size())
            : 0;
        request.shotNumber = sighting + 1;
    } else {
        request.shotNumber = m_recorder.matchShotCount() + 1;
    }
    const training::SensorTimings sensors = training::parseSensorTimings(rawMessage);
    request.sensorN = sensors.n;
    request.sensorE = sensors.e;
    request.sensorS = sensors.s;
    request.sensorW = sensors.w;
    request.temperature = sensors.t;
    // Without a selected player the four paper fields stay empty, here and in the log row.
    if (state.selectedPlayer) {
        const shell::HardwarePreferences paper
            = shell::HardwarePreferences::fromColumn(Json(state.selectedPlayer->hardwarePreferences));
        request.paperMode = paper.useBirchPaper ? QStringLiteral("Birch") : QStringLiteral("Alder");
        request.paperTimeMs = paper.paperTime;
        request.stepTime = paper.stepTime;
        request.stepCount = paper.stepCount;
    }
    return request;
}

QCoro::Task<ZeroReviewDecision> ZeroScoreReview::review(
    training::Shot shot, std::optional<Json> rawMessage, training::EventType event, std::optional<qint64> heldRow)
{
    QPointer<ZeroScoreReview> self(this);
    // Declared outside the try block, so the flag also stays up while a caught exception is
    // handled.
    ActiveGuard active(self, m_active, m_match);
    try {
        const ZeroReviewRequest request = buildRequest(shot, rawMessage, event);
        // A held row is used again, so the same shot gets no second row. An empty id, as after a
        // failed insert, does not stop the question; there is then no row to record the answer on.
        const std::optional<qint64> rowId = heldRow ? heldRow : co_await writePendingRow(request);
        // The self check must come first, since m_match can be read only while the review exists.
        // The zero returned here is not recorded, so the row stays undecided.
        if (!self || !m_match.isShown()) {
            co_return ZeroReviewDecision::acceptZero;
        }

        std::optional<ZeroReviewDecision> answer;
        // With no prompt set the answer stays empty, and the zero is accepted and recorded like a
        // dismissed dialog.
        if (m_prompt) {
            // Held in a local first: the prompt may be replaced while its dialog is open.
            const ZeroReviewPrompt prompt = m_prompt;
            answer = co_await prompt(request);
            // An answer that was given still reaches the caller, but it is not written to the row,
            // because recordDecision needs the review's members.
            if (!self) {
                co_return answer.value_or(ZeroReviewDecision::acceptZero);
            }
            // An answer given before the screen closed does not stop here and is still recorded.
            if (!answer && !m_match.isShown()) {
                // The screen went away before the shooter decided (the application quit): the
                // row stays PENDING and the zero is offered again when the session is resumed.
                co_return ZeroReviewDecision::acceptZero;
            }
        }
        const ZeroReviewDecision decision = answer.value_or(ZeroReviewDecision::acceptZero);
        if (rowId) {
            co_await recordDecision(*rowId, decision);
        }
        co_return decision;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ZeroShot] review failed: ") + QString::fromUtf8(e.what()));
    }
    // Reached after a caught exception. If the prompt raised it, a row written before stays
    // undecided.
    co_return ZeroReviewDecision::acceptZero;
}

QCoro::Task<std::optional<qint64>> ZeroScoreReview::writePendingRow(ZeroReviewRequest request)
{
    // This copy keeps the records alive through the insert, even if the review is destroyed
    // meanwhile.
    const std::shared_ptr<SoloFlowRecords> records = m_records;
    if (!records) {
        co_return std::nullopt;
    }
    // The state is read only before the await, because the match may be gone when the insert
    // finishes.
    const HomeScreenState& state = m_match.state;
    training::ZeroReviewEntry entry;
    entry.mode = QStringLiteral("solo");
    entry.lane = 0;
    if (!state.sessionId.isEmpty()) {
        entry.sessionId = state.sessionId;
    }
    if (state.selectedPlayer) {
        entry.playerId = training::integerId(state.selectedPlayer->id);
        entry.playerName = state.selectedPlayer->name;
    }
    entry.eventType = training::toStoredName(request.event);
    entry.shotNumber = request.shotNumber;
    entry.isSighting = request.isSighting;
    entry.x = request.shot.x;
    entry.y = request.shot.y;
    entry.sensors.n = request.sensorN;
    entry.sensors.e = request.sensorE;
    entry.sensors.s = request.sensorS;
    entry.sensors.w = request.sensorW;
    entry.sensors.t = request.temperature;
    entry.paperMode = request.paperMode;
    entry.paperTimeMs = request.paperTimeMs;
    entry.stepTime = request.stepTime;
    entry.stepCount = request.stepCount;
    try {
        co_return co_await records->insertZeroReview(std::move(entry));
    } catch (const std::exception& e) {
        debugPrint(
            QStringLiteral("[ZeroShot] failed to write PENDING audit row: ") + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<> ZeroScoreReview::recordDecision(qint64 rowId, ZeroReviewDecision decision)
{
    // Held locally for the same reason as in writePendingRow: the await may outlast the review.
    const std::shared_ptr<SoloFlowRecords> records = m_records;
    if (!records) {
        co_return;
    }
    try {
        const int changed = co_await records->decideZeroReview(rowId,
            decision == ZeroReviewDecision::reshoot ? training::ZeroReviewAction::deleteReshoot
                                                    : training::ZeroReviewAction::acceptZero);
        // No changed row means that this call decided nothing. The exception goes no further than
        // the catch below, so it is printed and the shooter's decision still stands for the
        // caller.
        if (changed == 0) {
            throw std::runtime_error(
                QStringLiteral("zero_review_log row %1 already decided or missing").arg(rowId).toStdString());
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ZeroShot] failed to record decision: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace tarvex::solo

#include "moc_zero_score_review.cpp"
