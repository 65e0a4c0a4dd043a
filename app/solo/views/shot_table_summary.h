#pragma once

#include "training/shot.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::solo
{

// The numbers and texts of the shot table beside the target.
struct ShotTableSummaryRow {
    QString label;
    QString value;
    bool operator==(const ShotTableSummaryRow&) const = default;
};

// Largest centre-to-centre distance between two of the shots; 0 for fewer than two.
double maxSpreadMm(const QList<training::Shot>& shots);
// Mean distance of the shots from their mean point; 0 without shots.
double meanRadiusMm(const QList<training::Shot>& shots);
// "-" for the first row, else the spread of shots 0..row with one decimal and "mm".
QString runningSpreadText(const QList<training::Shot>& shots, int row);
// The mean of the known focus levels, rounded; none when no shot has one.
std::optional<int> averageFocus(const QList<std::optional<double>>& focusLevels);

// The rows under the shots: the score form, or the spread form of DI Vedevu.
// focusLevels runs parallel to shots (shorter lists mean no level).
QList<ShotTableSummaryRow> shotTableSummary(const QList<training::Shot>& shots, bool spreadMode, bool compact,
    bool showFocus, const QList<std::optional<double>>& focusLevels = {});

} // namespace tarvex::solo
