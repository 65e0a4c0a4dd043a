#pragma once

#include "platform/json.h"
#include "training/match_mode.h"

#include <QString>

#include <functional>
#include <map>
#include <set>

class QWidget;

namespace tarvex::historical
{

// A mode's track record page for a player, opened over its lobby.
using LobbyHistoryPage = std::function<QWidget*(const QString& playerId)>;
// A mode's result page rebuilt from a stored detail map, without a history action; nullptr when the
// detail does not read.
using ModeSessionReopener = std::function<QWidget*(const Json& detail)>;

// What the modes bring to the lobbies and history pages they share: the modes whose race runs on the
// solo shooting screen, each mode's track record page and each mode's reader of a stored session.
// The application owns one; the modes fill it as their screens are installed, and the lobbies, the
// lane choosers and the history pages read it when they open a page, so it must outlive them.
class ModeHistoryHooks
{
public:
    // Puts one mode's engine in or takes it out, leaving the others.
    void setLobbyModeEngine(training::MatchMode mode, bool on);
    void setLobbyModeEngines(std::set<training::MatchMode> modes) { m_engines = std::move(modes); }
    // A lobby's start of a mode without one opens "<title> is not available yet." instead of a
    // shooting screen that would run the shots with no race and no result.
    bool lobbyModeHasEngine(training::MatchMode mode) const { return m_engines.contains(mode); }

    // An empty page takes the mode's out; a mode without one keeps the not-available page.
    void setLobbyHistoryPage(training::MatchMode mode, LobbyHistoryPage page);
    // The mode's page for the player, or "Track Record is not available yet." without one.
    QWidget* lobbyHistoryPageFor(training::MatchMode mode, const QString& playerId) const;

    // An empty reader takes the mode's out; a mode without one reopens nothing and the history shows
    // the raw details.
    void setModeSessionReopener(training::MatchMode mode, ModeSessionReopener reopener);
    QWidget* reopenModeSession(training::MatchMode mode, const Json& detail) const;

private:
    std::set<training::MatchMode> m_engines;
    std::map<training::MatchMode, LobbyHistoryPage> m_historyPages;
    std::map<training::MatchMode, ModeSessionReopener> m_reopeners;
};

// The hooks' page for the player; without hooks, "Track Record is not available yet."
QWidget* lobbyHistoryPageFor(const ModeHistoryHooks* hooks, training::MatchMode mode, const QString& playerId);

} // namespace tarvex::historical
