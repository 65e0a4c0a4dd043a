#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace tarvex::range
{

class LaneBiometricsHub;
struct LaneBiometricSample;

// A lane's live entry counts for 6 s after receipt (strictly more is stale).
constexpr qint64 kLiveEntryStaleMs = 6000;

bool isLiveEntryStale(const LaneBiometricSample& entry, const QDateTime& now);
// The lane's live status for the TVs ("focus", "bpm" when trusted, "ok", "blinks"); none without a
// fresh entry or while the band is disconnected.
std::optional<Json> laneBiometricStatus(const LaneBiometricsHub& hub, int lane, const QDateTime& now = QDateTime::currentDateTime());
// The display values of the lane's newest shot window ("shot", "focusCurve", ...); none without a
// window that has a focus curve.
std::optional<Json> parseLaneShotWindow(const LaneBiometricsHub& hub, int lane);
// At most 48 values, the first and last kept.
QList<double> resampleTo48(const QList<double>& values);

} // namespace tarvex::range
