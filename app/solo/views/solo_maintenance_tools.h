#pragma once

#include "platform/json.h"
#include "solo/views/solo_maintenance_services.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace tarvex
{
class SecretStore;
}

namespace tarvex::solo
{

class HomeScreenController;

// The preference that holds the deployment's factory-reset guard number of the target.
inline constexpr const char* kFactoryResetGuardKey = "target_factory_reset_guard";

// The solo screen's maintenance tools over its link: the target admin sheet (the "System"
// control), and from it the command console.
void openTargetAdminSheet(
    QWidget* context, HomeScreenController& controller, const SoloMaintenanceServices& tools);
// Hands one settings object of the admin sheet to the link and notes it in the target log.
void sendSheetTestCommand(HomeScreenController& controller, const Json& settings);
void openTargetConsole(
    QWidget* context, HomeScreenController& controller, const SoloMaintenanceServices& tools);
// A typed console line: an object text goes as JSON, anything else as it is; the outcome goes to
// the target log.
void sendRawCommand(HomeScreenController& controller, const QString& text);

// The secret store the tools are handed, else the system's.
std::shared_ptr<SecretStore> maintenanceSecretStore(const SoloMaintenanceServices& tools);
// None while the deployment has not set a four-digit number.
std::optional<int> factoryResetGuardNumber();

} // namespace tarvex::solo
