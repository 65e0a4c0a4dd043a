/*
 * Runs two coroutines that nobody waits for: one reads the players from the store, the other shows
 * the pick sheet and turns the id it closes with back into a player. Both take their data as
 * parameters instead of captures, because parameters are kept in the coroutine's frame while the
 * temporary lambda is gone after the first suspension.
 */
#include "modes/range_simulation/ui/lineup_players.h"

#include "players/player_repository.h"
#include "shell/ui/share_sheet.h"

#include <QPointer>
#include <QWidget>

namespace tarvex::simulation
{

void loadLineupPlayers(QWidget* screen, std::shared_ptr<players::PlayerRepository> repository,
    std::function<void(QList<players::Player>)> loaded)
{
    if (!repository) {
        return;
    }
    [](QPointer<QWidget> self, std::shared_ptr<players::PlayerRepository> players,
        std::function<void(QList<players::Player>)> loaded) -> QCoro::Task<> {
        const QList<players::Player> all = co_await players->getAllPlayers();
        // The screen can be destroyed during the wait; the QPointer is null then and the callback
        // stays uncalled.
        if (self) {
            loaded(all);
        }
    }(screen, repository, std::move(loaded));
}

void offerLineupPlayers(QWidget* screen, QList<players::Player> everyone, shell::ModalBuilder sheet,
    std::function<void(const players::Player&)> chosen)
{
    [](QPointer<QWidget> self, QList<players::Player> everyone, shell::ModalBuilder sheet,
        std::function<void(const players::Player&)> chosen) -> QCoro::Task<> {
        // 70 % of the window at first, dragged between 40 % and 95 %.
        const std::optional<QVariant> answer
            = co_await shell::showShareSheet(self, std::move(sheet), shell::SheetShares { 0.7, 0.4, 0.95 });
        if (!self || !answer) {
            co_return;
        }
        for (const players::Player& player : everyone) {
            if (player.id == answer->toString()) {
                chosen(player);
            }
        }
    }(screen, std::move(everyone), std::move(sheet), std::move(chosen));
}

} // namespace tarvex::simulation
