#pragma once

#include "analysis/biometric_trend.h"
#include "analysis/coaching/coaching_input.h"
#include "analysis/session_analysis.h"
#include "platform/json.h"
#include "training/event_type.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::analysis
{

// What the analysis report of the listed sessions is built from.
struct AnalysisPdfInputs {
    QString playerName {};
    std::optional<QString> photoPath {};
    std::optional<QString> club {};
    std::optional<QString> coachName {};
    QString eventCode {};
    training::EventType eventType = training::EventType::airPistol10m;
    bool useDecimal = true;
    QList<SessionAnalysis> analyses {};
    AnalysisSummary summary {};
    ClockDistribution clock {};
    RingDistribution rings {};
    SeriesPositionStats positions {};
    SeriesExtremes extremes {};
    // PNG pictures: the clock distribution (400 × 400) and the group-size trend (800 × 300).
    std::optional<QByteArray> clockImage {};
    std::optional<QByteArray> groupSizeTrendImage {};
    std::optional<Json> biometricSummary {};
    // One row per headband recording of the listed sessions, and the verdict texts of the analysis.
    QList<BiometricTrendPoint> biometricRows {};
    QStringList biometricVerdicts {};
    // The coach's cross-session summary (the player analysis screen's report only).
    std::optional<InstantAnalysis> coach {};
};

// What the comparison of the chosen sessions is built from.
struct ComparisonPdfInputs {
    QString playerName {};
    std::optional<QString> photoPath {};
    std::optional<QString> club {};
    std::optional<QString> coachName {};
    QString eventLabel {};
    training::EventType eventType = training::EventType::airPistol10m;
    bool useDecimal = true;
    // Newest first.
    QList<SessionAnalysis> sessions {};
};

// The builders of the analysis and comparison documents. The reports module implements them and
// registers the implementation; until then the exports say that the document is not available.
class AnalysisDocuments
{
public:
    virtual ~AnalysisDocuments() = default;
    // The PDF bytes; raises when the document cannot be built.
    virtual QByteArray buildAnalysisPdf(const AnalysisPdfInputs& inputs) = 0;
    virtual QByteArray buildComparisonPdf(const ComparisonPdfInputs& inputs) = 0;
};

// "<Name>-<kind>-<ddMMyyyy>.pdf", the name keeping only ASCII letters, digits and the underscore.
QString analysisPdfFileName(const QString& playerName, const QString& kind, const QDate& today = QDate::currentDate());

} // namespace tarvex::analysis
