#pragma once

#include "modes/challenges/catch_me/catch_me_progress.h"
#include "modes/challenges/spread_trainer/tx_spread_session.h"
#include "modes/challenges/spread_trainer/tx_trainer_session.h"
#include "modes/challenges/trainer_certificate.h"
#include "training/event_type.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::modes
{
class CatchMeService;
class TXSpreadService;
class TXTrainerService;
} // namespace tarvex::modes

// The opening load of each training-module page: the player's progress record of the event (made
// when there is none), and on the VE Divodavodo page the certificates of that event, newest first.
namespace tarvex::academy
{

template <typename Progress> struct ModulePageLoad {
    std::optional<Progress> progress;
    QList<modes::TXTrainerCertificate> certificates;
    // Set when the load failed: the page shows it instead of its content.
    std::optional<QString> error;
};

using ChallengerPageLoad = ModulePageLoad<modes::TXTrainerProgress>;
using SpreadPageLoad = ModulePageLoad<modes::TXSpreadProgress>;
using CatchMePageLoad = ModulePageLoad<modes::CatchMeProgress>;

// A null service (no database) fails like a refused initialisation. Never raises.
QCoro::Task<ChallengerPageLoad> loadChallengerPageData(
    modes::TXTrainerService* service, QString playerId, training::EventType event);
QCoro::Task<SpreadPageLoad> loadSpreadPageData(
    modes::TXSpreadService* service, QString playerId, training::EventType event);
QCoro::Task<CatchMePageLoad> loadCatchMeProgress(
    modes::CatchMeService* service, QString playerId, training::EventType event);

} // namespace tarvex::academy
