#pragma once

#include "platform/json.h"
#include "solo/screen/zero_review_decision.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QObject>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::solo
{

class ShotRecorder;
class SoloFlowRecords;
class SoloMatch;

// The review of a 0.0 on a 10 m event: writes a PENDING row to zero_review_log, asks the shooter
// and records the decision on that row. Active for its whole run, also when it fails.
class ZeroScoreReview : public QObject
{
    Q_OBJECT

public:
    ZeroScoreReview(SoloMatch& match, const ShotRecorder& recorder, std::shared_ptr<SoloFlowRecords> records,
        QObject* parent = nullptr);

    void setPrompt(ZeroReviewPrompt prompt) { m_prompt = std::move(prompt); }
    bool isActive() const { return m_active; }

    // Never raises. A held row is the PENDING row the shot already has.
    QCoro::Task<ZeroReviewDecision> review(training::Shot shot, std::optional<Json> rawMessage,
        training::EventType event, std::optional<qint64> heldRow = std::nullopt);

    // The request the dialog is shown, from the screen's state and the raw message.
    ZeroReviewRequest buildRequest(
        const training::Shot& shot, const std::optional<Json>& rawMessage, training::EventType event) const;

private:
    QCoro::Task<std::optional<qint64>> writePendingRow(ZeroReviewRequest request);
    QCoro::Task<> recordDecision(qint64 rowId, ZeroReviewDecision decision);

    SoloMatch& m_match;
    const ShotRecorder& m_recorder;
    std::shared_ptr<SoloFlowRecords> m_records;
    ZeroReviewPrompt m_prompt;
    bool m_active = false;
};

} // namespace tarvex::solo
