/*
 * Decides what happens to a shot scored 0.0 before it enters the shot lists. zeroReviewGate
 * applies a shot, queues it behind an open review, holds it for the controller, or starts a review
 * on the tablet itself. The controller path keeps one stashed shot plus m_reviewQueue, and
 * applyZeroReviewResolved ends it and drains that queue; the tablet path is a coroutine with its
 * own queue of raw messages. clearStaleZeroReview abandons both and raises m_reviewEpoch, so a
 * suspended coroutine can tell that its session is gone. applyShotVoid takes a listed shot out
 * again.
 */
#include "lane_display/display_state_service.h"

#include "lane_display/service_log.h"
#include "platform/error_text.h"

namespace tarvex::lane_display
{

namespace
{

// The comparison is exact: 0.0 counts as a zero, 0.1 does not.
bool isZero(const training::Shot& shot)
{
    return shot.decimalScore == 0.0;
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// The order of the tests matters: a shot arriving during a review must queue before its own score
// is looked at, or a second zero would overwrite m_heldZeroShot and later shots would be listed
// ahead of the one under review.
void DisplayStateService::zeroReviewGate(const training::Shot& modeShot, const training::Shot& targetShot,
    bool isSighting, const Json& raw, int shotNumber)
{
    if (m_soloReviewOpen) {
        // The raw message is kept rather than modeShot, because drainSoloReviewQueue passes it
        // through handleTargetShot again.
        m_soloReviewQueue.append(raw);
        serviceLog(
            QStringLiteral("shot queued during solo zero review (queue=%1)").arg(m_soloReviewQueue.size()));
        return;
    }
    if (m_state.zeroReviewActive) {
        m_reviewQueue.append({ isSighting, modeShot });
        serviceLog(QStringLiteral("Shot queued behind active review (queue=%1)").arg(m_reviewQueue.size()));
        Q_EMIT changed();
        return;
    }
    // The controller reviews a zero only where it counts for a result (a relay or a final); on a
    // practice lane it records the zero at once and no decision follows.
    const bool controllerReviews
        = m_state.isCompetition || (m_state.session && m_state.session->type == QLatin1String("finals"));
    // With a verified controller, a 0.0 in a competition is stashed and the lists stay as they
    // are; the same 0.0 on a practice lane is not held here.
    if (m_state.controllerVerified && controllerReviews && isZero(modeShot)) {
        m_heldZeroShot = modeShot;
        m_heldZeroShotIsSighting = isSighting;
        markZeroHeld(shotNumber);
        serviceLog(
            QStringLiteral("0.0 self-held for review (shot #%1) — NOT inserted, awaiting controller RESOLVED")
                .arg(shotNumber));
        Q_EMIT changed();
        return;
    }
    const training::EventType event = m_state.displayEventType();
    // This test reads targetShot, while the controller's reads modeShot. With no prompt set there
    // is nobody to ask, so the zero is applied like any other shot.
    if (runsOwnSessionUnverified() && zeroDecisionPrompt && isZero(targetShot)
        && (event == training::EventType::airPistol10m || event == training::EventType::airRifle10m)) {
        // The task is not awaited: it runs at once up to its first suspension, so m_soloReviewOpen
        // is already set when the next shot arrives, unless the review has finished by then.
        runSoloZeroReview(modeShot, raw, isSighting, shotNumber);
        return;
    }
    applyShot(modeShot, isSighting);
}

// Resetting the decision wipes a "reshoot" left by the previous review, so the overlay does not
// show an old outcome for the new shot.
void DisplayStateService::markZeroHeld(int shotNumber)
{
    updateDisplayState([shotNumber](DisplayState& s) {
        s.zeroReviewActive = true;
        s.zeroReviewShotNumber = shotNumber;
        s.zeroReviewDecision.reset();
    });
}

// The shot number survives only a "reshoot", whose notice still needs it until
// dismissReshootNotice clears both. An empty decision compares unequal to "reshoot", so it clears
// the number too.
void DisplayStateService::closeZeroReviewOverlay(const std::optional<QString>& decision)
{
    updateDisplayState([&decision](DisplayState& s) {
        s.zeroReviewActive = false;
        s.zeroReviewDecision = decision;
        if (decision != QStringLiteral("reshoot")) {
            s.zeroReviewShotNumber.reset();
        }
    });
}

void DisplayStateService::dismissReshootNotice()
{
    updateDisplayState([](DisplayState& s) {
        s.zeroReviewShotNumber.reset();
        s.zeroReviewDecision.reset();
    });
    Q_EMIT changed();
}

// Opens a review without a stashed shot, so a later accept has nothing to insert. From here on
// zeroReviewGate queues new shots. A missing or non-numeric shotNum is shown as 0.
void DisplayStateService::applyZeroReviewHold(const Json& data)
{
    if (m_state.zeroReviewActive) {
        serviceLog(QStringLiteral("ZERO_REVIEW_HOLD ignored — already under review"));
        return;
    }
    const Json* number = jsonMember(data, "shotNum");
    const int shotNumber
        = number != nullptr && number->is_number() ? wholeNumber<int>(number->get<double>()) : 0;
    serviceLog(QStringLiteral("ZERO_REVIEW_HOLD from controller (shot #%1) — tablet had no local hold; "
                              "lighting overlay (no stashed shot)")
                   .arg(shotNumber));
    markZeroHeld(shotNumber);
}

// Only "accept" inserts the held zero; a missing or unknown decision counts as a reshoot and drops
// it.
void DisplayStateService::applyZeroReviewResolved(const Json& data)
{
    const QString decision = jsonString(data, "decision", QStringLiteral("reshoot"));
    serviceLog(QStringLiteral("ZERO_REVIEW_RESOLVED: %1 (held=%2)")
                   .arg(decision, flagText(m_heldZeroShot.has_value())));
    // The stash is emptied before anything is applied, because drainReviewQueue may fill it again
    // with the next zero.
    const std::optional<training::Shot> held = std::exchange(m_heldZeroShot, std::nullopt);
    const bool heldIsSighting = std::exchange(m_heldZeroShotIsSighting, false);
    if (decision == QLatin1String("accept")) {
        if (!held) {
            serviceLog(QStringLiteral(
                "accept with no stashed shot — clearing overlay; sync reconciliation will supply the shot"));
        } else {
            applyShot(*held, heldIsSighting);
        }
        closeZeroReviewOverlay(QStringLiteral("accept"));
    } else {
        closeZeroReviewOverlay(QStringLiteral("reshoot"));
    }
    // This must follow the closing of the overlay, as the drain does nothing while
    // zeroReviewActive is set.
    drainReviewQueue();
}

// Applies waiting shots in firing order until another zero needs the controller. With 4 match
// shots listed and 9.8, 0.0, 10.1 waiting, 9.8 becomes the fifth, 0.0 is held as #6 and 10.1 stays
// queued.
void DisplayStateService::drainReviewQueue()
{
    while (!m_reviewQueue.isEmpty() && !m_state.zeroReviewActive) {
        const auto [isSighting, shot] = m_reviewQueue.takeFirst();
        if (m_state.controllerVerified && isZero(shot)) {
            m_heldZeroShot = shot;
            m_heldZeroShotIsSighting = isSighting;
            const auto number = static_cast<int>(
                (isSighting ? m_state.sightingShots.size() : m_state.matchShots.size()) + 1);
            markZeroHeld(number);
            serviceLog(QStringLiteral("queued 0.0 re-held (shot #%1)").arg(number));
            return;
        }
        applyShot(shot, isSighting);
    }
}

// The parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> DisplayStateService::runSoloZeroReview(
    training::Shot shot, Json raw, bool isSighting, int shotNumber)
{
    // The service can be destroyed during a co_await, so self is tested after each one before a
    // member is touched.
    QPointer<DisplayStateService> self(this);
    const int epoch = m_reviewEpoch;
    m_soloReviewOpen = true;
    Q_EMIT changed();
    const training::SensorTimings sensors = training::parseSensorTimings(raw);
    // Accepting is the fallback: if the prompt throws or is no longer set, the zero still counts
    // and no shot is lost.
    ZeroShotDecision decision = ZeroShotDecision::acceptZero;
    try {
        std::optional<qint64> rowId;
        if (m_zeroReviewLog != nullptr) {
            SoloZeroReviewRow row;
            row.lane = ourLane();
            row.shotNumber = shotNumber;
            row.isSighting = isSighting;
            row.x = shot.x;
            row.y = shot.y;
            row.sensors = sensors;
            row.paper = m_paperSettings;
            if (m_state.shooter) {
                row.playerName = m_state.shooter->name;
            }
            if (m_recorder && m_recorder->recording()) {
                row.sessionId = m_recorder->recording()->sessionId;
            }
            row.eventType = training::valueName(m_state.displayEventType());
            try {
                rowId = co_await m_zeroReviewLog->logPending(std::move(row));
            } catch (const std::exception& e) {
                serviceLog(QStringLiteral("solo zero: PENDING row failed: ") + errorText(e));
            }
            if (!self || m_disposed) {
                co_return;
            }
        }
        ZeroReviewPrompt prompt { shotNumber, isSighting, shot.x, shot.y, sensors, m_paperSettings };
        try {
            if (zeroDecisionPrompt) {
                decision = co_await zeroDecisionPrompt(prompt);
            }
        } catch (...) {
            decision = ZeroShotDecision::acceptZero;
        }
        if (!self || m_disposed) {
            co_return;
        }
        // Without a row ID, because there was no log or the pending write failed, the decision is
        // not recorded but still takes effect. The writer is tested again since it may have been
        // replaced while the prompt was open.
        if (rowId && m_zeroReviewLog != nullptr) {
            try {
                co_await m_zeroReviewLog->recordDecision(*rowId, decision);
            } catch (const std::exception& e) {
                serviceLog(QStringLiteral("solo zero: decision write failed: ") + errorText(e));
            }
            if (!self || m_disposed) {
                co_return;
            }
        }
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        serviceLog(QStringLiteral("solo zero review failed: ") + errorText(e));
    }
    // After a session change the open flag and the queue may belong to a newer review, so this one
    // leaves without touching either.
    if (epoch != m_reviewEpoch) {
        serviceLog(QStringLiteral("solo zero decision discarded — the session it belonged to has ended"));
        co_return;
    }
    // The flag must drop before the drain, which returns at once while a review is open.
    m_soloReviewOpen = false;
    if (decision == ZeroShotDecision::acceptZero) {
        applyShot(shot, isSighting);
    } else {
        serviceLog(QStringLiteral("solo zero RESHOOT — 0.0 discarded, series length unchanged"));
        notify();
    }
    drainSoloReviewQueue();
}

// A replayed shot can open a new review; the loop then stops and that review's end drains the
// rest. If it ends within the call, its nested drain returns on m_soloReviewDraining and this loop
// carries on, keeping the order.
void DisplayStateService::drainSoloReviewQueue()
{
    if (m_soloReviewOpen || m_soloReviewDraining) {
        return;
    }
    m_soloReviewDraining = true;
    while (!m_soloReviewQueue.isEmpty() && !m_soloReviewOpen && !m_disposed) {
        // The shot leaves the queue before it is handled, so one that throws is dropped and does
        // not block those behind it.
        const Json raw = m_soloReviewQueue.takeFirst();
        try {
            handleTargetShot(raw);
        } catch (const std::exception& e) {
            serviceLog(QStringLiteral("solo zero: a queued shot could not be taken: ") + errorText(e));
        }
    }
    m_soloReviewDraining = false;
}

// Held and queued shots are discarded, not applied.
void DisplayStateService::clearStaleZeroReview()
{
    if (m_state.zeroReviewActive || m_heldZeroShot || !m_reviewQueue.isEmpty()) {
        serviceLog(QStringLiteral("Clearing stale zero-review hold (held=%1, queued=%2) — session change or "
                                  "controller snapshot is authoritative")
                       .arg(flagText(m_heldZeroShot.has_value()))
                       .arg(m_reviewQueue.size()));
    }
    m_heldZeroShot.reset();
    m_heldZeroShotIsSighting = false;
    m_reviewQueue.clear();
    // A reshoot notice outlasts its review, so the number and decision are tested as well as the
    // active flag.
    if (m_state.zeroReviewActive || m_state.zeroReviewShotNumber || m_state.zeroReviewDecision) {
        closeZeroReviewOverlay(std::nullopt);
    }
    if (m_soloReviewOpen || !m_soloReviewQueue.isEmpty()) {
        serviceLog(QStringLiteral("Clearing solo zero-shot review (open=%1, queued=%2)")
                       .arg(flagText(m_soloReviewOpen))
                       .arg(m_soloReviewQueue.size()));
    }
    // Raised even when no review is open; a coroutine holding the former value discards its
    // decision.
    ++m_reviewEpoch;
    m_soloReviewOpen = false;
    m_soloReviewQueue.clear();
}

void DisplayStateService::applyShotVoid(const Json& data)
{
    const Json* indexValue = jsonMember(data, "shotIndex");
    if (indexValue == nullptr || !indexValue->is_number()) {
        serviceLog(QStringLiteral("SHOT_VOID missing shotIndex — ignoring"));
        return;
    }
    const qint64 index = wholeNumber<qint64>(indexValue->get<double>());
    const Json* sightingValue = jsonMember(data, "sighting");
    const bool sighting
        = sightingValue != nullptr && sightingValue->is_boolean() && sightingValue->get<bool>();
    const QString kind = jsonString(data, "kind", QStringLiteral("violation"));
    const qsizetype length = sighting ? m_state.sightingShots.size() : m_state.matchShots.size();
    // The index counts from 0: with 10 shots, 9 is the last valid one and 10 changes nothing.
    if (index < 0 || index >= length) {
        serviceLog(QStringLiteral("SHOT_VOID shotIndex=%1 out of range (list.length=%2, sighting=%3) — no-op")
                       .arg(index)
                       .arg(length)
                       .arg(flagText(sighting)));
    } else {
        updateDisplayState([&](DisplayState& s) {
            (sighting ? s.sightingShots : s.matchShots).removeAt(static_cast<qsizetype>(index));
            // A shoot-off shot moves from the list to a record of its own, which takes over only
            // the members that are numbers. For other kinds the shot is just removed.
            if (kind == QLatin1String("shootOff")) {
                Json record = Json::object();
                for (const char* key : { "afterShot", "round" }) {
                    if (const Json* value = jsonMember(data, key); value != nullptr && value->is_number()) {
                        record[key] = wholeNumber<qint64>(value->get<double>());
                    }
                }
                if (const Json* score = jsonMember(data, "score"); score != nullptr && score->is_number()) {
                    record["score"] = score->get<double>();
                }
                s.shootOffs.append(record);
            }
        });
        // The removed shot may have been the farthest out, so the cached radius no longer holds;
        // slot 0 is sighting, slot 1 match.
        m_spread[sighting ? 0 : 1] = {};
    }
    serviceLog(QStringLiteral("SHOT_VOID applied: index=%1 sighting=%2 kind=%3")
                   .arg(index)
                   .arg(flagText(sighting), kind));
}

} // namespace tarvex::lane_display
