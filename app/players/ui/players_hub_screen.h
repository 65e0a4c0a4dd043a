#pragma once

#include "players/ui/player_management_screen.h"

#include <QColor>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace tarvex::shell
{
struct RoleScreens;
} // namespace tarvex::shell

namespace tarvex::players
{

// The athlete space: the tabs "Players" (the player list), "Coaches" and "Club"; the last two are
// built the first time they are shown.
class PlayersHubScreen : public QWidget
{
    Q_OBJECT

public:
    enum Tab { playersTab, coachesTab, clubTab };

    explicit PlayersHubScreen(PlayerScreenServices services, QWidget* parent = nullptr);

    PlayerManagementScreen* playerList() const { return m_players; }
    QTabBar* tabBar() const { return m_tabs; }
    void showTab(int tab);
    // The page of a tab, null for one not built yet.
    QWidget* page(int tab) const;
    // The ink of a tab's sign: the chosen tab's, or the others'.
    QColor tabSignColour(bool chosen) const;
    static constexpr int kTabSignSize = 22;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markTabs();

    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    PlayerManagementScreen* m_players;
    QWidget* m_coaches = nullptr;
    QWidget* m_club = nullptr;
    const PlayerPages* m_playerPages;
};

// Puts the hub in as the shell's athlete space, over the pages handed in, which outlive every hub;
// its list runs with the given limits.
void registerPlayersHub(shell::RoleScreens& roles, shell::ServiceLocator& locator, const PlayerPages& pages,
    PlayerFlowTimings timings = {});

} // namespace tarvex::players
