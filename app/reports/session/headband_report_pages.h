#pragma once

#include "analysis/biometric_trend.h"
#include "platform/json.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_elements.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::reports::session
{

// One shot with headband focus.
struct FocusScorePoint {
    double focus = 0.0;
    double decimalScore = 0.0;
    bool innerTen = false;
};

struct FocusCorrelation {
    double r = 0.0;
    double slope = 0.0;
    double intercept = 0.0;
    QString label {};
};

// The focus-versus-score analysis of the focus points: the correlation and its chart picture.
struct FocusScoreAnalysis {
    FocusCorrelation correlation {};
    QByteArray chart {};
};

// Where the focus-versus-score chart comes from; an empty one, or one that gives none, leaves the
// focus page out.
using FocusScoreSource
    = std::function<std::optional<FocusScoreAnalysis>(const QList<FocusScorePoint>& points)>;

struct FocusPageInputs {
    QList<FocusScorePoint> points {};
    FocusScoreAnalysis analysis {};
    std::optional<Json> summary {};
};

// The average focus of the banner and the focus page: the summary's "avg_focus", else the mean of
// the points, rounded half away from zero.
int averageFocusPercent(const FocusPageInputs& inputs);
// round(100 e^(-s / 15)) with s the spread of the focus values.
int focusStability(const QList<FocusScorePoint>& points);

// The light "Velorin" strip of the first page.
pdf::PdfElementPtr velorinFocusBanner(const FocusPageInputs& inputs);

struct BiometricSectionInputs {
    QList<analysis::BiometricTrendPoint> sessions {};
    // (title, picture) in the charts' order.
    QList<QPair<QString, QByteArray>> trendCharts {};
    QStringList verdicts {};
    QString subtitle {};
    std::optional<QString> coachLine {};
    QString footerText {};
};

// "Focus Trend", ... : each chart present when a row has its value, 900 × 350.
QList<QPair<QString, QByteArray>> biometricTrendCharts(const QList<analysis::BiometricTrendPoint>& rows);

void buildFocusAnalysisPage(pdf::PdfDocument& document, const FocusPageInputs& inputs, const QString& subtitle,
    const std::optional<QString>& coachLine, const QString& footerText);
// The flowing "Velorin Biometrics" section, the footer on each of its pages.
void buildBiometricsSection(pdf::PdfDocument& document, const BiometricSectionInputs& inputs);

} // namespace tarvex::reports::session
