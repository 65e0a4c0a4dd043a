/*
 * Implements per-mode tables held in an object instead of in globals. An empty function passed to
 * a setter removes the mode's entry, so a stored function can be called without a further test.
 * Lookups of a missing mode fall back to the not-available page for track records and to nullptr
 * for stored sessions.
 */
#include "modes/ui/historical/lobbies/mode_history_hooks.h"

#include "shell/ui/not_available_page.h"

namespace tarvex::historical
{

namespace
{

QWidget* notAvailableTrackRecord()
{
    return new shell::NotAvailablePage(QStringLiteral("Track Record"));
}

} // namespace

void ModeHistoryHooks::setLobbyModeEngine(training::MatchMode mode, bool on)
{
    if (on) {
        m_engines.insert(mode);
    } else {
        m_engines.erase(mode);
    }
}

void ModeHistoryHooks::setLobbyHistoryPage(training::MatchMode mode, LobbyHistoryPage page)
{
    if (page) {
        m_historyPages[mode] = std::move(page);
    } else {
        m_historyPages.erase(mode);
    }
}

QWidget* ModeHistoryHooks::lobbyHistoryPageFor(training::MatchMode mode, const QString& playerId) const
{
    const auto found = m_historyPages.find(mode);
    if (found != m_historyPages.end()) {
        if (QWidget* page = found->second(playerId)) {
            return page;
        }
    }
    return notAvailableTrackRecord();
}

void ModeHistoryHooks::setModeSessionReopener(training::MatchMode mode, ModeSessionReopener reopener)
{
    if (reopener) {
        m_reopeners[mode] = std::move(reopener);
    } else {
        m_reopeners.erase(mode);
    }
}

QWidget* ModeHistoryHooks::reopenModeSession(training::MatchMode mode, const Json& detail) const
{
    const auto found = m_reopeners.find(mode);
    if (found == m_reopeners.end()) {
        return nullptr;
    }
    // A reader may throw on a detail it cannot read; any std::exception becomes nullptr, the same
    // answer as for a mode without a reader.
    try {
        return found->second(detail);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Lets a caller without hooks use the same call: null hooks lead straight to the not-available
// page.
QWidget* lobbyHistoryPageFor(const ModeHistoryHooks* hooks, training::MatchMode mode, const QString& playerId)
{
    return hooks != nullptr ? hooks->lobbyHistoryPageFor(mode, playerId) : notAvailableTrackRecord();
}

} // namespace tarvex::historical
