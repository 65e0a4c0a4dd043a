#pragma once

#include "pdf/pdf_document.h"
#include "pdf/pdf_elements.h"
#include "training/series.h"
#include "training/shot.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// The single-page performance report of one session, in both generations.
namespace tarvex::reports::session
{

inline constexpr double kPerformanceMarginFirst = 20.0;
inline constexpr double kPerformanceMarginSecond = 30.0;

// "<decimal total>" with decimal scoring, else "<integer total> (<decimal total>)".
QString seriesTotalText(const training::Series& series, bool useDecimal);

struct PerformancePageData {
    QString playerName {};
    QString modeLabel {};
    QDateTime sessionDate {};
    bool useDecimal = true;
    double integerTotal = 0.0;
    double decimalTotal = 0.0;
    int expectedShots = 60;
    QList<training::Series> series {};
    QList<training::Shot> shots {};
    int innerTens = 0;
    double average = 0.0;
    std::optional<QByteArray> logo {};
    // 180 px of every shot and 60 px per series (none when a picture failed).
    std::optional<QByteArray> allShotsPicture {};
    QList<std::optional<QByteArray>> seriesPictures {};
};

// Generation 1: the header, the all-shots block with the three boxes, the series cards, the footer.
void addPerformancePage(pdf::PdfDocument& document, const PerformancePageData& data);

struct SessionSummaryData {
    QString playerName {};
    QString coachName {};
    QString eventTitle {};
    QString club {};
    QString modeLabel {};
    QDateTime sessionDate {};
    bool useDecimal = true;
    double integerTotal = 0.0;
    double decimalTotal = 0.0;
    int expectedShots = 60;
    // Only the series that hold a shot.
    QList<training::Series> series {};
    QList<training::Shot> shots {};
    int innerTens = 0;
    int tens = 0;
    double average = 0.0;
    QString durationText {};
    QPointF mpi {};
    double groupSize = 0.0;
    double meanRadius = 0.0;
    bool hasHeadbandData = false;
    std::optional<QByteArray> logo {};
    std::optional<QByteArray> allShotsPicture {};
    QList<std::optional<QByteArray>> seriesPictures {};
    double bestTotal = 0.0;
    double lowestTotal = 0.0;
};

// Generation 2: "Session Summary".
void addSessionSummaryPage(pdf::PdfDocument& document, const SessionSummaryData& data);

// The picture side of the series table's target cells for the number of series.
double seriesTablePictureSide(int seriesCount);
// Shot columns of the series table: the longest series, at least 5.
int seriesTableShotColumns(const QList<training::Series>& series);

} // namespace tarvex::reports::session
