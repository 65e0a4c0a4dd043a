/*
 * Loads what each training-module page needs when it opens, as coroutines that report failure in
 * their result. Each loader hands its service and an initialising call to one shared template,
 * which returns either a progress record or an error text. Only the VE Divodavodo loader has a
 * second step, reading the certificates once the progress is there. The services are held by plain
 * pointer, so they must outlive the running task.
 */
#include "modes/academy/module_page_loads.h"

#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "platform/debug_log.h"

#include <exception>

namespace tarvex::academy
{

namespace
{

// The three pages' shared step: the service's initialisation for the player and event, then its
// record; a refusal and a raised error each give the module's own text.
template <typename Progress, typename Service, typename Initialise>
QCoro::Task<ModulePageLoad<Progress>> loadModuleProgress(
    Service* service, Initialise initialise, QString module)
{
    // The callable and the module name are parameters by value, so they live in the coroutine's
    // frame and survive its suspension, along with the player id captured in the callable.
    ModulePageLoad<Progress> load;
    try {
        // The order matters: the null check protects the call, and progress() is read only after
        // initialisation has finished and succeeded.
        if (service == nullptr || !co_await initialise(*service) || !service->progress()) {
            load.error = QStringLiteral("Failed to load %1 progress").arg(module);
            co_return load;
        }
        load.progress = service->progress();
    } catch (const std::exception& e) {
        load.error = QStringLiteral("Error loading %1: ").arg(module) + QString::fromUtf8(e.what());
    }
    co_return load;
}

} // namespace

QCoro::Task<ChallengerPageLoad> loadChallengerPageData(
    modes::TXTrainerService* service, QString playerId, training::EventType event)
{
    ChallengerPageLoad load = co_await loadModuleProgress<modes::TXTrainerProgress>(
        service, [playerId, event](modes::TXTrainerService& s) { return s.initialize(playerId, event); },
        QStringLiteral("VE Divodavodo"));
    // The error text is already set at this point, so the page gets it unchanged.
    if (!load.progress) {
        co_return load;
    }
    try {
        // The call names no player or event, so it has to follow the initialisation that passed
        // them.
        load.certificates = co_await service->getCertificates();
    } catch (const std::exception& e) {
        // The page still shows its ladder, only without its achievements.
        debugLog("TxChallengerPage", QStringLiteral("certificates not read: ") + QString::fromUtf8(e.what()));
    }
    co_return load;
}

QCoro::Task<SpreadPageLoad> loadSpreadPageData(
    modes::TXSpreadService* service, QString playerId, training::EventType event)
{
    // The certificates list stays empty for this page.
    co_return co_await loadModuleProgress<modes::TXSpreadProgress>(
        service, [playerId, event](modes::TXSpreadService& s) { return s.initialize(playerId, event); },
        QStringLiteral("DI Vedevu"));
}

QCoro::Task<CatchMePageLoad> loadCatchMeProgress(
    modes::CatchMeService* service, QString playerId, training::EventType event)
{
    co_return co_await loadModuleProgress<modes::CatchMeProgress>(
        service,
        [playerId, event](modes::CatchMeService& s) { return s.initializeForPlayer(playerId, event); },
        QStringLiteral("Zirav Ov"));
}

} // namespace tarvex::academy
