/*
 * Runs the 25m course between the screen and the target: it turns user actions into JSON commands
 * and the target's messages into state and scored shots. Outgoing commands pass through send, and
 * incoming text enters at handle25mMessage, which picks updateState or handle25mShot. Both
 * directions share m_state, and changed tells the owner after it is altered here. The hooks are
 * optional and are tested before each call, so the class also works with some of them unset.
 */
#include "target/course_25m.h"

#include "platform/app_logger.h"
#include "target/course_25m_commands.h"
#include "target/shot_position.h"

#include <cmath>
#include <stdexcept>

namespace tarvex::target
{

namespace
{

const QString kLogTag = QStringLiteral("HomeScreen");

// Cuts toward zero, so 4.9 gives 4. A JSON null is not a number and throws too; handle25mMessage
// catches it and logs the key.
int truncatedNumber(const Json& value, const char* key)
{
    if (!value.is_number()) {
        throw std::runtime_error(std::string(key) + " is not a number");
    }
    return static_cast<int>(std::trunc(value.get<double>()));
}

// Null and missing give none; anything but a number is an error.
std::optional<double> realOf(const Json* value, const char* key)
{
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throw std::runtime_error(std::string(key) + " is not a number");
    }
    return value->get<double>();
}

QString textOf(const Json& value, const char* key)
{
    if (!value.is_string()) {
        throw std::runtime_error(std::string(key) + " is not text");
    }
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

Course25m::Course25m(Course25mHooks hooks, int eventCommandDelayMs, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    m_eventCommandTimer.setSingleShot(true);
    m_eventCommandTimer.setInterval(eventCommandDelayMs);
    connect(&m_eventCommandTimer, &QTimer::timeout, this, [this] {
        // The wait leaves time for things to change, so the screen, the link and the match mode
        // are checked again here. An unset isConnected hook counts as connected.
        if (!shown() || (m_hooks.isConnected && !m_hooks.isConnected()) || !m_state.matchMode25m) {
            return;
        }
        const Json command = build25mEventCommand(*m_state.matchMode25m, m_pendingEvent);
        send(command);
        AppLogger::log(QStringLiteral("Sent 25m EVENT command: ") + jsonText(command), kLogTag);
    });
}

Course25m::~Course25m()
{
    m_eventCommandTimer.stop();
}

// Free fire wins when both flags are set.
QString Course25m::timingModeLabel() const
{
    if (m_state.freeFire) {
        return QStringLiteral("free");
    }
    return m_state.customTiming ? QStringLiteral("custom") : QStringLiteral("timed");
}

// Without an isShown hook the screen counts as shown, so messages are still handled.
bool Course25m::shown() const
{
    return !m_hooks.isShown || m_hooks.isShown();
}

std::optional<training::EventType> Course25m::eventType() const
{
    return m_hooks.eventType ? m_hooks.eventType() : std::nullopt;
}

void Course25m::send(const Json& command)
{
    if (m_hooks.sendCommand) {
        m_hooks.sendCommand(jsonText(command));
    }
}

void Course25m::changed()
{
    if (m_hooks.changed) {
        m_hooks.changed();
    }
}

void Course25m::send25mEventCommand()
{
    if (!m_state.course25mActive || !m_state.matchMode25m) {
        return;
    }
    // The event as it is when the link came up, sent once the target has settled.
    m_pendingEvent = eventType();
    // Starting a running timer restarts it, so several calls within the delay lead to one command,
    // carrying the latest event.
    m_eventCommandTimer.start();
}

// In free fire nothing is sent and only the local state changes. Otherwise the two match modes get
// a load command before the sighting start; an unset match mode matches neither and skips it.
void Course25m::send25mSightingStart()
{
    if (!m_state.freeFire) {
        if (m_state.matchMode25m == training::MatchMode25m::match30
            || m_state.matchMode25m == training::MatchMode25m::match60) {
            send(build25mLoadCommand());
        }
        send(build25mSightingStart(stageTime25m(m_state.stage)));
    }
    m_state.sightingActive = true;
    changed();
}

void Course25m::start25mSeries()
{
    if (!m_state.freeFire) {
        const std::optional<training::EventType> event = eventType();
        // CYCLE needs all three: no custom timing, one of these two events, and the rapid3s stage.
        // With custom timing the same event and stage send SERIES with customGreenTime instead.
        const bool cycle = !m_state.customTiming
            && (event == training::EventType::sportsPistol25m || event == training::EventType::centreFire25m)
            && m_state.stage == StageType25m::rapid3s;
        const int green = m_state.customTiming ? m_state.customGreenTime : stageTime25m(m_state.stage);
        send(send25mSeriesStart(
            green, cycle ? QStringLiteral("CYCLE") : QStringLiteral("SERIES"), m_state.seriesNumber));
    }
    m_state.sightingActive = false;
    m_state.seriesShots = 0;
    changed();
}

// Leaves m_state.stage as it is; updateState changes it when a message names a stage.
void Course25m::changeStage(StageType25m stage)
{
    send(stageCommandName25m(stage));
    const std::optional<training::EventType> event = eventType();
    if (event == training::EventType::sportsPistol25m || event == training::EventType::centreFire25m) {
        send(send25mCourseChange(
            stage == StageType25m::rapid3s ? QStringLiteral("RAPID") : QStringLiteral("PRECISION")));
    }
}

void Course25m::sendStop()
{
    send(send25mStop());
}

void Course25m::handle25mMessage(const QString& text)
{
    if (!m_state.course25mActive || !shown()) {
        return;
    }
    try {
        const Json message = parseJson(text);
        if (!message.is_object()) {
            throw std::runtime_error("not a JSON object");
        }
        // STATE is tested first, so a message that also holds S, X and Y is taken as state and
        // records no shot.
        if (message.contains("STATE")) {
            updateState(message);
        } else if (message.contains("S") && message.contains("X") && message.contains("Y")) {
            handle25mShot(message);
        }
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("25m message parse error: ") + QString::fromUtf8(e.what()), kLogTag,
            LogLevel::error);
    }
}

void Course25m::updateState(const Json& message)
{
    // Every key is read into a copy first: a message with one bad key changes nothing.
    Course25mState next = m_state;
    if (const Json* state = jsonMember(message, "STATE"); state != nullptr && !state->is_null()) {
        next.coursePhase = phaseFromState25m(textOf(*state, "STATE"));
    }
    if (const Json* countdown = jsonMember(message, "C")) {
        next.countdownSeconds = truncatedNumber(*countdown, "C");
    }
    if (const Json* series = jsonMember(message, "SERIES")) {
        next.seriesNumber = truncatedNumber(*series, "SERIES");
    }
    if (const Json* shots = jsonMember(message, "SHOTS")) {
        next.seriesShots = truncatedNumber(*shots, "SHOTS");
    }
    if (const Json* sighting = jsonMember(message, "SIGHTING")) {
        if (sighting->is_null()) {
            next.sightingActive = false;
        } else if (sighting->is_boolean()) {
            next.sightingActive = sighting->get<bool>();
        } else {
            throw std::runtime_error("SIGHTING is not a flag");
        }
    }
    if (const Json* stage = jsonMember(message, "STAGE"); stage != nullptr && !stage->is_null()) {
        // The name is matched in upper case, and an unknown one keeps the current stage without
        // rejecting the rest of the message.
        if (const auto named = stageFromWireName25m(textOf(*stage, "STAGE").toUpper())) {
            next.stage = *named;
        }
    }
    // The old phase must be saved before the copy overwrites it. The phase hook then runs only on
    // a real change, after changed, and sees the new state.
    const CompetitionPhase25m before = m_state.coursePhase;
    m_state = next;
    changed();
    if (m_state.coursePhase != before && m_hooks.onPhaseChanged) {
        m_hooks.onPhaseChanged(m_state.coursePhase);
    }
}

void Course25m::handle25mShot(const Json& message)
{
    // X must be present to get here, so x serves when X is null. Both are read every time, because
    // the argument of value_or is evaluated first: an x that is not a number rejects the shot even
    // beside a good X.
    const double x = measuredPositionMm(
        realOf(jsonMember(message, "X"), "X").value_or(realOf(jsonMember(message, "x"), "x").value_or(0.0)));
    const double y = measuredPositionMm(
        realOf(jsonMember(message, "Y"), "Y").value_or(realOf(jsonMember(message, "y"), "y").value_or(0.0)));
    const std::optional<training::EventType> event = eventType();

    training::Shot shot;
    // T has two meanings. In rapid fire with a shot key it is the target number, so T 3 and time
    // 2.4 give target 3 at 2.4. Otherwise T is the shot time, with time as the fallback.
    if (event == training::EventType::rapidFire25m && message.contains("shot") && message.contains("T")) {
        if (const auto target = realOf(jsonMember(message, "T"), "T")) {
            shot.targetNumber = static_cast<int>(std::trunc(*target));
        }
        shot.shotTime = realOf(jsonMember(message, "time"), "time");
    } else {
        shot.shotTime = realOf(jsonMember(message, "T"), "T");
        if (!shot.shotTime) {
            shot.shotTime = realOf(jsonMember(message, "time"), "time");
        }
    }

    const auto face = scoringFace25m(m_state.stage, event);
    const training::PositionScore scored = training::scorePosition(*face, x, y);
    shot.x = x;
    // Scoring used y as measured; only the stored shot has its sign turned, so 12 is kept as -12.
    shot.y = -y;
    shot.score = scored.score;
    shot.decimalScore = scored.decimalScore;
    shot.isInnerTen = scored.isInnerTen;
    shot.timestamp = QDateTime::currentDateTime();
    shot.type = m_state.sightingActive ? training::ShotType::sighting : training::ShotType::match;

    // Sighting shots count too, until start25mSeries sets the count back to 0. The increment comes
    // before the test below, so this shot is included.
    m_state.seriesShots += 1;
    changed();

    // With customShotCount 3, the third match shot makes seriesShots 3 and ends the series; a
    // count of 5 sends no stop from here. The result is kept in a local, so handleShot cannot
    // alter it before completeSeries is due.
    const bool endsCustomSeries = m_state.customTiming && !m_state.freeFire && !m_state.sightingActive
        && m_state.customShotCount < 5 && m_state.seriesShots >= m_state.customShotCount;
    if (endsCustomSeries) {
        sendStop();
    }
    if (m_hooks.handleShot) {
        m_hooks.handleShot(shot);
    }
    // After the shot is recorded, so that the series total spoken at the end includes it.
    if (endsCustomSeries && m_hooks.completeSeries) {
        m_hooks.completeSeries();
    }
}

// Replaces both hooks together and leaves the others alone. Passing empty functions detaches the
// screen.
void Course25m::setScreenHooks(
    std::function<void(CompetitionPhase25m)> onPhaseChanged, std::function<void()> completeSeries)
{
    m_hooks.onPhaseChanged = std::move(onPhaseChanged);
    m_hooks.completeSeries = std::move(completeSeries);
}

} // namespace tarvex::target

#include "moc_course_25m.cpp"
