#include "solo/screen/zero_score_review.h"

#include "platform/debug_log.h"
#include "shell/hardware_preferences.h"
#include "solo/screen/shot_recorder.h"
#include "solo/screen/solo_flow_records.h"
#include "solo/screen/solo_match.h"

#include <QDateTime>
#include <QPointer>

#include <stdexcept>

namespace tarvex::solo
{

namespace
{

std::optional<qint64> integerMember(const std::optional<Json>& message, const char* key)
{
    if (!message || !message->is_object()) {
        return std::nullopt;
    }
    const auto it = message->find(key);
    if (it == message->end() || !it->is_number()) {
        return std::nullopt;
    }
    return static_cast<qint64>(it->get<double>());
}

std::optional<double> realMember(const std::optional<Json>& message, const char* key)
{
    if (!message || !message->is_object()) {
        return std::nullopt;
    }
    const auto it = message->find(key);
    if (it == message->end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<double>();
}

template <typename T> Json valueOrNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Clears the active flag however the review ends.
class ActiveGuard
{
public:
    ActiveGuard(QPointer<ZeroScoreReview> review, bool& flag, SoloMatch& match)
        : m_review(std::move(review))
        , m_flag(flag)
        , m_match(match)
    {
        m_flag = true;
        m_match.requestUpdate();
    }
    ~ActiveGuard()
    {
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
        const int sighting = index >= 0 && index < state.series.size()
            ? static_cast<int>(state.series[index].sightingShots.size())
            : 0;
        request.shotNumber = sighting + 1;
    } else {
        request.shotNumber = m_recorder.matchShotCount() + 1;
    }
    request.sensorN = integerMember(rawMessage, "N");
    request.sensorE = integerMember(rawMessage, "E");
    request.sensorS = integerMember(rawMessage, "S");
    request.sensorW = integerMember(rawMessage, "W");
    request.temperature = realMember(rawMessage, "T");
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
    training::Shot shot, std::optional<Json> rawMessage, training::EventType event)
{
    QPointer<ZeroScoreReview> self(this);
    ActiveGuard active(self, m_active, m_match);
    try {
        const ZeroReviewRequest request = buildRequest(shot, rawMessage, event);
        const qint64 heldTs = QDateTime::currentMSecsSinceEpoch();
        const std::optional<qint64> rowId = co_await writePendingRow(request, heldTs);
        if (!self || !m_match.isShown()) {
            co_return ZeroReviewDecision::acceptZero;
        }

        std::optional<ZeroReviewDecision> answer;
        if (m_prompt) {
            // Held in a local first: the prompt may be replaced while its dialog is open.
            const ZeroReviewPrompt prompt = m_prompt;
            answer = co_await prompt(request);
            if (!self) {
                co_return answer.value_or(ZeroReviewDecision::acceptZero);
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
    co_return ZeroReviewDecision::acceptZero;
}

QCoro::Task<std::optional<qint64>> ZeroScoreReview::writePendingRow(ZeroReviewRequest request, qint64 heldTs)
{
    const std::shared_ptr<SoloFlowRecords> records = m_records;
    if (!records) {
        co_return std::nullopt;
    }
    const HomeScreenState& state = m_match.state;
    Json row = Json::object();
    row["mode"] = "solo";
    row["lane"] = 0;
    row["sessionId"] = state.sessionId.isEmpty() ? Json(nullptr) : Json(state.sessionId);
    row["playerId"] = state.selectedPlayer ? Json(state.selectedPlayer->id) : Json(nullptr);
    row["playerName"] = state.selectedPlayer ? Json(state.selectedPlayer->name) : Json(nullptr);
    row["eventType"] = training::toStoredName(request.event);
    row["shotNumber"] = request.shotNumber;
    row["isSighting"] = request.isSighting ? 1 : 0;
    row["x"] = request.shot.x;
    row["y"] = request.shot.y;
    row["sensorN"] = valueOrNull(request.sensorN);
    row["sensorE"] = valueOrNull(request.sensorE);
    row["sensorS"] = valueOrNull(request.sensorS);
    row["sensorW"] = valueOrNull(request.sensorW);
    row["tempC"] = valueOrNull(request.temperature);
    row["paperMode"] = valueOrNull(request.paperMode);
    row["paperTimeMs"] = valueOrNull(request.paperTimeMs);
    row["stepTime"] = valueOrNull(request.stepTime);
    row["stepCount"] = valueOrNull(request.stepCount);
    row["decision"] = "PENDING";
    row["heldTs"] = heldTs;
    try {
        co_return co_await records->insertZeroReview(std::move(row));
    } catch (const std::exception& e) {
        debugPrint(
            QStringLiteral("[ZeroShot] failed to write PENDING audit row: ") + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<> ZeroScoreReview::recordDecision(qint64 rowId, ZeroReviewDecision decision)
{
    const std::shared_ptr<SoloFlowRecords> records = m_records;
    if (!records) {
        co_return;
    }
    try {
        const int changed = co_await records->decideZeroReview(
            rowId, zeroReviewDecisionName(decision), QDateTime::currentMSecsSinceEpoch());
        if (changed == 0) {
            throw std::runtime_error(
                QStringLiteral("zero_review_log row %1 already decided or missing").arg(rowId).toStdString());
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ZeroShot] failed to record decision: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace tarvex::solo
