#pragma once

#include "players/player.h"
#include "players/ui/player_result_screen.h"
#include "players/ui/player_view_services.h"
#include "training/session.h"

#include <QCoroTask>
#include <QList>

class QLabel;
class QVBoxLayout;

namespace tarvex::players
{

// "95.0", "571.35": the shortest form that reads back exactly, with at least one decimal.
QString shortestScoreText(double value);

// One shooter's profile, read-only: header, events, personal data, contact and club, the stored
// statistics, "ANALYSIS" and the ten latest sessions. Its bar exports the player file, edits the
// profile and deletes the player after the PIN; it closes with the deleted player, else with none.
class PlayerProfileScreen : public PlayerResultScreen
{
    Q_OBJECT

public:
    explicit PlayerProfileScreen(Player player, PlayerViewServices services, QWidget* parent = nullptr);

    const Player& player() const { return m_player; }
    bool isLoading() const { return m_loading; }
    const QList<training::Session>& sessions() const { return m_sessions; }

    QCoro::Task<> exportPlayerFlow();
    QCoro::Task<> editPlayerFlow();
    QCoro::Task<> deletePlayerFlow();
    QCoro::Task<> openSessionReport(QString sessionId);

private:
    QCoro::Task<> loadPlayerSessions();
    void rebuild();
    QWidget* card(const QString& title, const QString& name, QVBoxLayout** rows);
    void addRow(QVBoxLayout* rows, const QString& label, const QString& value, const QString& name);
    QWidget* sessionsCard();
    void notifyError(const QString& text);

    Player m_player;
    PlayerViewServices m_services;
    QList<training::Session> m_sessions;
    bool m_loading = true;
    QLabel* m_title = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace tarvex::players
