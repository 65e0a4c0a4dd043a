#pragma once

#include "solo/screen/shot_origin.h"
#include "solo/screen/solo_target_log.h"
#include "target/connection/target_activity_monitor.h"
#include "target/connection_handler.h"
#include "target/device_capabilities.h"
#include "target/discovered_device.h"
#include "target/solo_connection.h"
#include "target/target_log_line.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::target
{
class Course25m;
class NetworkScan;
class SavedDeviceRepo;
class TrainingEventHandler;
} // namespace tarvex::target

namespace tarvex::solo
{

class CompetitionMirror;

struct HomeScreenState;

// The solo screen's target link: the connection, its flow of addresses and recovery, the scan and
// the saved devices, the 25 m course and training-event handlers, the dial checks of a
// loopback-only network and the target message log. Shots and changes go out as signals.
class SoloTargetLink : public QObject
{
    Q_OBJECT

public:
    struct Services {
        PreferenceStore* preferences = nullptr;
        target::ConnectionServices connectionServices {};
        target::ConnectionTiming connectionTiming {};
        // Null: a scan of the link's own, over the saved devices below.
        target::NetworkScan* networkScan = nullptr;
        target::SavedDeviceRepo* savedDevices = nullptr;
        target::SoloConnectionTiming soloConnectionTiming {};
        // The mirror of a competition asks for the controller's view of the lane this often.
        int mirrorStateRequestMs = 30000;
    };

    // The session's event, asked at the time it is needed.
    using EventSource = std::function<std::optional<training::EventType>()>;

    SoloTargetLink(
        HomeScreenState& state, Services services, EventSource playerEvent, QObject* parent = nullptr);
    ~SoloTargetLink() override;

    // Creates the connection and its handlers and reads the stored target; once.
    void start();
    // The screen went away: nothing may dial again, dialogs give up their answer and the link goes
    // down as a user disconnect.
    void shutDown();
    // No more lines go out on targetLogLine; they are still kept in the state.
    void closeLog() { m_logClosed = true; }
    // The screen went away: callbacks of the link change nothing any more.
    void setShown(bool shown) { m_shown = shown; }
    bool isShown() const { return m_shown; }

    target::ConnectionHandler* connection() const { return m_connection.get(); }
    // The linked target cannot score the session's event and the user has seen why: the link goes
    // down, and nothing dials that target again until the user chooses it.
    void disconnectIncompatibleTarget();
    target::SoloConnection* soloConnection() const { return m_soloConnection.get(); }
    // The linked target sent a line within the last moment: the status bar shows it talking.
    bool targetTalking() const { return m_traffic.isActive(); }
    target::NetworkScan* networkScan() const { return m_scan; }
    target::SavedDeviceRepo* savedDevices() const { return m_savedDevices; }
    target::Course25m* course25m() const { return m_course25m.get(); }
    target::TrainingEventHandler* trainingEvents() const { return m_trainingEvents.get(); }
    // The competition a range controller runs on this screen's target, while it holds it.
    CompetitionMirror* competitionMirror() const { return m_mirror.get(); }

    QCoro::Task<> connectByMode();
    QCoro::Task<> connectToTarget();
    void sendTargetCommand(const QString& text);
    void appendTargetLog(const QString& text);
    // Kept as it came: written out only when the log is read or a listener takes its lines.
    void appendTargetLog(const target::TargetLogLine& line);
    target::DeviceCapabilities currentTargetCapabilities() const;

    // The answers of the target dialogs; none when closed without a choice.
    void answerSelectTarget(const std::optional<target::DiscoveredDevice>& device);
    void answerRecoveryScan(const std::optional<target::DiscoveredDevice>& device);
    // Whether a view listens for the dialogs; without one the answer is none at once.
    void setDialogListeners(std::function<bool()> selectTarget, std::function<bool()> recoveryScan);

Q_SIGNALS:
    // A shot of the target, as it came off the link.
    void shotReceived(const tarvex::training::Shot& shot, const tarvex::solo::ShotOrigin& origin);
    // The link's state or the state fields it owns changed; the screen redraws.
    void linkChanged();
    // The target began or stopped talking (targetTalking); the status bar redraws.
    void trafficChanged();
    // Connected to the target: the screen pushes its hardware settings.
    void connectedToTarget();
    // The link dropped while the match clock ran: the clock is paused and the session wants saving.
    void timerPausedByLinkLoss();
    // A line as it came; the listener writes it out if it shows it.
    void targetLogLine(const tarvex::solo::SoloTargetLog::Entry& entry);
    void selectTargetDialogRequested(const QList<tarvex::target::DiscoveredDevice>& devices);
    void recoveryScanDialogRequested(const QString& notice);
    void connectionIssueDialogRequested();
    // The link dropped a target that cannot score the event; the screen tells the user.
    void incompatibleTargetDialogRequested(
        const tarvex::target::DeviceInfo& info, tarvex::training::EventType event);
    // The linked target cannot score the session's event: the screen asks the user, and the link
    // goes down whatever is chosen (disconnectIncompatibleTarget).
    void deviceMismatchDialogRequested(
        const tarvex::target::DeviceInfo& info, tarvex::training::EventType event);
    void selectTargetAnswered(const std::optional<tarvex::target::DiscoveredDevice>& device);
    void recoveryScanAnswered(const std::optional<tarvex::target::DiscoveredDevice>& device);

private:
    target::TargetActivityMonitor m_traffic;

    struct DialogAnswer {
        bool answered = false;
        std::optional<target::DiscoveredDevice> device;
    };

    void loadConnectionPreferences();
    void createNetworkScan();
    void createCourseHandlers();
    target::SoloConnectionHooks soloConnectionHooks();
    void pushConnectionTarget();
    void createCompetitionMirror();
    void checkCompetitionMirror();
    void checkDeviceCompatibility(const target::DeviceInfo& info);
    void resetCompetitionMirror();
    void takeConnectionState();
    QCoro::Task<std::optional<target::DiscoveredDevice>> askSelectTarget(
        QList<target::DiscoveredDevice> devices);
    QCoro::Task<std::optional<target::DiscoveredDevice>> askRecoveryScan(QString notice);
    static void answer(
        std::shared_ptr<DialogAnswer>& pending, const std::optional<target::DiscoveredDevice>& device);

    HomeScreenState& m_state;
    Services m_services;
    EventSource m_playerEvent;
    std::function<bool()> m_selectTargetListened;
    std::function<bool()> m_recoveryScanListened;

    std::unique_ptr<target::ConnectionHandler> m_connection;
    std::unique_ptr<target::NetworkScan> m_ownScan;
    target::NetworkScan* m_scan = nullptr;
    target::SavedDeviceRepo* m_savedDevices = nullptr;
    std::unique_ptr<target::SoloConnection> m_soloConnection;
    std::unique_ptr<CompetitionMirror> m_mirror;
    std::shared_ptr<DialogAnswer> m_selectTargetAnswer;
    std::shared_ptr<DialogAnswer> m_recoveryScanAnswer;
    std::unique_ptr<target::Course25m> m_course25m;
    std::unique_ptr<target::TrainingEventHandler> m_trainingEvents;
    bool m_started = false;
    bool m_shown = true;
    bool m_logClosed = false;
};

} // namespace tarvex::solo
