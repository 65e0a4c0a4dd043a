/*
 * Folds the JSON messages relayed from a range controller into one state value and asks the
 * controller for its view on a timer. A lock activates the mirror and sends a ping, the pong marks
 * the controller verified and starts the timer, and the answers to the timer's requests are
 * written back into the state. Handlers edit a copy of the state and pass it to one setter, so the
 * change signal fires only when something differs. Relayed messages are dropped while the mirror
 * is inactive, so the lock has to be seen first. Hooks may be left empty, and each is tested
 * before it is called.
 */
#include "solo/screen/competition_mirror.h"

#include "platform/debug_log.h"
#include "platform/whole_number.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tarvex::solo
{

namespace
{

// Reads a string two levels down, as map[outer][key]. A missing or mistyped level gives nullopt,
// so an absent name stays distinct from an empty one.
std::optional<QString> mirrorText(const Json& map, const char* outer, const char* key)
{
    if (!map.is_object()) {
        return std::nullopt;
    }
    const auto section = map.find(outer);
    if (section == map.end() || !section->is_object()) {
        return std::nullopt;
    }
    const auto value = section->find(key);
    if (value == section->end() || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

QString mirrorString(const Json& map, const char* key, const QString& fallback)
{
    if (!map.is_object()) {
        return fallback;
    }
    const auto value = map.find(key);
    return value != map.end() && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                                    : fallback;
}

// Takes any JSON number, read as a double and then passed to wholeNumber. A missing or non-numeric
// value gives 0, which the lane check in handleRelayedMessage reads as "no lane given".
int mirrorInt(const Json& map, const char* key)
{
    if (!map.is_object()) {
        return 0;
    }
    const auto value = map.find(key);
    return value != map.end() && value->is_number() ? wholeNumber<int>(value->get<double>()) : 0;
}

// Only a JSON true counts; the number 1 or the string "true" reads as false.
bool mirrorFlag(const Json& map, const char* key)
{
    if (!map.is_object()) {
        return false;
    }
    const auto value = map.find(key);
    return value != map.end() && value->is_boolean() && value->get<bool>();
}

QString mirrorFlagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString CompetitionState::toText() const
{
    if (!active) {
        return QStringLiteral("CompetitionState(inactive)");
    }
    // The last arg call fills %2 to %5 in one pass, so a phase text that itself contains a percent
    // marker is not substituted again.
    return QStringLiteral("CompetitionState(lane: %1, verified: %2, session: %3, phase: %4, paused: %5)")
        .arg(laneNumber)
        .arg(mirrorFlagText(controllerVerified), mirrorFlagText(sessionActive),
            phase.value_or(QStringLiteral("null")), mirrorFlagText(isPaused));
}

int competitionLaneOf(const QString& targetName)
{
    // The pattern is not anchored and the digits must follow the word directly: "Range-LANE12"
    // gives 12, while "Lane 12" with a space gives 0.
    static const QRegularExpression pattern(QStringLiteral("[Ll][Aa][Nn][Ee](\\d+)"));
    const QRegularExpressionMatch match = pattern.match(targetName);
    if (!match.hasMatch()) {
        return 0;
    }
    // A run of digits too long for an int leaves ok false and ends as 0, the same as a name
    // without a lane.
    bool ok = false;
    const int lane = match.captured(1).toInt(&ok);
    return ok ? lane : 0;
}

CompetitionMirror::CompetitionMirror(Hooks hooks, int stateRequestMs, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    m_stateTimer.setInterval(stateRequestMs);
    connect(&m_stateTimer, &QTimer::timeout, this, [this] { sendStateRequest(); });
}

CompetitionMirror::~CompetitionMirror()
{
    m_stateTimer.stop();
}

// The one place that writes m_state. An equal state returns early, so a repeated response with the
// same values raises no signal, and slots that read state() already see the new value.
void CompetitionMirror::apply(CompetitionState next)
{
    if (next == m_state) {
        return;
    }
    m_state = std::move(next);
    Q_EMIT changed();
}

void CompetitionMirror::sendRelay(const char* type, int lane)
{
    if (!m_hooks.sendCommand) {
        return;
    }
    // The line is a ">" followed by the dumped JSON object; data is sent as an empty object.
    // Without a clock hook the timestamp comes from the system clock in milliseconds.
    Json line = Json::object();
    line["type"] = type;
    line["lane"] = lane;
    line["data"] = Json::object();
    line["timestamp"] = m_hooks.nowMs ? m_hooks.nowMs() : QDateTime::currentMSecsSinceEpoch();
    m_hooks.sendCommand(QStringLiteral(">") + QString::fromStdString(line.dump()));
}

// Reacts only to a change of the lock. Repeated calls with the same lock value do nothing, so the
// lane number stays the one parsed from the name at the moment of locking.
void CompetitionMirror::checkCompetitionMode(bool controllerLocked, const std::optional<QString>& targetName)
{
    if (controllerLocked && !m_state.active) {
        CompetitionState next;
        next.active = true;
        next.laneNumber = competitionLaneOf(targetName.value_or(QString()));
        // The state goes active before the ping is sent, because a pong that reaches an inactive
        // mirror is dropped.
        apply(next);
        if (m_hooks.statusLine) {
            m_hooks.statusLine(
                QStringLiteral(">> COMPETITION MODE  -  Lane %1 (Controller locked)").arg(next.laneNumber));
        }
        sendRelay("DISPLAY_PING", next.laneNumber);
    } else if (!controllerLocked && m_state.active) {
        // Stopped first, so stateRequestsRunning() is already false when the changed signal goes
        // out.
        m_stateTimer.stop();
        apply(CompetitionState {});
        if (m_hooks.statusLine) {
            m_hooks.statusLine(QStringLiteral(">> Competition Mode ended  -  Controller unlocked"));
        }
    }
}

// Ends the mirror like an unlock but without a status line. On an inactive mirror it changes
// nothing, as apply finds the states equal.
void CompetitionMirror::reset()
{
    m_stateTimer.stop();
    apply(CompetitionState {});
}

void CompetitionMirror::handleRelayedMessage(const Json& message)
{
    if (!m_state.active || !message.is_object()) {
        return;
    }
    const QString type = mirrorString(message, "type", QString());
    const auto dataIt = message.find("data");
    // A missing or mistyped data becomes an empty object, so the branches below use their
    // defaults: a PHASE_CHANGE without data sets the phase to "MATCH".
    const Json data = dataIt != message.end() && dataIt->is_object() ? *dataIt : Json::object();
    const int lane = mirrorInt(message, "lane");
    if (lane != 0 && lane != m_state.laneNumber) {
        return;
    }
    const auto status = [this](const QString& text) {
        if (m_hooks.statusLine) {
            m_hooks.statusLine(text);
        }
    };
    const auto screenPaused = [this](bool paused) {
        if (m_hooks.setScreenPaused) {
            m_hooks.setScreenPaused(paused);
        }
    };
    // Starts from the current state, so fields a message does not mention keep their value;
    // TIMER_RESUME, for example, leaves elapsedSeconds alone.
    CompetitionState next = m_state;
    if (type == QLatin1String("SESSION_CONFIG")) {
        // All four fields are replaced, so one absent from the message is cleared. The state keeps
        // the event and session types, while the status line below shows their names.
        next.shooterName = mirrorText(data, "shooter", "name");
        next.club = mirrorText(data, "shooter", "club");
        next.eventType = mirrorText(data, "event", "type");
        next.sessionType = mirrorText(data, "session", "type");
        apply(next);
        status(QStringLiteral(">> Competition Config: %1 | %2 | %3")
                   .arg(mirrorText(data, "shooter", "name").value_or(QStringLiteral("null")),
                       mirrorText(data, "event", "name").value_or(QStringLiteral("null")),
                       mirrorText(data, "session", "name").value_or(QStringLiteral("null"))));
    } else if (type == QLatin1String("SESSION_START")) {
        const QString phase = mirrorString(data, "phase", QStringLiteral("SIGHTING"));
        next.sessionActive = true;
        next.isPaused = false;
        next.phase = phase;
        apply(next);
        // Called outside the equality check in apply, so the screen's flag is set again even when
        // the mirrored state did not change.
        screenPaused(false);
        status(QStringLiteral(">> Competition Session Started  -  Phase: ") + phase);
    } else if (type == QLatin1String("PHASE_CHANGE")) {
        const QString phase = mirrorString(data, "phase", QStringLiteral("MATCH"));
        next.phase = phase;
        apply(next);
        status(QStringLiteral(">> Competition Phase Change: ") + phase);
    } else if (type == QLatin1String("TIMER_PAUSE")) {
        const int elapsed = mirrorInt(data, "elapsed");
        next.isPaused = true;
        next.elapsedSeconds = elapsed;
        apply(next);
        screenPaused(true);
        status(QStringLiteral(">> Competition PAUSED at %1s").arg(elapsed));
    } else if (type == QLatin1String("TIMER_RESUME")) {
        next.isPaused = false;
        apply(next);
        screenPaused(false);
        status(QStringLiteral(">> Competition RESUMED"));
    } else if (type == QLatin1String("SESSION_STOP")) {
        const QString reason = mirrorString(data, "reason", QStringLiteral("COMPLETED"));
        next.sessionActive = false;
        next.isPaused = false;
        apply(next);
        // The end of a session clears the mirrored pause yet pauses the screen's timer, so the two
        // flags differ at this point.
        screenPaused(true);
        status(QStringLiteral(">> Competition Session Ended  -  Reason: ") + reason);
    } else if (type == QLatin1String("DISPLAY_PONG")) {
        onPong();
    } else if (type == QLatin1String("STATE_RESPONSE")) {
        next.sessionActive = mirrorFlag(data, "isSessionActive");
        // A response without a phase keeps the last known one, whereas missing flags read as false
        // and a missing elapsed time as 0.
        if (data.contains("phase") && data["phase"].is_string()) {
            next.phase = QString::fromStdString(data["phase"].get<std::string>());
        }
        next.isPaused = mirrorFlag(data, "isPaused");
        next.elapsedSeconds = mirrorInt(data, "elapsed");
        apply(next);
        screenPaused(next.isPaused);
    }
}

void CompetitionMirror::onPong()
{
    CompetitionState next = m_state;
    next.controllerVerified = true;
    apply(next);
    if (m_hooks.statusLine) {
        m_hooks.statusLine(QStringLiteral(">> Controller verified  -  starting state sync"));
    }
    // A further pong begins a fresh interval. No request is sent here; the first one follows a
    // full interval later, after 30 s by default.
    m_stateTimer.stop();
    m_stateTimer.start();
}

void CompetitionMirror::sendStateRequest()
{
    // Without an isConnected hook the link counts as connected. A skipped tick is not made up for;
    // the timer keeps running and the next tick tries again.
    if (!m_state.active || (m_hooks.isConnected && !m_hooks.isConnected())) {
        return;
    }
    sendRelay("STATE_REQUEST", m_state.laneNumber);
}

} // namespace tarvex::solo

#include "moc_competition_mirror.cpp"
