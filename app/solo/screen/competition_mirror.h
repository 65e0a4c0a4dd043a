#pragma once

#include "platform/json.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace tarvex::solo
{

// The lane a range controller runs on the solo screen's target, as the screen mirrors it.
struct CompetitionState {
    bool active = false;
    int laneNumber = 0;
    bool controllerVerified = false;
    std::optional<QString> shooterName;
    std::optional<QString> club;
    std::optional<QString> eventType;
    std::optional<QString> sessionType;
    bool sessionActive = false;
    bool isPaused = false;
    int elapsedSeconds = 0;
    std::optional<QString> phase;

    QString toText() const;
    bool operator==(const CompetitionState&) const = default;
};

// The number after "lane" in any letter case; 0 without one.
int competitionLaneOf(const QString& targetName);

// The solo screen's mirror of a competition lane while its target is controller-locked: it pings
// the controller through the target, follows the lane's session from the relayed messages and asks
// for the controller's view of the lane every 30 s once the controller answered. It sends with the
// screen's target link and writes status lines to the screen's message log.
class CompetitionMirror : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        // One raw command line of the target link.
        std::function<void(const QString&)> sendCommand;
        std::function<void(const QString&)> statusLine;
        std::function<bool()> isConnected;
        // The screen's timer-paused flag.
        std::function<void(bool)> setScreenPaused;
        std::function<qint64()> nowMs;
    };

    explicit CompetitionMirror(Hooks hooks, int stateRequestMs = 30000, QObject* parent = nullptr);
    ~CompetitionMirror() override;

    // With the target's device information after each change.
    void checkCompetitionMode(bool controllerLocked, const std::optional<QString>& targetName);
    void handleRelayedMessage(const Json& message);
    // The link is lost or the screen goes: inactive, no requests.
    void reset();

    const CompetitionState& state() const { return m_state; }
    bool stateRequestsRunning() const { return m_stateTimer.isActive(); }

Q_SIGNALS:
    void changed();

private:
    void sendRelay(const char* type, int lane);
    void onPong();
    void sendStateRequest();
    void apply(CompetitionState next);

    Hooks m_hooks;
    CompetitionState m_state;
    QTimer m_stateTimer;
};

} // namespace tarvex::solo
