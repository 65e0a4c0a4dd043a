/*
 * Turns the start-up of a training service into a plain result that a page can show. Each
 * coroutine initializes its service for one player and event, then returns either the progress
 * record or an error text. Failures thrown as std::exception are caught here, so a caller tests
 * load.error instead of guarding the await.
 */
#include "academy/module_page_loads.h"

#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "platform/debug_log.h"

#include <exception>

namespace tarvex::academy
{

namespace
{

QString loadErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

QCoro::Task<ChallengerPageLoad> loadChallengerPageData(
    modes::TXTrainerService* service, QString playerId, training::EventType event)
{
    ChallengerPageLoad load;
    try {
        // The order of the tests matters: || stops at a null service before the call, and
        // progress() is read only once initialize has returned true.
        if (service == nullptr || !co_await service->initialize(playerId, event) || !service->progress()) {
            load.error = QStringLiteral("Failed to load VE Divodavodo progress");
            co_return load;
        }
        // This read has its own try block because a throw would otherwise reach the outer handler
        // and turn a usable page into an error.
        try {
            load.certificates = co_await service->getCertificates();
        } catch (const std::exception& e) {
            // The page still shows its ladder, only without its achievements.
            debugLog("TxChallengerPage", QStringLiteral("certificates not read: ") + loadErrorText(e));
        }
        load.progress = service->progress();
    } catch (const std::exception& e) {
        load.error = QStringLiteral("Error loading VE Divodavodo: ") + loadErrorText(e);
    }
    co_return load;
}

QCoro::Task<SpreadPageLoad> loadSpreadPageData(
    modes::TXSpreadService* service, QString playerId, training::EventType event)
{
    SpreadPageLoad load;
    try {
        // A false result and an absent record give the same fixed text; only an exception adds its
        // own message, in the handler below.
        if (service == nullptr || !co_await service->initialize(playerId, event) || !service->progress()) {
            load.error = QStringLiteral("Failed to load DI Vedevu progress");
            co_return load;
        }
        load.progress = service->progress();
    } catch (const std::exception& e) {
        load.error = QStringLiteral("Error loading DI Vedevu: ") + loadErrorText(e);
    }
    co_return load;
}

QCoro::Task<CatchMePageLoad> loadCatchMeProgress(
    modes::CatchMeService* service, QString playerId, training::EventType event)
{
    CatchMePageLoad load;
    try {
        if (service == nullptr || !co_await service->initializeForPlayer(playerId, event)
            || !service->progress()) {
            load.error = QStringLiteral("Failed to load Zirav Ov progress");
            co_return load;
        }
        load.progress = service->progress();
    } catch (const std::exception& e) {
        load.error = QStringLiteral("Error loading Zirav Ov: ") + loadErrorText(e);
    }
    co_return load;
}

} // namespace tarvex::academy
