#pragma once

#include "players/player.h"
#include "players/player_merge.h"
#include "players/player_repository.h"
#include "players/ui/player_result_screen.h"
#include "storage/database_helper.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::players
{

// The events the merge adds to the kept player: the merged player's rows for events the kept player
// lacks, led by the merged player's primary event when no row carries it.
QList<PlayerEvent> mergeNewEvents(
    const Player& kept, const Player& merged, const QDateTime& now = QDateTime::currentDateTime());
// The "What will happen" lines, in order.
QStringList mergeImpactLines(const Player& kept, const Player& merged);

// "Merge Profiles": choose another player, prove its PIN, review and confirm; the merged player's
// data then belongs to the kept player (the one the screen was opened for). Hands back the kept
// player as read after the merge, none when left earlier.
class MergeProfilesScreen : public PlayerResultScreen
{
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<storage::DatabaseHelper> helper {};
        std::shared_ptr<PlayerRepository> players {};
        // Runs last inside the merge transaction.
        std::function<void(storage::Database&)> beforeMergeCommit {};
    };
    // The registry's database and player repository.
    static Services registeredServices(shell::ServiceLocator& locator);

    MergeProfilesScreen(Player kept, Services services, QWidget* parent = nullptr);

    MergeStep step() const { return m_step; }
    bool isLoading() const { return m_loading; }
    const QList<Player>& candidates() const { return m_candidates; }
    const std::optional<Player>& chosen() const { return m_chosen; }
    const QString& pinError() const { return m_pinError; }
    const std::optional<Player>& mergeResult() const { return m_result; }

    // The user's steps, as the screen's buttons run them.
    QCoro::Task<> choose(int candidateIndex);
    void backToSelection();
    QCoro::Task<> verify();
    QCoro::Task<> confirm();
    void done();

private:
    QCoro::Task<> loadCandidates();
    void render();
    QWidget* selectPage();
    QWidget* pinPage();
    QWidget* previewPage();
    QWidget* mergingPage();
    QWidget* donePage();
    void notify(const QString& text);

    Player m_kept;
    Services m_services;
    MergeStep m_step = MergeStep::selectPlayer;
    bool m_loading = true;
    QList<Player> m_candidates;
    std::optional<Player> m_chosen;
    QString m_pinError;
    bool m_hidePin = true;
    std::optional<Player> m_result;
    std::shared_ptr<ProfileMergeFlow> m_flow;
    QLineEdit* m_pin;
    QVBoxLayout* m_body;
    QWidget* m_page = nullptr;
};

} // namespace tarvex::players
