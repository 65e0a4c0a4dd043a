/*
 * Takes one relayed message at a time, decides whether it concerns this lane, and turns it into
 * changes of the shared display state. handleRelayMessage is the entry: it drops types that
 * displays send, marks the controller as verified, acknowledges, filters by lane and then hands
 * the message to one apply method. The session methods here configure the lane, start or change
 * phases, and pause or resume the clock. A configuration that arrives during a local practice is
 * held in m_overrideMessage through a countdown and applied once the practice has been closed. The
 * steps share m_state, m_localPracticeRunning and the override members, so the order in which
 * these are cleared matters.
 */
#include "lane_display/display_state_service.h"

#include "lane_display/service_log.h"
#include "target/session_config_message.h"
#include "training/solo_session_recorder.h"

namespace tarvex::lane_display
{

namespace
{

using target::RelayMessageType;

bool isDisplayOrigin(RelayMessageType type)
{
    // These types are dropped before the controller check, so a ping, heartbeat or sync request
    // from another display can neither verify a controller nor draw an acknowledgement.
    return type == RelayMessageType::displayPing || type == RelayMessageType::displayHeartbeat
        || type == RelayMessageType::syncRequest;
}

// Decides which types count as evidence that a controller is on the link. Types left to the
// default, such as stateResponse or shotVoid, are still dispatched but leave controllerVerified as
// it was. A new controller message that should verify has to be added here as well as to the
// dispatch switch.
bool provesController(RelayMessageType type)
{
    switch (type) {
    case RelayMessageType::sessionConfig:
    case RelayMessageType::sessionStart:
    case RelayMessageType::phaseChange:
    case RelayMessageType::timerPause:
    case RelayMessageType::timerResume:
    case RelayMessageType::sessionStop:
    case RelayMessageType::shot:
    case RelayMessageType::syncResponse:
    case RelayMessageType::displayPong:
        return true;
    default:
        return false;
    }
}

// PREPARATION, SIGHTING, MATCH or COMPLETE; anything else is MATCH.
training::MatchPhase relayPhase(const Json& data)
{
    // Upper-casing makes the comparison indifferent to case, so "sighting" and "SIGHTING" give the
    // same phase.
    const QString text = jsonString(data, "phase").toUpper();
    if (text == QLatin1String("PREPARATION")) {
        return training::MatchPhase::preparation;
    }
    if (text == QLatin1String("SIGHTING")) {
        return training::MatchPhase::sighting;
    }
    if (text == QLatin1String("COMPLETE")) {
        return training::MatchPhase::complete;
    }
    return training::MatchPhase::match;
}

// Gives nullopt when the key is absent or not a number, which lets callers tell "no time sent"
// from zero seconds. At the bound, 10^12 seconds becomes 10^15 milliseconds, well inside qint64,
// so callers may multiply by 1000 without a check.
std::optional<qint64> wholeSeconds(const Json& data, const char* key)
{
    const Json* value = jsonMember(data, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    // Held within a range whose milliseconds cannot overflow.
    return std::clamp<qint64>(wholeNumber<qint64>(value->get<double>()), -1000000000000, 1000000000000);
}

// Reads the text as a double first, so "12.0" is accepted as 12. Absent text and text that is not
// a number both give nullopt rather than 0, which could be mistaken for a real bib.
std::optional<int> bibNumberOf(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok ? std::optional<int>(wholeNumber<int>(value)) : std::nullopt;
}

// "DISPLAY_ACK" → "displayAck".
QString relayValueName(RelayMessageType type)
{
    const QStringList words = target::relayWireName(type).toLower().split(QLatin1Char('_'));
    QString name = words.value(0);
    // Starts at the second word because the first stays in lower case.
    for (qsizetype i = 1; i < words.size(); ++i) {
        name += words.at(i).left(1).toUpper() + words.at(i).mid(1);
    }
    return name;
}

} // namespace

void DisplayStateService::handleRelayMessage(const target::RelayMessage& message)
{
    if (m_disposed) {
        return;
    }
    const QString type = target::relayWireName(message.type);
    serviceLog(QStringLiteral("Relay received - type: %1, lane: %2, data: %3")
                   .arg(type)
                   .arg(message.lane)
                   .arg(jsonText(message.data)));
    if (isDisplayOrigin(message.type)) {
        serviceLog(QStringLiteral("Ignoring display-origin message: ") + type);
        return;
    }
    // This runs before the lane filter, so a controller message addressed to another lane also
    // verifies the controller.
    if (provesController(message.type)) {
        // The takeover runs once, on the change from unverified to verified, and while
        // controllerVerified is still false. The flag is set next and then the sync timer is
        // started; later messages skip the block.
        if (!m_state.controllerVerified) {
            onControllerTakeover();
            updateDisplayState([](DisplayState& s) { s.controllerVerified = true; });
            startStateSyncTimer();
            serviceLog(QStringLiteral("Controller verified via relay message: ") + type);
        }
        // lastSyncAt moves forward with each proving message, but only in networked mode.
        if (m_link->mode() == ConnectionMode::networked) {
            const qint64 at = now();
            updateDisplayState([at](DisplayState& s) { s.lastSyncAt = at; });
        }
    }
    const bool acknowledged = target::relayTypeNeedsAck(message.type);
    // An acknowledgement needs both a type that asks for one and a msgId to send back; without an
    // id there is nothing to refer to.
    if (acknowledged && message.msgId) {
        sendDisplayAck(*message.msgId, type);
    }
    const int lane = ourLane();
    // Lane 0 in a message means it is not bound to a lane and passes the filter. A message for
    // lane 3 is applied on lane 3, and ignored on lane 5 or while our own lane is still 0.
    if (message.lane != 0) {
        if (lane != 0 && lane != message.lane) {
            serviceLog(
                QStringLiteral("Ignoring message for lane %1 (we are lane %2)").arg(message.lane).arg(lane));
            // Signalled although the message is ignored, because the controller check above may
            // already have changed the state.
            Q_EMIT changed();
            return;
        }
        if (lane == 0) {
            serviceLog(QStringLiteral("Ignoring lane %1 message — our lane not yet known").arg(message.lane));
            Q_EMIT changed();
            return;
        }
    }
    switch (message.type) {
    case RelayMessageType::sessionConfig:
        applySessionConfig(message);
        break;
    case RelayMessageType::sessionStart:
        applySessionStart(message);
        break;
    case RelayMessageType::phaseChange:
        applyPhaseChange(message);
        break;
    case RelayMessageType::timerPause:
        applyTimerPause(message);
        break;
    case RelayMessageType::timerResume:
        applyTimerResume(message);
        break;
    case RelayMessageType::sessionStop:
        applySessionStop(message.data);
        break;
    case RelayMessageType::shot:
        applyRelayedShotMessage(message.data);
        break;
    case RelayMessageType::syncResponse:
        applySyncResponse(message.data);
        break;
    case RelayMessageType::stateResponse:
        applyStateResponse(message.data);
        break;
    case RelayMessageType::shotRejected:
        applyShotRejected(message.lane, message.data);
        break;
    case RelayMessageType::shotOverride:
        applyShotOverride(message.data);
        break;
    // Nothing is left to apply: the pong did its work above by verifying the controller and
    // refreshing lastSyncAt.
    case RelayMessageType::displayPong:
        break;
    case RelayMessageType::zeroReviewHold:
        applyZeroReviewHold(message.data);
        break;
    case RelayMessageType::zeroReviewResolved:
        applyZeroReviewResolved(message.data);
        break;
    case RelayMessageType::shotVoid:
        applyShotVoid(message.data);
        break;
    case RelayMessageType::positionUpdate:
        applyPositionUpdate(message.data);
        break;
    case RelayMessageType::finalsTimer:
        applyFinalsTimer(message.data);
        break;
    case RelayMessageType::finalsStandings:
        applyFinalsStandings(message.lane, message.data);
        break;
    default:
        serviceLog(QStringLiteral("Unhandled relay type: RelayMessageType.") + relayValueName(message.type));
        break;
    }
    // One signal covers whatever the apply method changed, so handlers such as applyShotRejected
    // need not emit their own.
    Q_EMIT changed();
}

void DisplayStateService::sendDisplayAck(const QString& msgId, const QString& type)
{
    target::RelayMessage ack;
    ack.type = RelayMessageType::displayAck;
    ack.lane = ourLane();
    ack.data = Json::object();
    ack.data["ackedMsgId"] = msgId;
    ack.data["ackedType"] = type;
    // The log line depends on sendRelay's result, so an acknowledgement the link did not take
    // leaves no "ACK sent" entry.
    if (m_link->sendRelay(ack)) {
        serviceLog(QStringLiteral("ACK sent for %1 (msgId: %2)").arg(type, msgId));
    }
}

// ---- session set-up ----

qint64 DisplayStateService::phaseDurationFor(training::MatchPhase phase) const
{
    if (phase == training::MatchPhase::sighting) {
        // Durations are stored in seconds and returned in milliseconds. Without a session,
        // sighting falls back to 900 s, or 900000 ms. Every other phase uses the match duration,
        // with 4500 s as its fallback. Widening to qint64 before multiplying keeps large values
        // from overflowing int.
        return qint64(m_state.session ? m_state.session->sightingDuration : 900) * 1000;
    }
    return qint64(m_state.session ? m_state.session->matchDuration : 4500) * 1000;
}

// Parses the message, then either defers it, refuses it or applies it. An unreadable configuration
// leaves the state untouched.
void DisplayStateService::applySessionConfig(const target::RelayMessage& message)
{
    const std::optional<target::SessionConfigMessage> config = target::parseSessionConfig(message);
    if (!config) {
        serviceLog(QStringLiteral("Invalid SESSION_CONFIG"));
        return;
    }
    // A running practice is not cut off at once: the message goes to the countdown instead.
    // completePracticeOverride passes the same message back here after clearing
    // m_localPracticeRunning, so it gets past this test the second time.
    if (m_localPracticeRunning && !m_overrideCountdown) {
        startPracticeOverride(message);
        return;
    }
    // A session with at least one shot is protected, since applying a configuration would empty
    // its shot lists. With no shots yet, the same modes can still be reconfigured.
    const DisplayMode mode = m_state.mode;
    if ((mode == DisplayMode::sighting || mode == DisplayMode::match || mode == DisplayMode::paused)
        && m_state.shotCount() > 0) {
        serviceLog(QStringLiteral("Ignoring SESSION_CONFIG — session active with %1 shots")
                       .arg(m_state.shotCount()));
        return;
    }
    serviceLog(QStringLiteral("Session configured: ") + config->shooter.name + QStringLiteral(", ")
        + config->event.name);
    // These aggregates are filled by position, so the order of the values must follow the order of
    // the struct's fields.
    ShooterConfig shooter { config->shooter.id, config->shooter.name, config->shooter.club,
        config->shooter.district, config->shooter.state, config->shooter.category,
        bibNumberOf(config->shooter.bibNumber) };
    EventConfig event { config->event.type, config->event.name, config->event.distance,
        config->event.targetType };
    SessionTypeConfig session { config->session.type, config->session.name, config->session.totalShots,
        config->session.shotsPerSeries, config->session.sightingDuration, config->session.matchDuration };
    applyLaneConfiguration(LaneConfiguration { std::move(shooter), std::move(event), std::move(session),
        config->isNationalRules, config->isCompetition, config->useDecimalScoringForAR });
    // The sync request comes after the configuration is applied, because applyLaneConfiguration
    // clears the shot lists and would wipe any shots restored earlier.
    if (m_state.controllerVerified) {
        serviceLog(QStringLiteral("Late-join detected — requesting sync after config"));
        requestSync();
    }
}

// Replaces the lane's set-up and clears what belonged to the previous session: shots, clock,
// finals standings and shoot-offs. It is one state update, so new names are not paired with old
// shots. The connection and the display options are not touched here.
void DisplayStateService::applyLaneConfiguration(const LaneConfiguration& config)
{
    clearStaleZeroReview();
    updateDisplayState([&config](DisplayState& s) {
        s.mode = DisplayMode::configured;
        s.shooter = config.shooter;
        s.event = config.event;
        s.session = config.session;
        s.isNationalRules = config.isNationalRules;
        s.isCompetition = config.isCompetition;
        s.useDecimalScoringForAR = config.useDecimalScoringForAR;
        s.sightingShots.clear();
        s.matchShots.clear();
        s.phaseStartedAt.reset();
        s.phaseDuration = 0;
        s.pausedElapsed = 0;
        s.isPaused = false;
        s.finalsStandings.clear();
        s.finalsBetweenSeries = true;
        s.shootOffs.clear();
    });
    // The cached radii describe shots that are now gone. Slot 0 belongs to sighting shots and slot
    // 1 to match shots, as in appendShot.
    m_spread[0] = {};
    m_spread[1] = {};
    Q_EMIT changed();
}

void DisplayStateService::startPracticeOverride(const target::RelayMessage& message)
{
    serviceLog(QStringLiteral("Practice override starting — 3 s countdown"));
    m_overrideCountdown = 3;
    m_overrideMessage = message;
    Q_EMIT changed();
    // The hook is optional. It runs while the practice shots are still in the state;
    // completePracticeOverride resets that state later.
    if (practiceSnapshotHook) {
        practiceSnapshotHook();
    }
    m_overrideTimer.stop();
    m_overrideTimer.start(m_timing.overrideTickMs);
}

// Closes the practice before the held configuration is applied. The recorder is completed and the
// state reset first, so that applySessionConfig finds neither a running practice nor practice
// shots that would make it refuse the message.
void DisplayStateService::completePracticeOverride()
{
    serviceLog(QStringLiteral("Practice override complete — applying SESSION_CONFIG"));
    m_overrideCountdown.reset();
    m_localPracticeRunning = false;
    silenceAnnouncer();
    if (m_recorder && m_recorder->isActive()) {
        m_recorder->complete();
    }
    clearStaleZeroReview();
    resetDisplayState();
    // The exchange empties the member and leaves a local copy, so the message is used once and
    // stays valid throughout the call, whatever happens to m_overrideMessage meanwhile.
    if (const std::optional<target::RelayMessage> kept = std::exchange(m_overrideMessage, std::nullopt)) {
        applySessionConfig(*kept);
    }
    Q_EMIT changed();
}

// Does nothing unless a practice is running or the recorder is active; either one is enough. The
// source text only goes into the log.
void DisplayStateService::endLocalPracticeIfRunning(const QString& source)
{
    const bool recording = m_recorder && m_recorder->isActive();
    if (!m_localPracticeRunning && !recording) {
        return;
    }
    serviceLog(source + QStringLiteral(" while a local practice was running — ending it (recording: ")
        + (recording ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')'));
    if (m_localPracticeRunning && practiceSnapshotHook) {
        practiceSnapshotHook();
    }
    m_localPracticeRunning = false;
    // Stopping the timer and dropping the held message cancels a pending override, which would
    // otherwise reset the session that is about to start.
    m_overrideTimer.stop();
    m_overrideCountdown.reset();
    m_overrideMessage.reset();
    silenceAnnouncer();
    if (recording) {
        // An empty session goes; one with shots is completed.
        m_recorder->abandon();
    }
}

void DisplayStateService::applySessionStart(const target::RelayMessage& message)
{
    serviceLog(QStringLiteral("SESSION_START received! data: ") + jsonText(message.data));
    // The practice has to end before the phase starts, because ending it also cancels the override
    // and queues the announcer's silence.
    endLocalPracticeIfRunning(QStringLiteral("SESSION_START"));
    const training::MatchPhase phase = relayPhase(message.data);
    const qint64 duration = phaseDurationFor(phase);
    serviceLog(QStringLiteral("Starting session with phase: %1, duration: %2min, current mode: %3")
                   .arg(training::toStoredName(phase))
                   .arg(duration / 60000)
                   .arg(training::toStoredName(m_state.mode)));
    startPhase(phase, duration);
    restartCallOutTicker();
    serviceLog(QStringLiteral("Session started! New mode: ") + training::toStoredName(m_state.mode));
}

void DisplayStateService::applyPhaseChange(const target::RelayMessage& message)
{
    serviceLog(QStringLiteral("PHASE_CHANGE received! data: ") + jsonText(message.data));
    const training::MatchPhase phase = relayPhase(message.data);
    const qint64 duration = phaseDurationFor(phase);
    serviceLog(QStringLiteral("Phase changing to: %1, duration: %2min, current mode: %3")
                   .arg(training::toStoredName(phase))
                   .arg(duration / 60000)
                   .arg(training::toStoredName(m_state.mode)));
    changePhase(phase, duration);
    // Call-outs run only in the two shooting phases; preparation and complete stop the ticker.
    if (phase == training::MatchPhase::sighting || phase == training::MatchPhase::match) {
        restartCallOutTicker();
    } else {
        stopCallOutTicker();
    }
    serviceLog(QStringLiteral("Phase changed! New mode: %1, new phase: %2")
                   .arg(training::toStoredName(m_state.mode), training::toStoredName(m_state.phase)));
}

void DisplayStateService::applyTimerPause(const target::RelayMessage& message)
{
    const std::optional<qint64> elapsed = wholeSeconds(message.data, "elapsed");
    serviceLog(QStringLiteral("Timer paused (controller elapsed: %1s)")
                   .arg(elapsed ? QString::number(*elapsed) : QStringLiteral("null")));
    // The controller sends seconds and the clock takes milliseconds, so 754 becomes 754000. A
    // missing value is passed on as nullopt, not as zero.
    pauseClock(elapsed ? std::optional<qint64>(*elapsed * 1000) : std::nullopt);
}

void DisplayStateService::applyTimerResume(const target::RelayMessage& message)
{
    serviceLog(QStringLiteral("Timer resumed"));
    // The clock resumes before the drift check, so the controller's time is compared with a
    // running clock. Unlike pauseClock, checkDrift is given seconds.
    resumeClock();
    if (const std::optional<qint64> elapsed = wholeSeconds(message.data, "elapsed")) {
        checkDrift(*elapsed, false);
    }
    restartCallOutTicker();
}

} // namespace tarvex::lane_display
