#pragma once

#include "accounts/clubs/ui/club_screen_services.h"
#include "players/player.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

class QLineEdit;
class QVBoxLayout;

namespace tarvex::clubs
{

// Every player on this device, searchable by name; a row opens the player's profile and
// "ADD PLAYER" the add-player form.
class ClubPlayersScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ClubPlayersScreen(ClubScreenServices services, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    // The names of the shown rows in order.
    QStringList shownNames() const;

    QCoro::Task<> load();
    QCoro::Task<> openPlayer(players::Player player);
    QCoro::Task<> addPlayer();

private:
    void rebuild();

    bool m_loading = true;
    QList<players::Player> m_players;
    QString m_query;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_spinner = nullptr;
    ClubScreenServices m_services;
};

// "Ann" matches "Joanna" and "ANNE"; a query is matched whole, in any letter case.
bool playerNameMatches(const QString& name, const QString& query);

} // namespace tarvex::clubs
