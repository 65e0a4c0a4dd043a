#pragma once

#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace tarvex::target
{
class FirmwareUpdateGate;
}

namespace tarvex::solo
{

struct HomeScreenState;
class SoloTargetLink;
class SoloTrainingAids;

// The pacing and the re-confirmations of the player's hardware settings on the target.
struct HardwareSyncTimings {
    std::chrono::milliseconds betweenSettings { 50 };
    std::chrono::milliseconds betweenStops { 30 };
    std::chrono::milliseconds reconfirmOnce { 2500 };
    std::chrono::milliseconds reconfirmEvery { 120000 };
};

// The player's LED and paper settings pushed to the target as it connects, re-confirmed once
// shortly after and then periodically; and every training aid of the target switched off. The
// pauses are waits on the event loop; a timer that ends after the screen or the link went does
// nothing, and this object's destruction ends a sync's pause at once, so the sync finishes then.
class SoloHardwareSync : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        HomeScreenState& state;
        SoloTargetLink& link;
        SoloTrainingAids& trainingAids;
        // Null: no firmware update ever runs.
        target::FirmwareUpdateGate* firmwareUpdate = nullptr;
        std::function<bool()> isShown;
        std::function<void()> requestUpdate;
    };

    explicit SoloHardwareSync(Parts parts, HardwareSyncTimings timings = {}, QObject* parent = nullptr);

    QCoro::Task<> syncPlayerHardwareSettings(bool reconfirm = false);
    QCoro::Task<> stopAllTrainingModes();
    // The target went: the next connection syncs afresh, and no re-confirmation runs meanwhile.
    void onDisconnected();
    // The screen closes.
    void cancelTimers();

    bool syncedOnce() const { return m_syncedOnce; }
    bool reconfirmationsRunning() const { return m_once.isActive() || m_every.isActive(); }

private:
    bool linkUp() const;
    bool canReconfirm() const;

    Parts m_parts;
    HardwareSyncTimings m_timings;
    bool m_syncedOnce = false;
    QTimer m_once;
    QTimer m_every;
};

} // namespace tarvex::solo
