#pragma once

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/records/simulation_lineup.h"

#include <QCoroTask>
#include <QPointer>

namespace tarvex::range
{
class LaneManager;
}
namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::simulation
{

// Gives each real lane of a resumed run the shots its stored row holds, before the run goes on.
class AcademyResumeLoader
{
public:
    AcademyResumeLoader(SimulationLineup lineup, SimResumeContext resume, range::LaneManager& lanes,
        training::SessionRepository& sessions);

    // Lanes restored.
    QCoro::Task<int> hydrateLanes();

private:
    SimulationLineup m_lineup;
    SimResumeContext m_resume;
    QPointer<range::LaneManager> m_lanes;
    QPointer<training::SessionRepository> m_sessions;
};

} // namespace tarvex::simulation
