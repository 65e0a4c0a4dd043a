#pragma once

#include "solo/views/tx_trainer_stage.h"
#include "training/event_type.h"

#include <QString>

namespace tarvex::solo
{

// The lowest score a VE Divodavodo shot may have at a stage of an event.
double minScoreFor(training::EventType event, TXTrainerStage stage);

// The minimum as the readouts write it: one decimal for 10 m air rifle, the
// whole part for every other event ("10.0", "8").
QString minScoreText(training::EventType event, double minimum);

} // namespace tarvex::solo
