#include "modes/field_hosts/field_mode_pages.h"

#include "modes/field/ui/champ_sim_result_screen.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field/ui/tx_finals_result_screen.h"
#include "modes/field/ui/tx_finals_standings_dialog.h"
#include "modes/field_hosts/field_mode_presenter.h"

namespace tarvex::field
{

void installFieldModePages()
{
    FieldModePresenter presenter = fieldModePresenter();
    presenter.txFinalsResult = [](const TXFinalsResult& result, std::function<void()> history) -> QWidget* {
        return new TxFinalsResultScreen(result, std::move(history));
    };
    presenter.rankMeResult = [](const RankMeResult& result, std::function<void()> history) -> QWidget* {
        return new RankMeResultScreen(result, FieldResultFlow::training, std::move(history));
    };
    presenter.champSimResult = [](const ChampSimResult& result, std::function<void()> history) -> QWidget* {
        return new ChampSimResultScreen(result, FieldResultFlow::training, std::move(history));
    };
    presenter.txFinalsStandings = [](const TXFinalsStandingsSnapshot& snapshot, QWidget* parent) -> QDialog* {
        return new TxFinalsStandingsDialog(snapshot, FieldResultFlow::training, parent);
    };
    setFieldModePresenter(std::move(presenter));
}

} // namespace tarvex::field
