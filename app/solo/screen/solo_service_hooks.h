#pragma once

#include "players/player.h"
#include "training/session.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::biometrics
{
class VelorinBandService;
}

namespace tarvex::solo
{

class HomeScreenController;

// What the solo screen calls on the neighbouring services that are not part of this application
// build yet: the headband recording, account sync and the automatic player-file backup; every
// such method does nothing by default. The target set-up runs the screen's own hardware sync.
class SoloServiceHooks
{
public:
    virtual ~SoloServiceHooks() = default;

    // Headband link and biometric recording. The screen hands its headband in; connected is its link state.
    void setHeadband(biometrics::VelorinBandService* band) { m_headband = band; }
    virtual bool headbandConnected() const;
    virtual void startTrainingBiometrics(const QString& sessionId, const std::optional<QString>& playerId)
    {
        (void)sessionId;
        (void)playerId;
    }
    virtual void stopTrainingBiometrics(const QString& sessionId) { (void)sessionId; }
    // The stored focus level and eye blink back onto the shots of a restored session.
    // The session must outlive the task.
    virtual QCoro::Task<> reattachShotReadings(training::Session& session);
    // The headband readings of all shots of a saved session.
    virtual void writeShotReadings(const training::Session& session) { (void)session; }

    // Account sync; unregistered means no cloud.
    virtual bool accountSyncRegistered() const { return false; }
    virtual void pushCompletedSession(const QString& sessionId, const QString& playerId)
    {
        (void)sessionId;
        (void)playerId;
    }

    // Target set-up: the player's LED and paper settings to the target, every training aid off; by
    // default the screen's own hardware sync runs them.
    virtual void syncPlayerHardwareSettings(HomeScreenController& screen);
    virtual void stopAllTrainingModes(HomeScreenController& screen);

    // Automatic player-file backup when the application goes to the background.
    virtual void backupPlayers(const QList<players::Player>& players) { (void)players; }

private:
    biometrics::VelorinBandService* m_headband = nullptr;
};

} // namespace tarvex::solo
