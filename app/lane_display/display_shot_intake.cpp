/*
 * Brings shots into the display state, from the target itself or relayed by the controller, and
 * speaks them when allowed. A target shot passes the solo review queue and the mode adapter before
 * it reaches the zero review gate, while a relayed shot goes straight to appendShot. appendShot is
 * the shared end of both paths and keeps the automatic zoom in step through the radii cached in
 * m_spread. Announcements are coroutines chained through m_announcerTail, so they run one after
 * another in the order they were queued. Code that edits a shot list in place must also reset the
 * matching cache.
 */
#include "lane_display/display_state_service.h"

#include "audio/solo_announcer.h"
#include "lane_display/service_log.h"
#include "platform/app_logger.h"
#include "platform/error_text.h"
#include "platform/one_shot_gate.h"
#include "target/range_shot_parser.h"
#include "training/event_rules.h"
#include "training/solo_session_recorder.h"

#include <QTimer>

#include <cmath>

namespace tarvex::lane_display
{

namespace
{

// Accepts a boolean, a number (non-zero is true) or a string. Only the exact strings "true" and
// "1" count as true, so "TRUE" gives false rather than the fallback. The fallback serves an absent
// value and other JSON kinds such as null or an array.
bool flexibleFlag(const Json* value, bool fallback = false)
{
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0.0;
    }
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        return text == "true" || text == "1";
    }
    return fallback;
}

