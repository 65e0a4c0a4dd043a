#pragma once

#include "biometrics/analysis/biometric_insights.h"
#include "biometrics/analysis/shot_bucket_analyses.h"
#include "biometrics/data/release_patterns.h"
#include "pdf/pdf_elements.h"
#include "reports/velorin/velorin_charts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::reports
{

struct ReportObservation {
    QString title;
    QString text;
};

// What the summary pages of the headband session report show; every analysis may be absent.
struct VelorinSummaryInputs {
    QString shooter = QStringLiteral("Shooter");
    QString club;
    QString eventName = QStringLiteral("Velorin Session");
    biometrics::ReleasePatterns patterns;
    biometrics::ScoringKind scoreDisplay;
    std::optional<biometrics::BlinkTimingAnalysis> blink;
    std::optional<biometrics::RecoveryAnalysis> recovery;
    std::optional<biometrics::FocusDeviationAnalysis> focus;
    std::optional<biometrics::HeartElevationAnalysis> elevation;
    std::optional<biometrics::HeartbeatTimingAnalysis> heartbeat;
    std::optional<biometrics::ShotMeasureTable> everyShot;
    QList<ReportObservation> observations;
};

// A single shot's score: the primary value, then the other one in parentheses ("10.0 (10.4)").
QString singleShotScoreText(const biometrics::ShotScores& scores, const biometrics::ScoringKind& kind);

// One bin table: the header row, one row per bin with shots (greyed bins in grey), the listed shots
// under their row, then the notes.
pdf::PdfElementPtr buildBinTable(const QString& averageHeader, const QStringList& notes,
    const QList<biometrics::MeasureBucket>& bins, const biometrics::ScoringKind& kind,
    const QString& firstHeader = {}, const std::optional<QString>& extraHeader = std::nullopt);
pdf::PdfElementPtr buildHeartbeatTable(
    const biometrics::HeartbeatTimingAnalysis& analysis, const biometrics::ScoringKind& kind);
pdf::PdfElementPtr buildEveryShotTable(const biometrics::ShotMeasureTable& rows, const biometrics::ScoringKind& kind);

// The blocks of the first page run, in order, each under its own condition.
QList<pdf::PdfElementPtr> buildBiometricReportBody(const VelorinSummaryInputs& inputs);
QList<pdf::PdfElementPtr> buildBiometricChartPages(const QList<ChartImage>& charts);
QList<pdf::PdfElementPtr> buildShotFramePages(const QList<QByteArray>& frames, int sessionShotCount);

// The whole document on A4: the summary run, then the charts and the stills when there are any.
QByteArray buildVelorinSessionPdf(const VelorinSummaryInputs& inputs, const QList<ChartImage>& charts,
    const QList<QByteArray>& stills, int sessionShotCount);

} // namespace tarvex::reports
