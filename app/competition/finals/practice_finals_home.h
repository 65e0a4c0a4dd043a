#pragma once

#include "competition/competition_records.h"
#include "competition/finals/finals_live_payload.h"

#include <QCoroTask>

#include <memory>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::finals
{

// The practice finals home: one competition made on first use and filled with every local player,
// so the finalist picker lists them all. Its roster only grows.
class PracticeFinalsHome
{
public:
    PracticeFinalsHome(std::shared_ptr<competition::CompetitionRepository> competitions,
        std::shared_ptr<players::PlayerRepository> players);

    // The home (found or made) after the local players it lacks were added to it.
    QCoro::Task<competition::Competition> ensurePracticeFinalsHome();

private:
    std::shared_ptr<competition::CompetitionRepository> m_competitions;
    std::shared_ptr<players::PlayerRepository> m_players;
};

// The competition the home is made as, started at now.
competition::Competition newPracticeFinalsCompetition(const QDateTime& now);

} // namespace tarvex::finals
