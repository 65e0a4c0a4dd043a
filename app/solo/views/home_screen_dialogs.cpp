/*
 * Runs the modal dialogs of the solo screen and hands their answers to the controller. Controller
 * signals start coroutines, each of which opens a dialog, suspends until it closes and then, in
 * most cases, reports the result. The screen can be destroyed during that wait, so code that
 * touches members afterwards first checks a guarded pointer to this object. Flags keep the mode,
 * reset and exit dialogs from opening twice. The exit dialog is started by a direct call and uses
 * a finished signal instead of a coroutine.
 */
#include "solo/views/home_screen_dialogs.h"

#include "shell/ui/exit_training_dialog.h"
#include "shell/ui/launch_screen.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/change_match_mode_dialog.h"
#include "solo/views/reset_match_dialog.h"
#include "solo/views/saving_session_dialog.h"
#include "target/ui/connection/connection_dialogs.h"
#include "target/ui/connection/incompatible_target_dialog.h"
#include "target/ui/connection/network_scan_dialog.h"

namespace tarvex::solo
{

// The screen becomes the QObject parent, so this object dies with it. The controller is held by
// reference and must outlive both.
HomeScreenDialogs::HomeScreenDialogs(HomeScreenController& controller, QWidget* screen)
    : QObject(screen)
    , m_controller(controller)
    , m_screen(screen)
{
    // The lambda drops the returned task. A QCoro task starts at once and runs on by itself after
    // the first suspension, so nothing has to hold it.
    connect(&m_controller, &HomeScreenController::changeMatchModeDialogRequested, this,
        [this] { runChangeMatchModeDialog(); });
    connect(&m_controller, &HomeScreenController::resetConfirmationRequested, this,
        [this] { runResetConfirmation(); });
    connect(&m_controller, &HomeScreenController::savingDialogRequested, this,
        &HomeScreenDialogs::showSavingDialog);
    connect(&m_controller, &HomeScreenController::savingDialogDismissed, this,
        &HomeScreenDialogs::dismissSavingDialog);
    connect(&m_controller, &HomeScreenController::selectTargetDialogRequested, this,
        [this](const QList<target::DiscoveredDevice>& devices) { runSelectTargetDialog(devices); });
    connect(&m_controller, &HomeScreenController::recoveryScanDialogRequested, this,
        [this](const QString& notice) { runRecoveryScanDialog(notice); });
    connect(&m_controller, &HomeScreenController::connectionIssueDialogRequested, this,
        [this] { runConnectionIssueDialog(); });
    connect(&m_controller, &HomeScreenController::incompatibleTargetDialogRequested, this,
        [this](const target::DeviceInfo& info, training::EventType event) {
            runIncompatibleTargetDialog(info, event, false);
        });
    // Opens the same dialog as the previous signal, but true makes a choice also take the link
    // down.
    connect(&m_controller, &HomeScreenController::deviceMismatchDialogRequested, this,
        [this](const target::DeviceInfo& info, training::EventType event) {
            runIncompatibleTargetDialog(info, event, true);
        });
}

QCoro::Task<> HomeScreenDialogs::runChangeMatchModeDialog()
{
    if (m_modeDialogOpen || !m_screen) {
        co_return;
    }
    // Set before the suspension, so a second request arriving while the dialog is up returns at
    // the check above.
    m_modeDialogOpen = true;
    // Lives in the coroutine frame, not in this object, so it can still be read after this object
    // is gone.
    QPointer<HomeScreenDialogs> self(this);
    const std::optional<ModeChangeChoice> choice
        = co_await askModeChange(m_screen, m_controller.mode(), m_controller.offeredModes());
    if (!self) {
        co_return;
    }
    m_modeDialogOpen = false;
    // A dialog closed without a choice leaves the mode as it is.
    if (choice) {
        m_controller.chooseModeChange(choice->goHome, choice->targetMode);
    }
}

// The list is taken by value because the signal's reference may be dead once the coroutine has
// suspended.
QCoro::Task<> HomeScreenDialogs::runSelectTargetDialog(QList<target::DiscoveredDevice> devices)
{
    if (!m_screen) {
        co_return;
    }
    QPointer<HomeScreenDialogs> self(this);
    const std::optional<target::DiscoveredDevice> chosen
        = co_await target::showSelectTargetDialog(m_screen, devices);
    if (self && m_controller.isShown()) {
        m_controller.answerSelectTarget(chosen);
    }
}

QCoro::Task<> HomeScreenDialogs::runRecoveryScanDialog(QString notice)
{
    target::NetworkScan* scan = m_controller.networkScan();
    target::SavedDeviceRepo* saved = m_controller.savedDevices();
    if (scan == nullptr || saved == nullptr || !m_screen) {
        // With no dialog to show, the controller still gets an answer, the same empty one as for a
        // scan closed without a device.
        m_controller.answerRecoveryScan(std::nullopt);
        co_return;
    }
    QPointer<HomeScreenDialogs> self(this);
    const std::optional<target::DiscoveredDevice> chosen = co_await target::showNetworkScanDialog(
        m_screen, *scan, *saved, true, notice, m_controller.connection());
    // An empty result is passed on too, but only while the screen is still shown.
    if (self && m_controller.isShown()) {
        m_controller.answerRecoveryScan(chosen);
    }
}

QCoro::Task<> HomeScreenDialogs::runConnectionIssueDialog()
{
    if (m_screen) {
        co_await target::showConnectionIssueDialog(m_screen);
    }
}

QCoro::Task<> HomeScreenDialogs::runIncompatibleTargetDialog(
    target::DeviceInfo info, training::EventType event, bool connected)
{
    if (!m_screen || !m_controller.isShown()) {
        co_return;
    }
    QPointer<HomeScreenDialogs> self(this);
    const target::ConnectionHandler* link = m_controller.connection();
    const std::optional<target::IncompatibleTargetChoice> choice
        = co_await target::showIncompatibleTargetDialog(
            m_screen, info, event, link ? link->detection() : nullptr);
    // Closing without a choice ends here, so even a connected target keeps its link.
    if (!self || !m_screen || !m_controller.isShown() || !choice) {
        co_return;
    }
    if (choice == target::IncompatibleTargetChoice::changeEvent) {
        shell::SnackBarMessenger::of(m_screen)->showSnackBar(
            QStringLiteral("Please start a new session with a compatible event for this target."),
            QColor(0xFF, 0x98, 0x00), 4000);
    }
    // Runs for every choice, not just the change of event. With connected false, changeEvent shows
    // the message and leaves the link alone; with true it does both.
    if (connected) {
        m_controller.targetLink().disconnectIncompatibleTarget();
    }
}

QCoro::Task<> HomeScreenDialogs::runResetConfirmation()
{
    if (m_resetDialogOpen || !m_screen) {
        co_return;
    }
    m_resetDialogOpen = true;
    QPointer<HomeScreenDialogs> self(this);
    const bool reset = co_await askResetMatch(m_screen);
    if (!self) {
        co_return;
    }
    m_resetDialogOpen = false;
    // The flag is cleared even when the answer is no or the screen is no longer shown; only the
    // reset depends on those.
    if (reset && m_controller.isShown()) {
        m_controller.resetMatch();
    }
}

void HomeScreenDialogs::showExitDialog()
{
    if (m_exitDialogOpen || !m_screen || !m_controller.isShown()) {
        return;
    }
    QWidget* screen = m_screen;
    shell::Navigator* navigator = shell::Navigator::of(screen);
    // Passes when the top page is this screen or a widget inside it. Without a navigator the test
    // is skipped.
    if (navigator && navigator->top() != screen && !screen->isAncestorOf(navigator->top())) {
        return;
    }
    // findChild searches the whole window recursively, so an overlay opened by other code blocks
    // the exit dialog as well.
    if (screen->window()->findChild<shell::ModalOverlay*>() != nullptr) {
        return;
    }
    m_exitDialogOpen = true;
    shell::ModalOverlay* overlay = shell::openExitTrainingDialog(screen);
    QPointer<HomeScreenDialogs> self(this);
    connect(overlay, &shell::ModalOverlay::finished, this, [self](std::optional<QVariant> value) {
        if (!self) {
            return;
        }
        // Cleared for every outcome, so after a "no" or an empty value the dialog can be opened
        // again.
        self->m_exitDialogOpen = false;
        if (value && value->toBool() && self->m_controller.isShown()) {
            self->m_controller.saveSessionInBackground();
            // The save works on its own copy. The screen left behind lives on until its deferred
            // delete, and a shot it took meanwhile would join the session just saved.
            self->m_controller.disposeHomeScreen();
            // The screen is looked up again, as it may have gone since the dialog opened. Without
            // a navigator the session is still saved, but no page is replaced.
            if (shell::Navigator* navigator
                = self->m_screen ? shell::Navigator::of(self->m_screen) : nullptr) {
                navigator->replaceAll(new shell::LaunchScreen);
            }
        }
    });
}

void HomeScreenDialogs::showSavingDialog()
{
    // The guarded pointer turns null when the overlay is deleted, so a repeated request keeps the
    // existing notice and a later one can open a new one.
    if (!m_savingDialog && m_screen) {
        m_savingDialog = openSavingSessionDialog(m_screen);
    }
}

void HomeScreenDialogs::dismissSavingDialog()
{
    // A dismissal with no notice open does nothing.
    if (m_savingDialog) {
        m_savingDialog->close(true);
    }
}

} // namespace tarvex::solo

#include "moc_home_screen_dialogs.cpp"
