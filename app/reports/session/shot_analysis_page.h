#pragma once

#include "pdf/pdf_document.h"
#include "training/shot.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The one-page shot analysis report: a match summary and the score and clock position ring charts
// with their legends.
namespace tarvex::reports::session
{

inline constexpr double kShotAnalysisMargin = 20.0;

struct ShotAnalysisPageData {
    QString playerName {};
    QString modeLabel {};
    QDateTime sessionDate {};
    bool useDecimal = true;
    double integerTotal = 0.0;
    double decimalTotal = 0.0;
    // The session's average by its own scoring, as every other page and the report screen give it.
    double average = 0.0;
    QList<training::Shot> shots {};
    // Scores 0 to 10 and hours 1 to 12, every key present.
    QMap<int, int> scoreCounts {};
    QMap<int, int> clockCounts {};
    std::optional<QByteArray> logo {};
};

QColor scoreColour(int score);
QColor clockColour(int hour);

// The rings of a chart, drawn in order: key, diameter and offset from the chart's top-left corner.
struct RingEntry {
    int key = 0;
    double diameter = 0.0;
    double offset = 0.0;
};
QList<RingEntry> scoreRings(const QMap<int, int>& scoreCounts);
QList<RingEntry> clockRings(const QMap<int, int>& clockCounts);

// "Score 10: 4 (40.0%)" / "3:00: 2 (20.0%)" of legend row r; none when the row is left out.
std::optional<QString> scoreLegendText(const QMap<int, int>& scoreCounts, int row, int shotCount);
std::optional<QString> clockLegendText(const QMap<int, int>& clockCounts, int row, int shotCount);

void addShotAnalysisPage(pdf::PdfDocument& document, const ShotAnalysisPageData& data);

} // namespace tarvex::reports::session
