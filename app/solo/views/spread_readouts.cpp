#include "solo/views/spread_readouts.h"

#include "training/enclosing_circle.h"
#include "training/shot_group_stats.h"

namespace tarvex::solo
{

using training::EventType;
using training::Shot;

QList<Shot> spreadShots(const QList<Shot>& challengeShots, const QList<training::Series>& series)
{
    if (!challengeShots.isEmpty()) {
        return challengeShots;
    }
    QList<Shot> all;
    for (const training::Series& one : series) {
        all.append(one.shots);
    }
    return all;
}

double currentGroupSize(const QList<Shot>& shots)
{
    // The run's own spread, the one that ends it: from the second shot on, misses included. A readout
    // that waited for a fourth shot said 0.0 over a pair the run already measured at 10 mm, and a run
    // could end on its third shot under a readout of 0.0.
    return training::groupSizeMm(shots, false);
}

std::optional<QPointF> spreadCircleCentre(const QList<Shot>& challengeShots, const QList<Shot>& spread)
{
    const QList<Shot>* source
        = challengeShots.size() >= 4 ? &challengeShots : (spread.size() >= 4 ? &spread : nullptr);
    if (source == nullptr) {
        return std::nullopt;
    }
    const auto circle = training::minEnclosingCircle(*source);
    return QPointF(circle.centreX, circle.centreY);
}

double spreadThresholdFor(EventType event, TXTrainerStage stage)
{
    const bool rifle = event == EventType::airRifle10m;
    switch (stage) {
    case TXTrainerStage::beginner:
        return rifle ? 15.0 : 60.0;
    case TXTrainerStage::amateur:
        return rifle ? 10.0 : 45.0;
    case TXTrainerStage::pro:
        return rifle ? 3.5 : 30.0;
    case TXTrainerStage::champion:
        return rifle ? 2.2 : 20.0;
    }
    return rifle ? 15.0 : 60.0;
}

std::optional<double> displaySpreadThreshold(
    double sessionThreshold, std::optional<EventType> event, std::optional<TXTrainerStage> stage)
{
    if (sessionThreshold > 0.0) {
        return sessionThreshold;
    }
    if (event && stage) {
        return spreadThresholdFor(*event, *stage);
    }
    return std::nullopt;
}

} // namespace tarvex::solo
