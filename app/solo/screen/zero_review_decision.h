#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::solo
{

enum class ZeroReviewDecision { acceptZero, reshoot };

// "ACCEPT_ZERO" or "RESHOOT", as the review log stores it.
QString zeroReviewDecisionName(ZeroReviewDecision decision);

// What the zero-score review dialog shows.
struct ZeroReviewRequest {
    training::Shot shot {};
    training::EventType event = training::EventType::airPistol10m;
    int shotNumber = 1;
    bool isSighting = false;
    // Sensor timings and temperature of the target's message, when it sent them.
    std::optional<qint64> sensorN {};
    std::optional<qint64> sensorE {};
    std::optional<qint64> sensorS {};
    std::optional<qint64> sensorW {};
    std::optional<double> temperature {};
    // The player's paper settings.
    std::optional<QString> paperMode {};
    std::optional<int> paperTimeMs {};
    std::optional<int> stepTime {};
    std::optional<int> stepCount {};
};

// Asks the shooter; none (a dismissed dialog) counts as accepting the zero.
using ZeroReviewPrompt
    = std::function<QCoro::Task<std::optional<ZeroReviewDecision>>(ZeroReviewRequest request)>;

} // namespace tarvex::solo
