#pragma once

#include "solo/views/tx_trainer_stage.h"
#include "training/event_type.h"
#include "training/series.h"

#include <QList>
#include <QPointF>

#include <optional>

namespace tarvex::solo
{

// The DI Vedevu group readouts, in millimetres.

// The challenge's own shots; when it holds none, every match shot in series order.
QList<training::Shot> spreadShots(
    const QList<training::Shot>& challengeShots, const QList<training::Series>& series);
// The run's spread: the group size of the shots, misses included; 0 for fewer than two.
double currentGroupSize(const QList<training::Shot>& shots);
// The centre of the smallest circle around the challenge's shots (at least four),
// else around the spread shots (at least four), else none.
std::optional<QPointF> spreadCircleCentre(
    const QList<training::Shot>& challengeShots, const QList<training::Shot>& spreadShots);
// The stage limit when the session has none of its own.
double spreadThresholdFor(training::EventType event, TXTrainerStage stage);
// The session's own limit when above 0, else the stage's (when a stage is known), else none.
std::optional<double> displaySpreadThreshold(
    double sessionThreshold, std::optional<training::EventType> event, std::optional<TXTrainerStage> stage);

} // namespace tarvex::solo
