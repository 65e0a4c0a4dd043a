/*
 * Sends the selected player's settings to the connected target one command at a time, in a
 * coroutine that pauses between commands. The first sync sets a flag and, when it finishes, starts
 * a one-shot and a repeating timer; both run the same coroutine again with reconfirm set, which
 * leaves flag and timers alone. A disconnect clears the flag and stops both timers, so the next
 * connection can sync from the start. A second coroutine sends the commands that turn the training
 * modes off, then clears the training aids.
 */
#include "solo/screen/solo_hardware_sync.h"

#include "platform/signal_wait.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/home_screen_state.h"
#include "solo/screen/solo_target_link.h"
#include "solo/screen/solo_training_aids.h"
#include "target/connection_handler.h"
#include "target/firmware_update_gate.h"
#include "target/setup/hardware_commands.h"

#include <QPointer>

namespace tarvex::solo
{

namespace
{

// A pause that ends at once, as not timeUp, when its owner goes: the sync's frame then finishes.
SignalWait ownPause(QObject* owner, std::chrono::milliseconds time)
{
    return SignalWait(time).on(owner, &QObject::destroyed);
}

} // namespace

SoloHardwareSync::SoloHardwareSync(Parts parts, HardwareSyncTimings timings, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_timings(timings)
{
    m_once.setSingleShot(true);
    connect(&m_once, &QTimer::timeout, this, [this] {
        if (m_parts.isShown() && linkUp() && m_parts.state.selectedPlayer) {
            syncPlayerHardwareSettings(true);
        }
    });
    connect(&m_every, &QTimer::timeout, this, [this] {
        if (canReconfirm()) {
            syncPlayerHardwareSettings(true);
        }
    });
}

bool SoloHardwareSync::linkUp() const
{
    // The link's own flag: the screen takes it into its state only after the connect steps.
    const target::ConnectionHandler* connection = m_parts.link.connection();
    return connection != nullptr && connection->isConnected();
}

bool SoloHardwareSync::canReconfirm() const
{
    const bool updating = m_parts.firmwareUpdate != nullptr && m_parts.firmwareUpdate->isBusy();
    return m_parts.isShown() && linkUp() && m_parts.state.selectedPlayer && !updating;
}

QCoro::Task<> SoloHardwareSync::syncPlayerHardwareSettings(bool reconfirm)
{
    HomeScreenState& state = m_parts.state;
    target::ConnectionHandler* connection = m_parts.link.connection();
    if (!linkUp() || !state.selectedPlayer) {
        co_return;
    }
    if (!reconfirm) {
        if (m_syncedOnce) {
            co_return;
        }
        // Set before the first pause, so a second plain call that arrives while this one is
        // waiting returns above instead of sending the settings twice.
        m_syncedOnce = true;
    }
    // A copy taken before the pauses: the commands of one sync all come from the same player, even
    // if the selection changes meanwhile.
    const shell::HardwarePreferences hardware = players::playerHardwarePreferences(*state.selectedPlayer);
    QPointer<target::ConnectionHandler> link(connection);
    // A link that went down during a pause takes nothing more, and what it did not take is not told
    // as synced: the handler itself outlives its connection.
    const auto gone = [&link] { return !link || !link->isConnected(); };
    connection->sendSettings(target::ledBrightnessCommand(hardware.ledBrightness));
    // The wait comes first and the link test second. When this object is destroyed the wait ends
    // early and the frame returns without touching members again.
    if (co_await ownPause(this, m_timings.betweenSettings) != SignalWait::End::timeUp || gone()) {
        co_return;
    }
    link->sendSettings(hardware.useBirchPaper
            ? target::stepperPaperCommand(hardware.stepTime, hardware.stepCount)
            : target::dcMotorPaperCommand(hardware.paperTime));
    if (co_await ownPause(this, m_timings.betweenSettings) != SignalWait::End::timeUp || gone()) {
        co_return;
    }
    // Zero or a negative value sends no PAPER_ECO command, so the target keeps whatever value it
    // already has.
    if (hardware.paperEco > 0) {
        link->sendSettings(target::oneKeyCommand("PAPER_ECO", hardware.paperEco));
        if (co_await ownPause(this, m_timings.betweenSettings) != SignalWait::End::timeUp || gone()) {
            co_return;
        }
    }
    if (reconfirm) {
        m_parts.link.appendTargetLog(QStringLiteral(">> Player settings re-confirmed to hardware"));
        co_return;
    }
    m_parts.link.appendTargetLog(QStringLiteral(">> Player settings synced to hardware"));
    if (!m_syncedOnce) {
        // The target went during the pauses: no re-confirmation for a link that is down.
        co_return;
    }
    // Both timers count from the end of the first sync: with the default timings the settings go
    // out again after 2.5 seconds, and then every 120 seconds.
    m_once.start(static_cast<int>(m_timings.reconfirmOnce.count()));
    m_every.start(static_cast<int>(m_timings.reconfirmEvery.count()));
}

QCoro::Task<> SoloHardwareSync::stopAllTrainingModes()
{
    if (!linkUp()) {
        co_return;
    }
    QPointer<target::ConnectionHandler> link(m_parts.link.connection());
    for (const Json& command : target::allTrainingModesOffCommands()) {
        // Tested before each command, because the link may drop or its handler go away during the
        // pause that ended the previous round.
        if (!link || !link->isConnected()) {
            co_return;
        }
        link->sendSettings(command);
        if (co_await ownPause(this, m_timings.betweenStops) != SignalWait::End::timeUp) {
            co_return;
        }
    }
    // Reached only after the whole command list was sent; an early return above leaves the
    // training aids as they were.
    m_parts.trainingAids.clearTrainingAids();
    m_parts.requestUpdate();
    m_parts.link.appendTargetLog(QStringLiteral(">> All training modes stopped"));
}

void SoloHardwareSync::onDisconnected()
{
    m_syncedOnce = false;
    cancelTimers();
}

void SoloHardwareSync::cancelTimers()
{
    m_once.stop();
    m_every.stop();
}

} // namespace tarvex::solo

#include "moc_solo_hardware_sync.cpp"
