#pragma once

#include "competition/finals/finals_engine_state.h"

#include <QList>
#include <QString>

#include <utility>

namespace tarvex::finals
{

// What the window confirmation dialog shows: one row per finalist still in.
struct ConfirmReview {
    struct Row {
        int lane = 0;
        QString name;
        // (DNF flag, value) per shot.
        QList<std::pair<bool, double>> shots;
        bool operator==(const Row&) const = default;
    };
    QString label;
    QList<Row> rows;
    bool operator==(const ConfirmReview&) const = default;
};

// The range officer's confirmation of a closed window in RO-assist mode: when a step closes on
// it, and what the review shows.
class FinalsConfirmGate
{
public:
    // True when the step that left the window of lanesBefore closed stops for a confirmation.
    static bool closes(
        const FinalsEngineState& state, const QList<int>& lanesBefore, bool awaitingExpiryDecision);
    // The review of the window; no rows without a state.
    static ConfirmReview review(const FinalsEngineState* state, const QString& label);
};

} // namespace tarvex::finals
