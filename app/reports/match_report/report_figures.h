#pragma once

#include "players/player.h"
#include "training/discipline_enums.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <chrono>
#include <optional>

// The figures and texts of the match report that its pages, its CSV and its shares have in common.
namespace tarvex::match_report
{

// "7m 05s" below an hour, "1h 02m 05s" from one; whole units by truncation.
QString formatReportDuration(std::chrono::milliseconds duration);
// "09:05".
QString formatReportTime(const QDateTime& time);
// "05/03/2025"; the first generation's "5/3/2025" with leadingZeros false.
QString formatReportDate(const QDateTime& time, bool leadingZeros = true);

int reportShotCount(const QList<training::Series>& series);
bool hasFocusData(const QList<training::Series>& series);

// The report's event: the given one, else the player's primary one, else by the target type.
training::EventType effectiveEventType(std::optional<training::EventType> event,
    const std::optional<players::Player>& player, training::TargetType targetType);
// Twice the outer scoring radius, "45.5mm", "500mm".
QString targetSizeText(training::EventType event);
// The player's category label, else (second generation) the event's short code without spaces.
QString playerCategoryCode(const std::optional<players::Player>& player, training::EventType effective);

// The mean of the whole-second gaps between consecutive shots (integer division); none below 2 shots.
std::optional<std::chrono::seconds> seriesAverageInterval(const QList<training::Shot>& shots);
std::array<int, 2> positionSeriesIndexes(training::RiflePosition position);

// A session's score per shot by its own scoring (the decimal total or the whole-ring one over its
// shots), as every screen and document gives it; 0 without a shot.
double averageScore(
    const QList<training::Series>& series, bool decimalScoring, double totalScore, double decimalTotal);
// averageScore with one decimal.
QString averageScoreText(
    const QList<training::Series>& series, bool decimalScoring, double totalScore, double decimalTotal);
// oneDecimalAlways: the first generation's texts, always the decimal totals and "0.0" when empty.
QString bestSeriesText(
    const QList<training::Series>& series, bool decimalScoring, bool oneDecimalAlways = false);
QString lowestSeriesText(
    const QList<training::Series>& series, bool decimalScoring, bool oneDecimalAlways = false);

// Two series a page on a landscape window or one whose shorter side is 600 or more, else one.
int reportSeriesPerPage(QSize window);
// The second generation's page count: the series pages and three more.
int reportPageCountFor(int seriesCount, QSize window);

// The number of table rows of series number n (from 1).
int expectedShotsInSeries(training::MatchMode mode, std::optional<training::EventType> event, int n);
// "10.4*", "9 (9.6)"; the first generation writes "10* (10.4)".
QString shotScoreText(const training::Shot& shot, bool decimalScoring, bool firstGeneration = false);

// How the gap before shot i of a series compares with the series' average interval.
enum class ShotRhythm { none, fast, even, slow };
ShotRhythm shotRhythm(const QList<training::Shot>& shots, int i);

// The mean distance of the hits from their mean point of impact, as every screen and document gives
// it (training::ShotGroupStats); 0 without a hit.
double reportMeanRadius(const QList<training::Shot>& shots);

// count / total × 100 with one decimal and "%"; "0.0%" without shots.
QString shareText(int count, int total);

// Real numbers as the CSV writes them: shortest round-trip digits in fixed form, ".0" added when
// there is no point.
QString plainNumber(double value);

} // namespace tarvex::match_report
