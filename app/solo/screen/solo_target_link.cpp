/*
 * Joins the solo screen's state to the link with the target: start() builds the connection
 * handler, the mirror, the connection flow and the course handlers, whose callbacks bring
 * messages, shots and link changes back as signals. Host, port, mode and the connected mark live
 * both in the shared screen state and in the flow; pushConnectionTarget copies the first three to
 * the flow, takeConnectionState brings all four back. Dialogs are requested by signal and awaited
 * in a coroutine until an answer wakes it. Callbacks that emit to the screen test m_shown first,
 * and shutDown ends the link and releases open dialogs.
 */
#include "solo/screen/solo_target_link.h"

#include "solo/screen/competition_mirror.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/network_environment.h"
#include "platform/preference_store.h"
#include "solo/screen/home_screen_state.h"
#include "target/course_25m.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "target/target_model.h"
#include "target/training_event_handler.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <QCoroSignal>

namespace tarvex::solo
{

namespace
{

const QString kSoloTargetLinkTag = QStringLiteral("HomeScreen");

// The shot lines of the link never carry the target's name.
bool mayHoldTargetAnswer(const target::TargetLogLine& line)
{
    using Kind = target::TargetLogLine::Kind;
    // The shot and miss kinds are listed as exceptions, so a kind added later counts as one that
    // may hold the answer until it is named here.
    switch (line.kind()) {
    case Kind::processingShot:
    case Kind::missDetected:
    case Kind::legacyMissDetected:
    case Kind::shotDetected:
        return false;
    default:
        return true;
    }
}

} // namespace

// Only stores what it is given; no connection object exists before start(), which is why the other
// methods test their pointers.
SoloTargetLink::SoloTargetLink(
    HomeScreenState& state, Services services, EventSource playerEvent, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_services(std::move(services))
    , m_playerEvent(std::move(playerEvent))
{
}

SoloTargetLink::~SoloTargetLink()
{
    // Their last callbacks find the link shut down but still whole; the connection flow goes
    // first, as it works on the link.
    m_soloConnection.reset();
    // The flow was built on references to this handler and to the scan, so the handler may go only
    // after it. A scan owned by the link is a member and outlives both.
    m_connection.reset();
}

// The two functions are asked at each request whether a dialog would be shown. When one is unset
// or returns false, the request ends at once without a choice instead of waiting for an answer
// nobody gives.
void SoloTargetLink::setDialogListeners(
    std::function<bool()> selectTarget, std::function<bool()> recoveryScan)
{
    m_selectTargetListened = std::move(selectTarget);
    m_recoveryScanListened = std::move(recoveryScan);
}

void SoloTargetLink::start()
{
    // A second call would replace the handler while the flow and the mirror's hooks still work
    // with the first one.
    if (m_started) {
        return;
    }
    m_started = true;
    connect(&m_traffic, &target::TargetActivityMonitor::activeChanged, this, [this] {
        if (m_shown) {
            Q_EMIT trafficChanged();
        }
    });
    target::ConnectionCallbacks callbacks;
    callbacks.onMessage = [this](const target::TargetLogLine& line) {
        if (!m_shown) {
            return;
        }
        // The line is logged whether or not the screen counts as connected; the traffic mark needs
        // the connected state, so lines during the connecting phase do not light it.
        appendTargetLog(line);
        if (m_state.isConnected) {
            m_traffic.markTraffic();
        }
        // Only a line that may hold the target's name answer is written out for the connection,
        // and only until the target has answered.
        if (m_soloConnection && !m_soloConnection->targetAnswered() && mayHoldTargetAnswer(line)) {
            m_soloConnection->noteTargetMessage(line.text());
        }
    };
    callbacks.onShot = [this](const training::Shot& shot, const std::optional<Json>& reply) {
        if (!m_shown) {
            return;
        }
        // Shots fired for a calibration wizard measure the target, not the shooter: they never join
        // the session that waits behind the wizard.
        if (m_connection && m_connection->hasCalibrationSink()) {
            // The shot is dropped here without a signal.
            return;
        }
        // The target's raw reply travels with the shot. Shots that come through the 25 m course
        // carry an empty origin instead.
        ShotOrigin origin;
        origin.rawMessage = reply;
        Q_EMIT shotReceived(shot, origin);
    };
    callbacks.onDisconnected = [this]() {
        if (!m_shown) {
            return;
        }
        // The state is settled before any signal goes out, so a listener that reads it on
        // timerPausedByLinkLoss or linkChanged already sees the link as down.
        m_state.isConnected = false;
        m_traffic.clear();
        // The match clock stops with the link: the shooter gets the time back, and the session as it
        // stood is saved.
        if (!m_state.isPaused) {
            // A session that was already paused keeps its state: no new save is requested and no
            // time is given back a second time.
            m_state.isPaused = true;
            m_state.needsSave = true;
            appendTargetLog(QStringLiteral("Timer paused due to connection loss"));
            Q_EMIT timerPausedByLinkLoss();
        }
        resetCompetitionMirror();
        // The screen's header and shot table come back, so the lost link shows.
        if (m_state.focusMode) {
            m_state.headerValue = 1.0;
            m_state.focusMode = false;
        }
        m_state.shotTableCollapsed = false;
        Q_EMIT linkChanged();
        if (m_soloConnection) {
            // The flow hears of the loss last, when the screen state is already settled and the
            // views have been told.
            m_soloConnection->onLinkLost();
        }
    };
    callbacks.onIncompatible = [this](const target::DeviceInfo& info, training::EventType event) {
        if (!m_shown) {
            return;
        }
        appendTargetLog(QStringLiteral("Target cannot score ") + training::valueName(event));
        debugPrint(QStringLiteral("[HomeScreen] Incompatible device callback triggered"));
        debugPrint(QStringLiteral("[HomeScreen] Device: ")
            + target::targetModelDisplayName(info.targetModel()) + QStringLiteral(", Event: ")
            + training::valueName(event));
        debugPrint(QStringLiteral("[HomeScreen] Already disconnected - showing informational popup"));
        // The recovery and the background scan would find the same target again at once, and
        // open this dialog again on every try.
        if (m_soloConnection) {
            m_soloConnection->refuseCurrentTarget();
        }
        Q_EMIT incompatibleTargetDialogRequested(info, event);
    };
    // The scan has to exist first: the handler's services and the flow below both take m_scan.
    createNetworkScan();
    target::ConnectionServices connectionServices = m_services.connectionServices;
    if (!connectionServices.scan) {
        // The scan leaves alone the address the link holds.
        connectionServices.scan = m_scan;
    }
    m_connection = std::make_unique<target::ConnectionHandler>(
        std::move(callbacks), connectionServices, m_services.connectionTiming);
    // Set before the signals are connected, so the handler's first reports meet a screen that
    // counts as not connected.
    m_state.isConnected = false;
    // The screen's own connected mark comes from the connection flow: a link the handler brought
    // back by itself is not counted until the recovery has connected it again.
    connect(
        m_connection.get(), &target::ConnectionHandler::linkStatusChanged, this, [this](target::LinkStatus) {
            if (m_shown) {
                Q_EMIT linkChanged();
            }
        });
    connect(m_connection.get(), &target::ConnectionHandler::deviceInfoChanged, this,
        [this](target::DeviceInfoPtr info) {
            if (m_shown) {
                // While connected; on connecting the hardware push comes first and then the check.
                if (m_state.isConnected) {
                    // The state's own mark is tested, not the handler's. Device information that
                    // arrives before the flow reports the connection is skipped here and taken up
                    // by the afterConnected hook.
                    checkCompetitionMirror();
                    if (info) {
                        // After the link's own check of the same reply, which drops a target that
                        // cannot score the event it was opened for and says so itself.
                        QTimer::singleShot(0, this, [this, info] {
                            // The deferred call runs on a later turn of the event loop, when the
                            // link may have dropped, so the screen's mark and the handler's link
                            // are both tested again. With this as the context, a destroyed link
                            // cancels the call.
                            if (m_shown && m_state.isConnected && m_connection
                                && m_connection->isConnected()) {
                                checkDeviceCompatibility(*info);
                            }
                        });
                    }
                }
                Q_EMIT linkChanged();
            }
        });
    // The mirror registers its relay handler on m_connection, so it follows the handler.
    createCompetitionMirror();
    m_soloConnection = std::make_unique<target::SoloConnection>(
        *m_connection, *m_scan, m_savedDevices, soloConnectionHooks(), m_services.soloConnectionTiming);
    m_soloConnection->setPreferenceStore(m_services.preferences);
    // Gives the flow the state's present host, port and mode. Without a preference store this is
    // what it keeps, since loadConnectionPreferences then returns early; with one, the stored
    // values are pushed over these.
    pushConnectionTarget();
    createCourseHandlers();
    loadConnectionPreferences();
}

// Compares the target's model with the player's event and, on a mismatch, only asks for a dialog;
// the link stays up until disconnectIncompatibleTarget is called. Without a known event there is
// nothing to compare, and the check ends silently.
void SoloTargetLink::checkDeviceCompatibility(const target::DeviceInfo& info)
{
    const std::optional<training::EventType> event = m_playerEvent ? m_playerEvent() : std::nullopt;
    if (!event) {
        return;
    }
    const target::TargetModel model = info.targetModel();
    const QString modelName = target::targetModelDisplayName(model);
    debugPrint(QStringLiteral("[HomeScreen] Checking device compatibility: Model=") + modelName
        + QStringLiteral(", Event=") + training::valueName(*event));
    if (target::targetSupportsEvent(model, *event)) {
        return;
    }
    debugPrint(QStringLiteral("[HomeScreen] Device-event mismatch: ") + modelName
        + QStringLiteral(" does not support ") + training::valueName(*event));
    Q_EMIT deviceMismatchDialogRequested(info, *event);
}

void SoloTargetLink::disconnectIncompatibleTarget()
{
    if (!m_connection || !m_soloConnection) {
        return;
    }
    // Refused before the disconnect, so that recovery and background scan already pass this target
    // over when the link goes down. The disconnect is not awaited, and its empty callback ignores
    // the completion.
    m_soloConnection->refuseCurrentTarget();
    QCoro::connect(m_connection->disconnect(), this, [] {});
}

// Builds the mirror and wires it both ways: relayed messages from the handler go in, and commands,
// log lines and the paused mark come out through the hooks. The mirror's state is copied into the
// screen state so that views read only the latter.
void SoloTargetLink::createCompetitionMirror()
{
    CompetitionMirror::Hooks hooks;
    hooks.sendCommand = [this](const QString& line) { sendTargetCommand(line); };
    hooks.statusLine = [this](const QString& text) {
        if (m_shown) {
            appendTargetLog(text);
        }
    };
    hooks.isConnected = [this] { return m_state.isConnected; };
    hooks.setScreenPaused = [this](bool paused) { m_state.isPaused = paused; };
    m_mirror = std::make_unique<CompetitionMirror>(std::move(hooks), m_services.mirrorStateRequestMs);
    connect(m_mirror.get(), &CompetitionMirror::changed, this, [this] {
        const CompetitionState& mirrored = m_mirror->state();
        // The copy is made even while the screen is not shown; only the signal waits for m_shown.
        // The state is therefore current when the views next read it.
        m_state.competitionLaneState.active = mirrored.active;
        m_state.competitionLaneState.laneNumber = mirrored.laneNumber;
        m_state.competitionLaneState.isPaused = mirrored.isPaused;
        // An inactive mirror clears the text, so no line of a finished competition remains in the
        // state.
        m_state.competitionLaneState.textLine
            = mirrored.active ? std::optional<QString>(mirrored.toText()) : std::nullopt;
        if (m_shown) {
            Q_EMIT linkChanged();
        }
    });
    m_connection->setRelayMessageHandler([this](const Json& message) {
        if (m_shown && m_mirror) {
            m_mirror->handleRelayedMessage(message);
            Q_EMIT linkChanged();
        }
    });
}

// Needs the target's device information, because the lock mark that decides about competition mode
// is part of it. It runs both when that information changes while connected and after the flow has
// connected, as either may come first.
void SoloTargetLink::checkCompetitionMirror()
{
    if (!m_mirror || !m_connection) {
        return;
    }
    const target::DeviceInfoPtr info = m_connection->deviceInfo();
    if (!info) {
        return;
    }
    m_mirror->checkCompetitionMode(info->ctrlLocked, m_connection->targetName());
}

void SoloTargetLink::resetCompetitionMirror()
{
    if (m_mirror) {
        m_mirror->reset();
    }
}

// Needs m_connection, on which both message handlers are registered. The hooks read the state and
// the player's event at the moment of the call, so a later change of player or link reaches the
// handlers without setting them up again.
void SoloTargetLink::createCourseHandlers()
{
    target::Course25mHooks course;
    course.sendCommand = [this](const QString& text) { sendTargetCommand(text); };
    course.isShown = [this] { return m_shown; };
    course.isConnected = [this] { return m_state.isConnected; };
    course.eventType = [this] { return m_playerEvent ? m_playerEvent() : std::nullopt; };
    course.handleShot = [this](const training::Shot& shot) {
        if (m_shown) {
            // These shots join the same signal as the handler's own, so the screen has a single
            // entry for both.
            Q_EMIT shotReceived(shot, ShotOrigin {});
        }
    };
    course.changed = [this] {
        if (m_shown) {
            Q_EMIT linkChanged();
        }
    };
    m_course25m = std::make_unique<target::Course25m>(std::move(course));
    m_connection->set25mMessageHandler([this](const QString& text) {
        if (m_shown && m_course25m) {
            m_course25m->handle25mMessage(text);
        }
    });

    target::TrainingEventHooks training;
    training.isShown = [this] { return m_shown; };
    training.sendSettings = [this](const Json& settings) {
        if (m_connection) {
            m_connection->sendSettings(settings);
        }
    };
    training.log = [this](const QString& text) {
        if (m_shown) {
            appendTargetLog(text);
        }
    };
    m_trainingEvents = std::make_unique<target::TrainingEventHandler>(std::move(training));
    m_connection->setTrainingEventHandler([this](const Json& event) {
        if (m_shown && m_trainingEvents) {
            m_trainingEvents->handleTrainingEvent(event);
        }
    });
}

void SoloTargetLink::createNetworkScan()
{
    // A scan handed in through the services is used as it is and stays owned by its supplier;
    // otherwise the link creates and owns one. m_scan is only a plain pointer to whichever
    // applies.
    m_savedDevices = m_services.savedDevices;
    m_scan = m_services.networkScan;
    if (!m_scan) {
        m_ownScan = std::make_unique<target::NetworkScan>(m_savedDevices);
        m_scan = m_ownScan.get();
    }
}

// Gives the flow its access to the screen. Target type and event are functions rather than values,
// so each connection attempt works with the current choice.
target::SoloConnectionHooks SoloTargetLink::soloConnectionHooks()
{
    target::SoloConnectionHooks hooks;
    hooks.isShown = [this] { return m_shown; };
    hooks.log = [this](const QString& text) {
        if (m_shown) {
            appendTargetLog(text);
        }
    };
    hooks.targetType = [this] { return m_state.targetType; };
    hooks.eventType = [this] { return m_playerEvent ? m_playerEvent() : std::nullopt; };
    hooks.chooseTarget
        = [this](QList<target::DiscoveredDevice> devices) { return askSelectTarget(std::move(devices)); };
    hooks.openScanDialog = [this](QString notice) { return askRecoveryScan(std::move(notice)); };
    hooks.showConnectionIssue = [this] {
        if (m_shown) {
            Q_EMIT connectionIssueDialogRequested();
        }
    };
    hooks.afterConnected = [this] {
        if (m_shown) {
            // The signal comes first, so directly connected listeners finish their part before the
            // mirror is checked and the 25 m event command is sent.
            Q_EMIT connectedToTarget();
            checkCompetitionMirror();
            if (m_course25m) {
                // Only a running 25 m course sends it.
                m_course25m->send25mEventCommand();
            }
        }
    };
    hooks.changed = [this] { takeConnectionState(); };
    return hooks;
}

// Copies the state's host, port and mode to the flow. It has to run after the state changes and
// before a connection is started, because the flow dials its own copy.
void SoloTargetLink::pushConnectionTarget()
{
    if (!m_soloConnection) {
        return;
    }
    // The flow itself refuses what a loopback-only network may not reach.
    m_soloConnection->setTarget(m_state.targetHost, m_state.targetPort);
    m_soloConnection->setSelectedMode(m_state.networkMode);
}

// Takes the flow's values over into the state, which here is only the receiver. If all four are
// equal nothing is emitted; if, say, only the port differs, all four are written and linkChanged
// goes out once.
void SoloTargetLink::takeConnectionState()
{
    if (!m_soloConnection || !m_shown) {
        return;
    }
    const QString host = m_soloConnection->targetHost();
    const quint16 port = m_soloConnection->targetPort();
    const target::NetworkMode mode = m_soloConnection->selectedMode();
    const bool connected = m_soloConnection->targetConnected();
    // The flow reports after every target message; only a change redraws the screen.
    if (host == m_state.targetHost && port == m_state.targetPort && mode == m_state.networkMode
        && connected == m_state.isConnected) {
        return;
    }
    m_state.targetHost = host;
    m_state.targetPort = port;
    m_state.networkMode = mode;
    m_state.isConnected = connected;
    Q_EMIT linkChanged();
}

// Requests the dialog and waits for its answer. An empty result stands for a hidden screen, no
// listening dialog, a dismissed dialog or a link destroyed during the wait; the caller cannot tell
// these apart.
QCoro::Task<std::optional<target::DiscoveredDevice>> SoloTargetLink::askSelectTarget(
    QList<target::DiscoveredDevice> devices)
{
    if (!m_shown || !m_selectTargetListened || !m_selectTargetListened()) {
        co_return std::nullopt;
    }
    QPointer<SoloTargetLink> self(this);
    // Held both by this coroutine and by the member, so the answer survives when answer() lets go
    // of the member.
    auto pending = std::make_shared<DialogAnswer>();
    m_selectTargetAnswer = pending;
    Q_EMIT selectTargetDialogRequested(devices);
    // The flag, not the signal, decides. An answer given while the request signal is still being
    // delivered has already set it, and the loop is skipped instead of waiting for a signal that
    // has passed.
    while (!pending->answered) {
        co_await qCoro(this, &SoloTargetLink::selectTargetAnswered);
        // The link may have been destroyed during the wait, so no member may be touched before
        // this test.
        if (!self) {
            co_return std::nullopt;
        }
    }
    // A screen hidden during the wait discards even a real choice, so no connection is started for
    // it.
    if (!m_shown) {
        co_return std::nullopt;
    }
    co_return pending->device;
}

// Works like askSelectTarget with its own pending answer and signal, so an answer to one dialog
// cannot finish the other.
QCoro::Task<std::optional<target::DiscoveredDevice>> SoloTargetLink::askRecoveryScan(QString notice)
{
    if (!m_shown || !m_recoveryScanListened || !m_recoveryScanListened()) {
        co_return std::nullopt;
    }
    QPointer<SoloTargetLink> self(this);
    auto pending = std::make_shared<DialogAnswer>();
    m_recoveryScanAnswer = pending;
    Q_EMIT recoveryScanDialogRequested(notice);
    while (!pending->answered) {
        co_await qCoro(this, &SoloTargetLink::recoveryScanAnswered);
        if (!self) {
            co_return std::nullopt;
        }
    }
    if (!m_shown) {
        co_return std::nullopt;
    }
    co_return pending->device;
}

// Takes the member itself by reference and empties it, so the first answer counts: a second one
// finds no pending request and changes nothing.
void SoloTargetLink::answer(
    std::shared_ptr<DialogAnswer>& pending, const std::optional<target::DiscoveredDevice>& device)
{
    if (!pending) {
        return;
    }
    // The dialog may answer before its request returned; the flag keeps that answer.
    pending->answered = true;
    pending->device = device;
    // Releases only the member's share; the waiting coroutine still holds the record and reads the
    // device from it.
    pending.reset();
}

void SoloTargetLink::answerSelectTarget(const std::optional<target::DiscoveredDevice>& device)
{
    // The answer is recorded before the signal, because the signal may resume the coroutine at
    // once, and it would find the flag unset and go on waiting.
    answer(m_selectTargetAnswer, device);
    Q_EMIT selectTargetAnswered(device);
}

void SoloTargetLink::answerRecoveryScan(const std::optional<target::DiscoveredDevice>& device)
{
    answer(m_recoveryScanAnswer, device);
    Q_EMIT recoveryScanAnswered(device);
}

void SoloTargetLink::loadConnectionPreferences()
{
    PreferenceStore* preferences = m_services.preferences;
    if (!preferences) {
        return;
    }
    // Without a stored address the access point's applies.
    m_state.targetHost = preferences->getString(
        QStringLiteral("connection_ip_address"), QString::fromLatin1(target::SoloConnection::kAccessPoint));
    const int port = preferences->getInt(QStringLiteral("connection_port"), target::kDefaultTargetPort);
    // The range is tested before the cast, which would otherwise wrap: a stored 70000 would turn
    // into 4464. Values such as 0, -1 or 70000 give the default port.
    m_state.targetPort
        = (port > 0 && port <= 65535) ? static_cast<quint16>(port) : target::kDefaultTargetPort;
    const QString mode = preferences->getString(QStringLiteral("connection_mode"));
    if (mode == QLatin1String("lan")) {
        m_state.networkMode = target::NetworkMode::lan;
    } else if (mode == QLatin1String("range") || mode == QLatin1String("sta")) {
        // Two stored words lead to the range mode; a missing or unknown word falls to direct.
        m_state.networkMode = target::NetworkMode::range;
    } else {
        m_state.networkMode = target::NetworkMode::direct;
    }
    m_state.ledBrightness = preferences->getInt(QStringLiteral("led_brightness"), 75);
    // The flow keeps its own copy, so the loaded values have to be handed on.
    pushConnectionTarget();
}

QCoro::Task<> SoloTargetLink::connectByMode()
{
    if (!m_shown || !m_soloConnection) {
        co_return;
    }
    // The flow takes the state's current host, port and mode before it dials.
    pushConnectionTarget();
    co_await m_soloConnection->connectByMode();
}

QCoro::Task<> SoloTargetLink::connectToTarget()
{
    if (!m_shown || !m_soloConnection) {
        co_return;
    }
    // While connected, the flow keeps the target it is linked to, and differing values in the
    // state are not pushed over it.
    if (!m_soloConnection->targetConnected()) {
        pushConnectionTarget();
    }
    // The user chose this target, one the screen refused earlier included.
    m_soloConnection->acceptChosenTarget(m_soloConnection->targetHost(), m_soloConnection->targetPort());
    // The acceptance above has to come first, as a target still marked as refused would be passed
    // over. It reads host and port back from the flow, so it accepts exactly the target that is
    // dialled.
    co_await m_soloConnection->connectToTarget();
}

void SoloTargetLink::sendTargetCommand(const QString& text)
{
    // Before start() there is no handler, and the command is dropped without notice.
    if (m_connection) {
        m_connection->sendCommand(text);
    }
}

void SoloTargetLink::appendTargetLog(const QString& text)
{
    appendTargetLog(target::TargetLogLine(text));
}

void SoloTargetLink::appendTargetLog(const target::TargetLogLine& line)
{
    // One timestamp serves both the stored entry and the signalled one, so the two can be matched.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_state.targetLog.append(now, line);
    // No redraw: no view of the screen shows the log, and a redraw per line of the target's
    // messages held every shot back behind several of them.
    if (!m_logClosed) {
        // m_logClosed holds back only this signal; the line has already been added to the log.
        Q_EMIT targetLogLine(SoloTargetLog::Entry { now, line });
    }
}

target::DeviceCapabilities SoloTargetLink::currentTargetCapabilities() const
{
    if (m_connection) {
        if (const target::DeviceInfoPtr info = m_connection->deviceInfo()) {
            return info->capabilities;
        }
    }
    // Without a handler or device information the caller gets default-constructed capabilities,
    // not an error.
    return target::DeviceCapabilities {};
}

// Ends the link in a fixed order: signals cut, recovery stopped, link dropped, state cleared,
// dialogs released. Before start() there is nothing to end, and it returns at once.
void SoloTargetLink::shutDown()
{
    if (!m_connection) {
        return;
    }
    // Cuts the handler's signals to this object, so the disconnect below brings no linkChanged.
    // The plain callbacks passed at its construction are not affected; those rely on their own
    // m_shown test.
    QObject::disconnect(m_connection.get(), nullptr, this, nullptr);
    if (m_soloConnection) {
        // Nothing may dial again once the screen is gone.
        m_soloConnection->setRecoverySuppressed(true);
        m_soloConnection->cancelRecoveryTimers();
        m_soloConnection->stopBackgroundScan();
    }
    // A user disconnect: the link stays down, and the object lives on for whoever still reads it.
    m_connection->disconnect();
    if (m_soloConnection) {
        m_soloConnection->onLinkLost();
    }
    m_state.isConnected = false;
    resetCompetitionMirror();
    // Dialogs still open give up their answer.
    answerSelectTarget(std::nullopt);
    // Wakes any waiting coroutine with an empty answer; without this it would stay suspended on a
    // dialog that is gone. When no request is pending, only the signal goes out.
    answerRecoveryScan(std::nullopt);
}

} // namespace tarvex::solo

#include "moc_solo_target_link.cpp"
