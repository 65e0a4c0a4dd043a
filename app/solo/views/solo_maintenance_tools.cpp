/*
 * Opens the target admin sheet and the command console, and carries what is typed or pressed in
 * them to the link. Both are handed a set of closures instead of the controller, and those
 * closures hold the screen and the link by QPointer because they can be called after either is
 * gone. The admin sheet leads to the console, and the console to the calibration wizard. Commands
 * sent from here leave a line in the controller's target log, which the console also follows while
 * it is open.
 */
#include "solo/views/solo_maintenance_tools.h"

#include "platform/app_logger.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "shell/error_report.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "solo/screen/home_screen_controller.h"
#include "storage/database_helper.h"
#include "target/calibration/ui/calibration_wizard.h"
#include "target/connection/keychain_secret_store.h"
#include "target/connection_handler.h"
#include "target/console/ui/target_admin_sheet.h"
#include "target/console/ui/target_console.h"
#include "target/firmware/ota_service.h"
#include "target/firmware/ui/firmware_update_section.h"

#include <QPointer>
#include <QRegularExpression>

namespace tarvex::solo
{

namespace
{

// Nothing is collected here: each source is a closure that is read when the report is made, so it
// reports the state of that moment.
shell::ErrorReportSources errorReportSources(
    QPointer<target::ConnectionHandler> connection, const SoloMaintenanceServices& tools)
{
    shell::ErrorReportSources sources;
    sources.version = [actions = shell::orDesktopSystemActions(tools.actions)]() -> QCoro::Task<shell::AppVersionInfo> {
        co_return co_await actions->appVersion();
    };
    sources.platform = [] { return shell::ErrorReport::platformText(); };
    sources.target = [connection]() -> std::optional<shell::ErrorReportTarget> {
        // The target is left out of the report while the link is gone or has no device info. With
        // device info, a missing model is reported as 0 and a missing version as an empty text.
        if (!connection || !connection->deviceInfo()) {
            return std::nullopt;
        }
        const target::DeviceInfoPtr info = connection->deviceInfo();
        return shell::ErrorReportTarget { static_cast<int>(info->model.value_or(0)),
            info->version.value_or(QString()) };
    };
    sources.appLog = [] { return AppLogger::readAppLog(); };
    sources.zeroReviews = [database = tools.database]() -> QCoro::Task<QList<Json>> {
        // Taken before the first wait: the closure may be gone by the end.
        const std::shared_ptr<storage::DatabaseHelper> helper = database ? database() : nullptr;
        if (!helper) {
            co_return {};
        }
        // The local helper shares ownership of the database helper, which keeps it alive through
        // this wait.
        storage::Database* db = co_await helper->database();
        co_return db != nullptr ? shell::ErrorReport::loadSoloZeroReviews(*db) : QList<Json>();
    };
    return sources;
}

} // namespace

std::shared_ptr<SecretStore> maintenanceSecretStore(const SoloMaintenanceServices& tools)
{
    // The keychain store is used both when no function was set and when the function returns null,
    // so the caller gets a store in either case.
    if (tools.secrets) {
        if (std::shared_ptr<SecretStore> handed = tools.secrets()) {
            return handed;
        }
    }
    return std::make_shared<target::KeychainSecretStore>();
}

std::optional<int> factoryResetGuardNumber()
{
    const QString stored = PreferenceStore().getString(QString::fromLatin1(kFactoryResetGuardKey), QString());
    static const QRegularExpression fourDigits(QStringLiteral(R"(^\d{4}$)"));
    // An empty or malformed preference such as "12a4" counts as not set. The value is returned as
    // a number, so a leading zero is lost: "0420" gives 420.
    if (!fourDigits.match(stored).hasMatch()) {
        return std::nullopt;
    }
    return stored.toInt();
}

void sendSheetTestCommand(HomeScreenController& controller, const Json& settings)
{
    if (target::ConnectionHandler* connection = controller.connection()) {
        connection->sendSettings(settings);
    }
    controller.appendTargetLog(QStringLiteral("Sent test command: ") + jsonText(settings));
}

void sendRawCommand(HomeScreenController& controller, const QString& text)
{
    target::ConnectionHandler* connection = controller.connection();
    // Both are needed: the state flag says whether the target is connected, and the pointer can be
    // null on its own.
    if (!controller.state.isConnected || connection == nullptr) {
        controller.appendTargetLog(QStringLiteral("Cannot send command: Not connected"));
        return;
    }
    // Only the first and last characters decide, and the text is not trimmed: {"A": 1} is parsed
    // as JSON, while the same text with a space in front goes out as a plain command.
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'))) {
        Json command;
        try {
            // Text in braces that does not parse is reported in the log and not sent; it does not
            // fall back to a plain command.
            command = Json::parse(text.toStdString());
        } catch (const std::exception& error) {
            controller.appendTargetLog(
                QStringLiteral("Error sending command: ") + QString::fromUtf8(error.what()));
            return;
        }
        if (!command.is_object()) {
            controller.appendTargetLog(QStringLiteral("Error sending command: not a JSON object"));
            return;
        }
        connection->sendSettings(command);
    } else {
        connection->sendCommand(text);
    }
    controller.appendTargetLog(QStringLiteral("Sent command: ") + text);
}

