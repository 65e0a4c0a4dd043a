#include "shell/service_registry.h"

#include "platform/debug_log.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"

namespace tarvex::shell {

namespace {

void line(const char* text)
{
    debugPrint(QString::fromUtf8(text));
}

void registerCloudServices(ServiceLocator& locator)
{
    Q_UNUSED(locator);
    try {
        if (!CloudBackend::anyAppExists()) {
            line("[ServiceLocator] Firebase not initialized — auth/cloud disabled");
            return;
        }
        // The account and club clients register here, with the accounts module.
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ServiceLocator] auth/cloud registration skipped: ")
                   + QString::fromStdString(e.what()));
    }
}

}  // namespace

QCoro::Task<void> runServiceLocator()
{
    auto& locator = ServiceLocator::instance();
    line("[ServiceLocator] Initializing services...");

    // The one helper exists already; the locator only hands it out.
    storage::DatabaseHelper& helper = storage::DatabaseHelper::instance();
    locator.registerInstance<storage::DatabaseHelper>(
        std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {}));
    co_await locator.lookup<storage::DatabaseHelper>()->database();
    co_await helper.logDatabaseStats();
    line("[ServiceLocator] Database initialized");

    registerCloudServices(locator);

    line("[ServiceLocator] All services initialized");
    co_return;
}

}  // namespace tarvex::shell
