#pragma once

#include "range/controller/lane_state.h"
#include "shell/range_type.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::range
{

class LaneManager;

// The range officer's answer to "Generate post-session PDFs?".
enum class PostSessionPdfChoice { both, perShooterOnly, leaderboardOnly, later };

// "1 shooter", "3 shooters".
QString shooterCountText(int count);

// Makes the chosen documents of a finished practice and shares them: the scoresheets, then the
// leaderboard. A failing step does not stop the next; its text goes to failed ("Scoresheets PDF
// failed: …", "Leaderboard PDF failed: …").
void makePostSessionPdfs(PostSessionPdfChoice choice, const QList<LaneState>& lanes, const QDateTime& moment,
    const QString& title, shell::SystemActions& actions, const std::function<void(const QString&)>& failed);

// The lanes of the session summary: every configured lane, best decimal total first.
QList<LaneState> summaryResultLanes(const LaneManager& lanes);
// "10m Range", "25m Range", "50m Range"; "10m" without a range type.
QString summaryRangeLabel(std::optional<shell::RangeType> range);

// Writes the CSV into the temporary folder as "<stem>_Squad_<yyyyMMdd_HHmmss>.csv", replacing a
// file of that name, and answers its path. Throws std::runtime_error when it cannot be written.
QString writeSquadCsvFile(const QString& csv, const QString& title, const QDateTime& now);
// Builds, writes and shares the session CSV with the text "<title> — Squad CSV". Throws
// std::runtime_error on any failure.
void exportSquadCsv(
    const QList<LaneState>& lanes, const QString& title, const QDateTime& now, shell::SystemActions& actions);

} // namespace tarvex::range
