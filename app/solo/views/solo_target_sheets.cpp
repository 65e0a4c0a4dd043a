/*
 * Opens the LED, paper and training sheets over a given widget. Each opener copies the
 * controller's present state into the sheet's inputs, adds callbacks that lead back to the
 * controller, and hands over a builder that creates the sheet and ties its done or close signal to
 * the overlay's dismissal. The callbacks hold the controller through a QPointer, so one that fires
 * after the controller is destroyed does nothing, except saving preferences, which throws.
 */
#include "solo/views/solo_target_sheets.h"

#include "platform/preference_store.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "solo/screen/home_screen_controller.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/solo_training_aids.h"
#include "solo/screen/tabata_state.h"
#include "target/connection_handler.h"
#include "target/device_info.h"
#include "target/setup/ui/paper_controls_dialog.h"
#include "target/setup/ui/solo_led_sheet.h"
#include "target/setup/ui/training_controls_screen.h"

#include <QPointer>

namespace tarvex::solo
{

namespace
{

// Writes through the screen's link, which itself reports a missing connection.
std::function<void(const Json&)> linkSender(HomeScreenController& controller)
{
    // The connection is looked up at each send, not captured, so a link replaced while the sheet
    // is open is picked up.
    QPointer<HomeScreenController> screen(&controller);
    return [screen](const Json& settings) {
        if (screen && screen->connection()) {
            screen->connection()->sendSettings(settings);
        }
    };
}

std::function<void(const QString&)> targetLog(HomeScreenController& controller)
{
    QPointer<HomeScreenController> screen(&controller);
    return [screen](const QString& line) {
        if (screen) {
            screen->appendTargetLog(line);
        }
    };
}

void openSheet(QWidget* context, std::function<QWidget*(shell::ModalOverlay*)> build)
{
    // Starts the sheet and returns without waiting for it to close; the empty handler drops its
    // result.
    QCoro::connect(shell::showThemedBottomSheet(context, std::move(build)), context, [](auto&&) {});
}

} // namespace

void openSoloLedSheet(QWidget* context, HomeScreenController& controller)
{
    const HomeScreenState& state = controller.state;
    target::SoloLedSheet::Inputs inputs;
    // Read once at opening; a later change of the connection does not alter these inputs.
    inputs.connected = state.isConnected;
    inputs.send = linkSender(controller);
    inputs.log = targetLog(controller);
    // The selected player's brightness comes first, then the stored one, with 75 when nothing is
    // stored. With neither player nor store, the sheet's default start level stands.
    if (state.selectedPlayer) {
        inputs.startLevel = players::playerHardwarePreferences(*state.selectedPlayer).ledBrightness;
    } else if (PreferenceStore* preferences = controller.services().preferences) {
        inputs.startLevel = preferences->getInt(QStringLiteral("led_brightness"), 75);
    }
    QPointer<HomeScreenController> screen(&controller);
    inputs.onLevelChosen = [screen](int level) {
        if (screen) {
            screen->saveLedBrightness(level);
        }
    };
    // The builder takes the inputs by value, since it may run after this function's locals are
    // gone.
    openSheet(context, [inputs](shell::ModalOverlay* overlay) {
        auto* sheet = new target::SoloLedSheet(inputs);
        QObject::connect(
            sheet, &target::SoloLedSheet::doneClicked, overlay, [overlay] { overlay->dismiss(); });
        return sheet;
    });
}

void openPaperControls(QWidget* context, HomeScreenController& controller)
{
    const HomeScreenState& state = controller.state;
    target::PaperControlsDialog::Inputs inputs;
    inputs.connected = state.isConnected;
    // Without a selected player the dialog's default times, count and paper stay.
    if (state.selectedPlayer) {
        const shell::HardwarePreferences hardware = players::playerHardwarePreferences(*state.selectedPlayer);
        inputs.paperTime = hardware.paperTime;
        inputs.stepTime = hardware.stepTime;
        inputs.stepCount = hardware.stepCount;
        inputs.useBirchPaper = hardware.useBirchPaper;
    }
    QPointer<HomeScreenController> screen(&controller);
    // Paper commands go through the training aids, not straight to the link as the LED sheet's do.
    inputs.onSendSettings = [screen](const Json& settings) {
        if (screen) {
            screen->trainingAids().onPaperCommand(settings);
        }
    };
    inputs.onLog = targetLog(controller);
    inputs.onPaperDriveChanged = [screen](bool useBirch) {
        if (screen) {
            screen->setPaperMode(useBirch);
        }
    };
    openSheet(context, [inputs](shell::ModalOverlay* overlay) {
        auto* dialog = new target::PaperControlsDialog(inputs);
        QObject::connect(
            dialog, &target::PaperControlsDialog::doneClicked, overlay, [overlay] { overlay->dismiss(); });
        return dialog;
    });
}

void openTrainingControls(QWidget* context, HomeScreenController& controller)
{
    const HomeScreenState& state = controller.state;
    target::TrainingControlsScreen::Inputs inputs;
    inputs.connected = state.isConnected;
    // The selected player wins; the preset one is used only when none is selected.
    inputs.player = state.selectedPlayer ? state.selectedPlayer : controller.presetPlayer();
    if (target::ConnectionHandler* connection = controller.connection()) {
        // With no connection or no device info yet, wiredOnly keeps its default.
        if (const target::DeviceInfoPtr info = connection->deviceInfo()) {
            inputs.wiredOnly = info->ethExclusive;
        }
    }
    QPointer<HomeScreenController> screen(&controller);
    inputs.onSendSettings = [screen](const Json& settings) {
        if (screen) {
            screen->trainingAids().onTargetSettingsEcho(settings);
        }
    };
    inputs.onRhythmTimer = [screen](const target::RhythmTimerState& rhythm) {
        if (!screen) {
            return;
        }
        // Starts from a default state, so fields not set below are reset rather than carried over.
        // The timer's numbers are taken as whole seconds: a rest of 30 becomes 30 s.
        TabataState config;
        config.isEnabled = rhythm.running;
        config.restDuration = std::chrono::seconds(rhythm.rest);
        config.alertDuration = std::chrono::seconds(rhythm.alert);
        config.firingDuration = std::chrono::seconds(rhythm.fire);
        screen->trainingAids().onTabataConfigChanged(config);
    };
    inputs.onLog = targetLog(controller);
    inputs.onPlayerUpdated = [screen](const players::Player& player) {
        if (screen) {
            screen->trainingAids().onTrainingPreferencesUpdated(player);
        }
    };
    inputs.onStaminaProgression = [screen](const target::StaminaProgressionConfig& config) {
        if (screen) {
            screen->trainingAids().acceptStaminaProgression(config);
        }
    };
    inputs.preferencesOf = [](const players::Player& player) { return players::playerTrainingPreferences(player); };
    // The player and the preferences are taken by value because a coroutine's reference parameters
    // could dangle once it suspends.
    inputs.savePreferences
        = [screen](players::Player player,
              shell::TrainingAppTrainingPreferences preferences) -> QCoro::Task<players::Player> {
        // The exception travels in the task and reaches whoever awaits it, so a closed screen is
        // not mistaken for a finished save.
        if (!screen) {
            throw std::runtime_error("the solo screen closed");
        }
        const players::Player updated = players::withTrainingPreferences(player, preferences);
        // The updated player is returned only after the write completes; a write that throws
        // returns none. After the wait only the local copy is touched, not the screen.
        co_await screen->profileSettings().writeTrainingPreferences(updated);
        co_return updated;
    };
    openSheet(context, [inputs](shell::ModalOverlay* overlay) {
        auto* panel = new target::TrainingControlsScreen(inputs);
        QObject::connect(
            panel, &target::TrainingControlsScreen::closeClicked, overlay, [overlay] { overlay->dismiss(); });
        return panel;
    });
}

} // namespace tarvex::solo
