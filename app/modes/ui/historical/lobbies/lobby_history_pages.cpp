/*
 * Keeps one page opener per mode in a map shared by the whole process, with an empty opener
 * removing the entry.
 */
#include "modes/ui/historical/lobbies/lobby_history_pages.h"

#include "shell/ui/not_available_page.h"

#include <map>

namespace tarvex::historical
{

namespace
{

std::map<training::MatchMode, LobbyHistoryPage>& lobbyHistorySlot()
{
    static std::map<training::MatchMode, LobbyHistoryPage> pages;
    return pages;
}

} // namespace

void setLobbyHistoryPage(training::MatchMode mode, LobbyHistoryPage opener)
{
    if (opener) {
        lobbyHistorySlot()[mode] = std::move(opener);
    } else {
        lobbyHistorySlot().erase(mode);
    }
}

// The not-available page stands in both for a mode without an opener and for an opener that
// returns null, so the result is never null.
QWidget* lobbyHistoryPageFor(training::MatchMode mode, const QString& playerId)
{
    const auto found = lobbyHistorySlot().find(mode);
    if (found != lobbyHistorySlot().end()) {
        if (QWidget* page = found->second(playerId)) {
            return page;
        }
    }
    return new shell::NotAvailablePage(QStringLiteral("Track Record"));
}

} // namespace tarvex::historical