// A number sent as a string, such as "9.8", is not converted and yields the fallback.
double numberOr(const Json& map, const char* key, double fallback)
{
    const Json* value = jsonMember(map, key);
    return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

// Parameters are taken by value because they must live in the coroutine frame across suspensions;
// references to the caller's locals would dangle. Keeping work in the frame also keeps alive the
// captures of a lambda that is itself a coroutine.
QCoro::Task<> runChained(std::shared_ptr<OneShotGate> previous, std::shared_ptr<OneShotGate> mine,
    QPointer<audio::SoloAnnouncer> announcer, std::function<QCoro::Task<>(audio::SoloAnnouncer&)> work,
    QString failureText)
{
    co_await previous->wait();
    // Tested after the wait, since the announcer may have been destroyed or disposed while earlier
    // work was running.
    if (announcer && !announcer->disposed()) {
        try {
            co_await work(*announcer);
        } catch (const std::exception& e) {
            serviceLog(failureText + errorText(e));
        } catch (...) {
            serviceLog(failureText + QStringLiteral("unknown error"));
        }
    }
    // Reached whether the work ran, threw or was skipped. If the gate stayed shut, all later
    // announcements in the chain would wait forever.
    mine->open();
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

// Builds a shot from a relayed record, with 0 for each missing or non-numeric field and
// milliseconds since the epoch for the time. The type is set to match even for sighting shots;
// callers choose the list from a separate flag.
training::Shot shotFromRecord(const Json& map)
{
    training::Shot shot;
    if (!map.is_object()) {
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(0);
        return shot;
    }
    shot.x = numberOr(map, "x", 0.0);
    shot.y = numberOr(map, "y", 0.0);
    shot.score = wholeNumber<int>(numberOr(map, "score", 0.0));
    shot.decimalScore = numberOr(map, "decimalScore", 0.0);
    shot.isInnerTen = flexibleFlag(jsonMember(map, "isInnerTen"));
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(wholeNumber<qint64>(numberOr(map, "timestamp", 0.0)));
    shot.type = training::ShotType::match;
    shot.index = 0;
    return shot;
}

// ---- target shots ----

void DisplayStateService::handleTargetShot(const Json& object)
{
    if (m_disposed) {
        return;
    }
    // The raw object is queued, not a parsed shot, because the index and phase are worked out from
    // the state further down and may differ once the review closes.
    if (m_soloReviewOpen) {
        m_soloReviewQueue.append(object);
        serviceLog(
            QStringLiteral("shot queued during solo zero review (queue=%1)").arg(m_soloReviewQueue.size()));
        return;
    }
    if (m_modeAdapter && m_modeAdapter->drivesTarget()) {
        serviceLog(QStringLiteral("shot dropped — ") + m_modeAdapter->soloModeKey()
            + QStringLiteral(" is driving the target"));
        return;
    }
    // The shot may be wrapped in a "SHOT" member or be the object itself.
    const Json& map = object.contains("SHOT") ? object["SHOT"] : object;
    const bool isSighting = m_state.phase == training::MatchPhase::sighting;
    // The index is zero-based and equals the number of shots already held for the phase. With 12
    // match shots it is 12, and the gate below receives shot number 13.
    const auto index
        = static_cast<int>(isSighting ? m_state.sightingShots.size() : m_state.matchShots.size());
    const training::Shot targetShot
        = target::shotFromJsonWithEventType(map, m_state.displayEventType(), index);
    if (m_modeAdapter) {
        // The mode is asked before it may transform the shot, so an ignored shot is logged with
        // the values the target reported.
        if (const QString why = m_modeAdapter->ignoresShot(isSighting); !why.isEmpty()) {
            ignoreTargetShot(targetShot, why);
            return;
        }
    }
    training::Shot shot = targetShot;
    if (m_modeAdapter) {
        if (std::optional<training::Shot> replaced = m_modeAdapter->transformShot(shot, isSighting)) {
            shot = *replaced;
        }
    }
    serviceLog(QStringLiteral("ESP32 shot: %1 (x: %2, y: %3) %4 %5")
                   .arg(oneDecimal(shot.decimalScore), oneDecimal(shot.x), oneDecimal(shot.y),
                       isSighting ? QStringLiteral("sighting") : QStringLiteral("match"),
                       shot.miss ? QStringLiteral("MISS") : QString()));
    // The shot is not added to the lane here. The gate gets both the transformed shot and the one
    // the target reported, along with the raw object.
    zeroReviewGate(shot, targetShot, isSighting, object, index + 1);
}

// Records, stores, announces and passes on one accepted shot. Silent suppresses the voice and the
// mode's onShot, but the shot is still recorded and stored.
void DisplayStateService::applyShot(const training::Shot& shot, bool isSighting, bool silent)
{
    // Must come before appendShot: the list size is the new shot's zero-based index only until the
    // shot is added.
    if (m_recorder && m_recorder->isActive()) {
        const auto index
            = static_cast<int>(isSighting ? m_state.sightingShots.size() : m_state.matchShots.size());
        m_recorder->recordShot(isSighting, shot, index);
    }
    appendShot(shot, isSighting);
    if (m_state.options.showSightingShots) {
        // Evaluated with the new shot already in its list. If there are sighting shots, the first
        // match shot turns the sighting view off. If there are none, the view stays on until the
        // match leaves its first series.
        const bool switchOff
            = m_state.sightingShots.isEmpty() ? m_state.displaySeriesCount() != 1 : !isSighting;
        if (switchOff) {
            setShowSightingShots(false);
        }
    }
    if (m_state.options.voiceOn && !silent) {
        announceShot(shot);
    }
    if (!silent && m_modeAdapter && m_modeAdapter->listensToShots()) {
        m_modeAdapter->onShot(shot, isSighting);
    }
    Q_EMIT changed();
}

void DisplayStateService::appendShot(const training::Shot& shot, bool isSighting)
{
    const training::EventType event = m_state.displayEventType();
    SpreadCache& spread = m_spread[isSighting ? 0 : 1];
    updateDisplayState([&](DisplayState& s) {
        QList<training::Shot>& list = isSighting ? s.sightingShots : s.matchShots;
        // The cache counts as current if it still names this list's storage and size. This has to
        // be read before the append, which changes the size and may move the storage.
        const bool cached
            = spread.data == static_cast<const void*>(list.constData()) && spread.size == list.size();
        list.append(shot);
        // With automatic zoom off the radius is not tracked, so the cache is emptied and the next
        // zoomed append scans the whole list.
        if (!s.options.autoZoom) {
            spread = {};
            return;
        }
        // A current cache needs just the new shot's distance; otherwise the largest radius is
        // found again from every held shot.
        if (cached) {
            spread.maxRadius = std::max(spread.maxRadius, std::hypot(shot.x, shot.y));
        } else {
            spread.maxRadius = 0.0;
            for (const training::Shot& held : list) {
                spread.maxRadius = std::max(spread.maxRadius, std::hypot(held.x, held.y));
            }
        }
        spread.data = list.constData();
        spread.size = list.size();
        const double r = spread.maxRadius;
        // A group within 0.5 of the centre gets the full 3.5, which also avoids dividing by zero.
        // For an outer radius of 30 and a farthest shot at 10, the zoom is 30 / 15 = 2.0.
        s.options.zoom = r < 0.5 ? 3.5 : std::clamp(outerScoringRadius(event) / (1.5 * r), 1.0, 3.5);
    });
}

// ---- announcements ----

void DisplayStateService::announceShot(const training::Shot& shot)
{
    serviceLog(QStringLiteral("Announce: ") + oneDecimal(shot.decimalScore));
    const training::TargetType type = training::targetTypeForEvent(m_state.displayEventType());
    // The shot and target type are captured by value because the work may run long after this
    // call, when the event may have changed.
    runWhenReady([shot, type](audio::SoloAnnouncer& announcer) -> QCoro::Task<> {
        announcer.announceShot(shot, type);
        co_return;
    });
}

bool DisplayStateService::announcementsAllowed() const
{
    // Speech needs an announcer and a session this display runs itself, standalone or practice.
    // The check is made when work is queued, not again when its turn comes.
    if (!m_announcer || (!m_standaloneMode && !m_localPracticeRunning)) {
        return false;
    }
    return m_state.options.voiceOn;
}

void DisplayStateService::runWhenReady(std::function<QCoro::Task<>(audio::SoloAnnouncer&)> work)
{
    if (!announcementsAllowed()) {
        return;
    }
    enqueueAnnouncer(std::move(work), QStringLiteral("announcer failed: "));
}

// Skips announcementsAllowed on purpose: completePracticeOverride clears m_localPracticeRunning
// before calling this, and the stop must still be queued. It takes its place in the chain, behind
// work queued earlier.
void DisplayStateService::silenceAnnouncer()
{
    if (!m_announcer) {
        return;
    }
    enqueueAnnouncer([](audio::SoloAnnouncer& announcer) { return announcer.stopAll(); },
        QStringLiteral("announcer silence failed: "));
}

void DisplayStateService::enqueueAnnouncer(
    std::function<QCoro::Task<>(audio::SoloAnnouncer&)> work, const QString& failureText)
{
    // Each call waits on the previous tail and leaves its own gate as the new one: if A and B are
    // queued, B waits for A's gate. m_announcerTail must never be null, since it is waited on
    // without a test.
    const std::shared_ptr<OneShotGate> previous = m_announcerTail;
    const auto mine = std::make_shared<OneShotGate>();
    m_announcerTail = mine;
    runChained(previous, mine, m_announcer, std::move(work), failureText);
}

bool DisplayStateService::runsOwnSessionUnverified() const
{
    return (m_standaloneMode || m_localPracticeRunning) && !m_state.controllerVerified;
}

// ---- relayed shots and corrections ----

void DisplayStateService::applyRelayedShotMessage(const Json& data)
{
    const training::Shot shot = shotFromRecord(data);
    const bool isSighting = flexibleFlag(jsonMember(data, "isSighting"));
    serviceLog(QStringLiteral("Shot received: %1 (%2)")
                   .arg(oneDecimal(shot.decimalScore),
                       isSighting ? QStringLiteral("sighting") : QStringLiteral("match")));
    // Unlike applyShot, this path uses neither the recorder nor the mode adapter.
    appendShot(shot, isSighting);
    if (m_state.options.voiceOn) {
        announceShot(shot);
    }
}

// The mode did not take the shot: it stays out of the lane's shots and the session, is kept in
// the application log with when and where it landed, and the shooter sees why.
void DisplayStateService::ignoreTargetShot(const training::Shot& shot, const QString& why)
{
    AppLogger::log(shot.ignoredLine(why), QStringLiteral("DisplayStateService"), LogLevel::warning);
    showShotNotice(why);
    Q_EMIT changed();
}

void DisplayStateService::applyShotRejected(int lane, const Json& data)
{
    const QString reason = jsonString(data, "reason", QStringLiteral("Sensor error"));
    serviceLog(QStringLiteral("Shot rejected on lane %1: %2").arg(lane).arg(reason));
    showShotNotice(reason);
}

void DisplayStateService::showShotNotice(const QString& reason)
{
    updateDisplayState([&reason](DisplayState& s) { s.rejectReason = reason; });
    // Each notice stays its full time: an earlier notice's timer leaves a later one up.
    const int generation = ++m_shotNoticeGeneration;
    // Passing this as the context object drops the callback if the service is destroyed first. The
    // callback emits changed itself, as no caller is left to do so.
    QTimer::singleShot(m_timing.rejectNoticeMs, this, [this, generation] {
        if (generation != m_shotNoticeGeneration) {
            return;
        }
        updateDisplayState([](DisplayState& s) { s.rejectReason.reset(); });
        Q_EMIT changed();
    });
}

void DisplayStateService::applyShotOverride(const Json& data)
{
    const Json* indexValue = jsonMember(data, "shot_index");
    // "shot_index" is preferred; "shotIndex" is tried when the first is missing or not a number.
    if (indexValue == nullptr || !indexValue->is_number()) {
        indexValue = jsonMember(data, "shotIndex");
    }
    const Json* newShot = jsonMember(data, "new_shot");
    if (indexValue == nullptr || !indexValue->is_number() || newShot == nullptr || !newShot->is_object()) {
        serviceLog(QStringLiteral("SHOT_OVERRIDE missing fields — ignoring"));
        return;
    }
    const double raw = indexValue->get<double>();
    const qsizetype length = m_state.matchShots.size();
    // Written as a negated range so that NaN is refused too. With 10 match shots, 9 is accepted
    // and 10 is not; a fraction such as 2.7 is cut to index 2.
    if (!(raw >= 0.0 && raw < static_cast<double>(length))) {
        serviceLog(QStringLiteral("SHOT_OVERRIDE shotIndex=%1 out of range (matchShots.length=%2) — no-op")
                       .arg(wholeNumber<qint64>(raw))
                       .arg(length));
        return;
    }
    const auto index = static_cast<qsizetype>(raw);
    const training::Shot replacement = shotFromRecord(*newShot);
    updateDisplayState([&](DisplayState& s) { s.matchShots[index] = replacement; });
    // Replacing a shot leaves the list's size as it was, so the cache could still look current
    // while holding the old shot's radius. Clearing it makes the next match append rescan.
    m_spread[1] = {};
}

} // namespace tarvex::lane_display
