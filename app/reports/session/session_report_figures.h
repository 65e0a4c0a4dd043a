#pragma once

#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/session_shot_pattern.h"
#include "training/series.h"
#include "training/shot.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <optional>

// The figures and file names of the session documents: pure functions of the session's shots, each
// computed in one pass (the enclosing circle of the group size is the only figure that looks at
// more than one shot at a time).
namespace tarvex::reports::session
{

// "571 / 600", "571.3 / 654.0", "571 (58 shots)" for an open-ended course.
QString scoreOutOfText(bool decimal, int expectedShots, double score, int shotsFired);
// Width and height of the box around the scoring shots; 0 and 0 without one.
struct ShotSpread {
    double width = 0.0;
    double height = 0.0;
};
ShotSpread shotSpreadMm(const QList<training::Shot>& shots);
// "-" for zero, "45s", "1m 0s", "2m 5s".
QString formatIntervalText(std::chrono::milliseconds duration);
// "-" for none or 0, else formatIntervalText of the seconds.
QString formatSecondsText(std::optional<int> seconds);
// 0 to 100: how evenly the shots of one series follow their average interval.
double seriesRhythmConsistency(const QList<training::Shot>& shots);
// The mean distance of the scoring shots from their mean point of impact; 0 without one.
double meanRadiusMm(const QList<training::Shot>& shots);
// Hours 1 to 12, each present, counting every shot (a shot at the centre counts as 3).
QMap<int, int> clockPositionCounts(const QList<training::Shot>& shots);
// 100 below two values or with a mean of 0, else (1 - D / 2) x 100 within 0..100.
double timingConsistencyPercent(const QList<int>& seconds);

// "05.03.2025" and "09:05".
QString reportDateText(const QDateTime& moment);
QString reportTimeText(const QDateTime& moment);
// The day, month and year numbers run together without leading zeros: 532025.
QString dateDigits(const QDate& date);

// The names below take their blanks as "_" and are then made safe as file names.
// "<player>_<match type>_<dd MMM yyyy>.pdf".
QString sessionReportFileName(const QString& playerName, const QString& modeLabel, const QDateTime& date);
// "<player>-<match type>-<dmyyyy>-SinglePage.pdf".
QString performanceReportFileName(const QString& playerName, const QString& modeLabel, const QDateTime& date);
// "<player>-<match type>-<dd.MM.yyyy>-SinglePage.pdf".
QString singlePageDownloadName(const QString& playerName, const QString& modeLabel, const QDateTime& date);
// "<player>-<match type>-<dmyyyy>-Analysis.pdf".
QString shotAnalysisFileName(const QString& playerName, const QString& modeLabel, const QDateTime& date);
// "<player> - <match type> - <dd.MM.yyyy>": the print job of the single page.
QString performanceReportJobName(const QString& playerName, const QString& modeLabel, const QDateTime& date);

// Non-break intervals against the baseline's quartiles.
struct PaceBreakdown {
    int quickShots = 0;
    int normalShots = 0;
    int slowShots = 0;
};
PaceBreakdown paceBreakdown(const QList<int>& seconds, const analysis::ShotIntervalReference& reference);

// The whole seconds of the pattern's intervals that are breaks, and of those that are not.
QList<int> breakLengths(const analysis::SessionShotPattern& pattern);
QList<int> breakFreeSeconds(const analysis::SessionShotPattern& pattern);

// (second - first) / first x 100, 0 for a first half of 0.
double enduranceChangePercent(double firstTotal, double secondTotal);
// "Improved by ...", "Dropped ..." or "Consistent performance throughout".
QString enduranceVerdict(double firstTotal, double secondTotal);

// A value with one decimal ("NaN" for a value that is not a number).
QString oneDecimal(double value);
// Rounded half away from zero, as text.
QString wholeNumber(double value);

// The score (0 to 10) and clock (1 to 12) counts of the shot analysis page: shots with a negative
// score count in neither.
struct ShotAnalysisCounts {
    QMap<int, int> scores;
    QMap<int, int> clock;
};
ShotAnalysisCounts shotAnalysisCounts(const QList<training::Shot>& shots);

} // namespace tarvex::reports::session
