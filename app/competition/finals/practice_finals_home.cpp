/*
 * Finds or creates the single competition that hosts practice finals, then adds to its roster the
 * recent local players whose names it lacks. Both steps run on each call, so a repeated call adds
 * only players who are new since the last one. Names are matched through a folded key, while a new
 * roster entry is made from the name as the player record spells it.
 */
#include "competition/finals/practice_finals_home.h"

#include "competition/competition_repository.h"
#include "players/player_repository.h"

#include <QSet>

namespace tarvex::finals
{

namespace
{

// "Anna " and "ANNA" give the same key, and a name of blanks gives an empty one, which the sync
// skips.
QString practiceRosterKey(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

} // namespace

competition::Competition newPracticeFinalsCompetition(const QDateTime& now)
{
    competition::Competition home = competition::newCompetition(QStringLiteral("Practice Finals"), now);
    // Replaces whatever id newCompetition gave, because ensurePracticeFinalsHome looks the home up
    // by this id alone.
    home.id = QString::fromLatin1(kPracticeFinalsCompetitionId);
    home.notes = QStringLiteral("Auto-created standalone finals home (finals-parity Phase 5). The roster is "
                                "synced in automatically so the finalist picker shows every player.");
    home.createdAt = now;
    home.updatedAt = now;
    return home;
}

PracticeFinalsHome::PracticeFinalsHome(std::shared_ptr<competition::CompetitionRepository> competitions,
    std::shared_ptr<players::PlayerRepository> players)
    : m_competitions(std::move(competitions))
    , m_players(std::move(players))
{
}

QCoro::Task<competition::Competition> PracticeFinalsHome::ensurePracticeFinalsHome()
{
    // The repositories outlive this call even when the home object goes first.
    const auto competitions = m_competitions;
    const auto players = m_players;
    const QString id = QString::fromLatin1(kPracticeFinalsCompetitionId);
    std::optional<competition::Competition> found = co_await competitions->getCompetition(id);
    if (!found) {
        competition::Competition made = newPracticeFinalsCompetition(QDateTime::currentDateTime());
        co_await competitions->insertCompetition(made);
        found = made;
    }
    const QList<competition::CompPlayer> roster = co_await competitions->getCompPlayers(id);
    QSet<QString> names;
    for (const competition::CompPlayer& player : roster) {
        names.insert(practiceRosterKey(player.name));
    }
    const QList<players::Player> locals = co_await players->getRecentPlayers();
    for (const players::Player& local : locals) {
        const QString key = practiceRosterKey(local.name);
        if (key.isEmpty() || names.contains(key)) {
            continue;
        }
        // Recorded at once, so two local players with the same key add one roster entry, made from
        // the first.
        names.insert(key);
        competition::CompPlayer player = competition::newCompPlayer(id, local.name);
        player.isMale = local.isMale;
        co_await competitions->insertCompPlayer(player);
    }
    co_return *found;
}

} // namespace tarvex::finals
