#pragma once

#include "analysis/coaching/coaching_input.h"
#include "players/player.h"
#include "training/series.h"

#include <QCoroTask>

#include <optional>

namespace tarvex::analysis
{

class BaselineRepository;

// The registered coach: makes sure the baselines are loaded and tells whether it is ready.
class MentorixService
{
public:
    explicit MentorixService(BaselineRepository& baselines);

    // Loads the baselines when they are not yet; may be called any number of times.
    QCoro::Task<> initMentorixService();
    bool isReady() const;
    BaselineRepository& baselines() const { return m_baselines; }

    // The instant analysis of a finished session against the baselines and the player's history.
    InstantAnalysis buildInstantAnalysis(const players::Player& player, const QList<training::Shot>& shots,
        const QList<training::Series>& series, const std::optional<QList<TrendPoint>>& trendPoints, double bestScore,
        double averageScore, double decimalTotal, double integerTotal) const;

private:
    BaselineRepository& m_baselines;
};

} // namespace tarvex::analysis
