#include "modes/field/ui/field_screens.h"

#include "modes/field/field_details.h"
#include "modes/field/ui/champ_sim_result_screen.h"
#include "modes/field/ui/mode_session_history_screen.h"
#include "modes/ui/historical/lobbies/mode_session_reopeners.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field/ui/tx_finals_result_screen.h"
#include "modes/ui/historical/lobbies/lobby_history_pages.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"

namespace tarvex::field
{

namespace
{

// The modes whose lobbies open the mode session history.
constexpr training::MatchMode kHistoryModes[] = { training::MatchMode::rankMe, training::MatchMode::championshipSim,
    training::MatchMode::txFinalsComp, training::MatchMode::shadowMatch };

} // namespace

void installFieldScreens(shell::ServiceLocator& locator)
{
    for (const training::MatchMode mode : kHistoryModes) {
        historical::setLobbyHistoryPage(mode, [mode, &locator](const QString& playerId) -> QWidget* {
            return new ModeSessionHistoryScreen(
                playerId, mode, shell::lookupIfRegistered<storage::DatabaseHelper>(locator));
        });
    }
    historical::setModeSessionReopener(training::MatchMode::rankMe, [](const Json& detail) -> QWidget* {
        const std::optional<RankMeResult> result = rankMeResultFromDetail(detail);
        return result ? new RankMeResultScreen(*result, FieldResultFlow::training) : nullptr;
    });
    historical::setModeSessionReopener(training::MatchMode::championshipSim, [](const Json& detail) -> QWidget* {
        const std::optional<ChampSimResult> result = champSimResultFromDetail(detail);
        return result ? new ChampSimResultScreen(*result, FieldResultFlow::training) : nullptr;
    });
    historical::setModeSessionReopener(training::MatchMode::txFinalsComp, [](const Json& detail) -> QWidget* {
        const std::optional<TXFinalsResult> result = txFinalsResultFromDetail(detail);
        return result ? new TxFinalsResultScreen(*result, {}) : nullptr;
    });
}

void uninstallFieldScreens()
{
    for (const training::MatchMode mode : kHistoryModes) {
        historical::setLobbyHistoryPage(mode, {});
    }
    historical::setModeSessionReopener(training::MatchMode::rankMe, {});
    historical::setModeSessionReopener(training::MatchMode::championshipSim, {});
    historical::setModeSessionReopener(training::MatchMode::txFinalsComp, {});
}

} // namespace tarvex::field
