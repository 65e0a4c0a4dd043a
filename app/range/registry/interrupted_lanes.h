#pragma once

#include "competition/finals/finals_engine_state.h"
#include "competition/finals/finals_records.h"
#include "training/shot.h"

#include <QList>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::finals
{
class FinalsRepository;
}

namespace tarvex::range
{

class StoredLanePreview;

// A finalist's counting shots as its lane holds them, with the target's number of each where the final
// stored one.
struct FinalLaneShots {
    QList<training::Shot> shots;
    QList<std::optional<int>> targetNumbers;
};
FinalLaneShots finalLaneShots(
    const QList<finals::FinalsLaneShot>& shots, const QList<finals::FinalsShot>& rows);

// The final the finals list offers to resume, as its lanes stood when the controller stopped; none
// when no final was interrupted past its set-up.
QCoro::Task<std::shared_ptr<StoredLanePreview>> previewInterruptedFinal(
    finals::FinalsRepository& finals, competition::CompetitionRepository* competitions);

// At the controller's start: the lanes of the relay and of the final it was running when it stopped
// are shown on their tablets as they were stored, until the range officer resumes them.
QCoro::Task<> showInterruptedLanes(shell::ServiceLocator& locator);

} // namespace tarvex::range
