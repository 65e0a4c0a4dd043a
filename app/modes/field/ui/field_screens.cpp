/*
 * Registers page factories with the history hooks; no page is built until a hook is called. One
 * loop gives four modes a lobby history page, and three of them also get a reopener that rebuilds
 * a result page from stored detail.
 */
#include "modes/field/ui/field_screens.h"

#include "modes/field/field_details.h"
#include "modes/field/ui/champ_sim_result_screen.h"
#include "modes/field/ui/mode_session_history_screen.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field/ui/tx_finals_result_screen.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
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

void installFieldScreens(shell::ServiceLocator& locator, historical::ModeHistoryHooks& history)
{
    for (const training::MatchMode mode : kHistoryModes) {
        // The references stay in the hook after this call, so the locator and the hooks must live
        // as long as the page can be opened. The database is looked up at opening, not at
        // installation.
        history.setLobbyHistoryPage(mode, [mode, &locator, &history](const QString& playerId) -> QWidget* {
            return new ModeSessionHistoryScreen(
                playerId, mode, shell::lookupIfRegistered<storage::DatabaseHelper>(locator), &history);
        });
    }
    // Detail that does not parse into a result gives null, on which the history page shows the raw
    // details instead.
    history.setModeSessionReopener(training::MatchMode::rankMe, [](const Json& detail) -> QWidget* {
        const std::optional<RankMeResult> result = rankMeResultFromDetail(detail);
        return result ? new RankMeResultScreen(*result, FieldResultFlow::training) : nullptr;
    });
    history.setModeSessionReopener(training::MatchMode::championshipSim, [](const Json& detail) -> QWidget* {
        const std::optional<ChampSimResult> result = champSimResultFromDetail(detail);
        return result ? new ChampSimResultScreen(*result, FieldResultFlow::training) : nullptr;
    });
    history.setModeSessionReopener(training::MatchMode::txFinalsComp, [](const Json& detail) -> QWidget* {
        const std::optional<TXFinalsResult> result = txFinalsResultFromDetail(detail);
        return result ? new TxFinalsResultScreen(*result, {}) : nullptr;
    });
}

} // namespace tarvex::field