void openTargetConsole(
    QWidget* context, HomeScreenController& controller, const SoloMaintenanceServices& tools)
{
    shell::Navigator* navigator = shell::Navigator::of(context);
    if (navigator == nullptr) {
        return;
    }
    QPointer<HomeScreenController> screen(&controller);
    target::console::TargetConsole::Inputs inputs;
    // A snapshot from when the console is opened. The calibration closure below asks the state
    // again at the time of the call.
    inputs.isConnected = controller.state.isConnected;
    inputs.initialLines = controller.state.targetLog.lines();
    inputs.sendJsonCommand = [screen](const Json& command) {
        if (screen && screen->connection()) {
            screen->connection()->sendSettings(command);
        }
    };
    inputs.sendRaw = [screen](const QString& text) {
        if (screen) {
            sendRawCommand(*screen, text);
        }
    };
    inputs.connection = controller.connection();
    inputs.practiceMode = controller.match().mode() == training::MatchMode::practice;
    inputs.hasEventType = controller.match().event().has_value();
    inputs.secrets = maintenanceSecretStore(tools);
    inputs.actions = tools.actions;
    QPointer<shell::Navigator> nav(navigator);
    inputs.openCalibration = [nav, screen] {
        if (!nav || !screen || !screen->state.isConnected) {
            return;
        }
        target::calibration::CalibrationWizard::Inputs wizard;
        // The wizard needs an event, so the 10 m air pistol stands in when none is chosen.
        wizard.eventType = screen->match().event().value_or(training::EventType::airPistol10m);
        wizard.connection = screen->connection();
        wizard.targetConnected = screen->state.isConnected;
        nav->push(new target::calibration::CalibrationWizard(wizard));
    };
    auto* console = new target::console::TargetConsole(inputs);
    // The lines so far were copied into initialLines in this same call and the later ones come by
    // this signal, so the console shows the log without a gap.
    QObject::connect(&controller, &HomeScreenController::targetLogLine, console,
        &target::console::TargetConsole::appendLine);
    navigator->push(console);
}

void openTargetAdminSheet(
    QWidget* context, HomeScreenController& controller, const SoloMaintenanceServices& tools)
{
    // Read once, so that the request below, the sheet and the firmware section all go by the same
    // answer.
    const bool connected = controller.state.isConnected;
    if (connected && controller.connection()) {
        // The target answers with its ECHO, which brings the odometer up to date.
        controller.connection()->sendSettings(Json { { "TOTAL_SHOTS", 0 } });
    }
    QPointer<HomeScreenController> screen(&controller);
    QPointer<QWidget> host(context);
    target::console::TargetAdminSheet::Inputs inputs;
    inputs.connected = connected;
    inputs.send = [screen](const Json& settings) {
        if (screen) {
            sendSheetTestCommand(*screen, settings);
        }
    };
    inputs.log = [screen](const QString& line) {
        if (screen) {
            screen->appendTargetLog(line);
        }
    };
    inputs.connection = controller.connection();
    inputs.secrets = maintenanceSecretStore(tools);
    inputs.factoryResetGuard = factoryResetGuardNumber();
    inputs.errorReport = errorReportSources(inputs.connection, tools);
    // The firmware section is offered only when the service behind the interface is an OtaService;
    // otherwise the closure stays unset.
    if (auto* ota = dynamic_cast<target::firmware::OtaService*>(
            controller.services().connectionServices.firmwareUpdate)) {
        QPointer<target::firmware::OtaService> service(ota);
        // The section is built later than this closure, so the service is tested again and may
        // yield no widget.
        inputs.firmwareSection = [service, connection = inputs.connection, connected]() -> QWidget* {
            return service ? new target::firmware::FirmwareUpdateSection(*service, connection, connected)
                           : nullptr;
        };
    }
    // openConsole has to close a sheet whose overlay does not exist yet. The shared slot is empty
    // now and is filled by the builder below.
    auto overlayOfSheet = std::make_shared<QPointer<shell::ModalOverlay>>();
    inputs.openConsole = [screen, host, overlayOfSheet, tools] {
        // The sheet is dismissed first, so that it does not stay open over the console that is
        // pushed next.
        if (*overlayOfSheet) {
            (*overlayOfSheet)->dismiss();
        }
        if (screen && host) {
            openTargetConsole(host, *screen, tools);
        }
    };
    // The result of the sheet is not used; its actions work through the closures while it is open.
    QCoro::connect(shell::showThemedBottomSheet(context,
                       [inputs, overlayOfSheet](shell::ModalOverlay* overlay) {
                           *overlayOfSheet = overlay;
                           auto* sheet = new target::console::TargetAdminSheet(inputs);
                           QObject::connect(sheet, &target::console::TargetAdminSheet::closeClicked, overlay,
                               [overlay] { overlay->dismiss(); });
                           return sheet;
                       }),
        context, [](auto&&) {});
}

} // namespace tarvex::solo
