#pragma once

#include <QString>

#include <optional>

namespace tarvex::solo
{

// The texts of the floating shot information panel.

// A shot's y as the readouts show it: up positive, as the target reports it (the record
// keeps the screen's downward sign).
double shownY(double storedY);
// "x=0, y=-13": whole millimetres of the shown values; a small negative value keeps its sign ("x=-0").
QString shotPositionText(double x, double y);
// "(10.4*)": the decimal score under the integer one, "*" for an inner ten.
QString shotDecimalDetailText(double decimalScore, bool innerTen);
// "Shot 3/60"
QString shotCountBadgeText(int fired, int total);
// "12.3 / 15mm"; without a limit "0.0 /  - mm".
QString spreadReadoutText(double groupSizeMm, std::optional<double> limitMm);
// The group is wider than the limit; no limit counts as infinite.
bool spreadExceedsLimit(double groupSizeMm, std::optional<double> limitMm);
// "3o" beside the arrow on a regular window, "3o'clock" on a compact one.
QString shotClockText(double x, double y, bool compact);
// "4.2s", the time a 25 m target reported for the shot.
QString shotTimeText(double seconds);
// "Min ≥10.0" / "Min ≥8"
QString minScoreCaption(const QString& minimumText);

} // namespace tarvex::solo
