#pragma once

#include "training/series.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace tarvex::match_report
{

// What the match CSV writes: the report's inputs, with the generation's choices already made.
struct MatchCsvInputs {
    QList<training::Series> series {};
    QDateTime sessionDate {};
    bool prepTimeIncluded = false;
    bool sightingTimeIncluded = false;
    std::chrono::milliseconds matchDuration { 0 };
    QString matchTypeLabel {};
    QString categoryText {};
    QString playerName {};
    int requiredShots = 0;
    std::chrono::milliseconds prepTime { std::chrono::minutes(15) };
    std::chrono::milliseconds sightingTime { std::chrono::minutes(15) };
};

// "75:05": whole minutes unpadded, the seconds in two digits.
QString formatMinutesSeconds(std::chrono::microseconds duration);
// "2025-03-05 14:02:11" in local time.
QString formatReportTimestamp(const QDateTime& time);

// The whole file text after the byte-order mark; LF line ends, nothing quoted, text cells guarded
// against formulas.
QString matchCsvContent(const MatchCsvInputs& inputs);
// "<player>-<category>-<label>-<dmyyyy>.csv" with spaces as "_", each part made safe as a file name;
// an empty category and its "-" are left out.
// The same name without its extension: "<player>-<category>-<label>-<dmyyyy>".
QString reportFileStem(const QString& playerName, const QString& categoryCode, const QString& matchTypeLabel,
    const QDateTime& sessionDate);
QString matchCsvFileName(const QString& playerName, const QString& categoryCode,
    const QString& matchTypeLabel, const QDateTime& sessionDate);

// The first generation's folder: HOME/Downloads/Tarvex when HOME/Downloads exists, else the
// documents folder's Tarvex_Exports, made when missing; the documents folder itself when that fails.
std::optional<QString> exportDirectory();

// Writes the byte-order mark and the text; the first generation into exportDirectory() (replacing a
// file of that name), the second into Downloads under a free name. Answers the path; throws
// std::runtime_error with the reason when the file cannot be written.
QString saveMatchCsvFile(const QString& text, const QString& fileName, bool secondGeneration);

} // namespace tarvex::match_report
