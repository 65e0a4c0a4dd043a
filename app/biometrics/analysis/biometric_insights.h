#pragma once

#include "biometrics/analysis/heart_series.h"
#include "training/series.h"
#include "training/shot.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::biometrics
{

// In the order the lists are sorted by.
enum class BiometricInsightKind { positive, suggestion, warning, neutral };

struct BiometricInsight {
    QString icon;
    QString title;
    QString text;
    BiometricInsightKind kind = BiometricInsightKind::neutral;
    double confidence = 0.0;
};

// One stored focus row as the analyses use it.
struct FocusSample {
    qint64 timeMs = 0;
    double focus = 0.0;
    bool blink = false;
    double alpha = 0.0;
};

using FocusAtShot = std::function<std::optional<double>(const training::Shot& shot)>;
using SamplesBySeries = QHash<QString, QList<FocusSample>>;

// The cards above 0.5 confidence, by kind and then build order.
QList<BiometricInsight> buildHeartRateInsights(const QList<HeartRatePoint>& points, const HeartRateSummary& summary);
QList<BiometricInsight> buildFocusInsights(
    const QList<training::Series>& series, const FocusAtShot& focusAtShot, const SamplesBySeries& samples);

} // namespace tarvex::biometrics
