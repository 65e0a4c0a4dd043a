/*
 * Turns the lanes of a finished practice into shared files and supplies the texts and ranked lanes
 * for its summary. makePostSessionPdfs contains the errors of its two exports and reports them
 * through a callback, while exportSquadCsv lets them reach its caller.
 */
#include "range/lane_tools/practice_session_end.h"
#include "platform/exported_file.h"

#include "platform/paths.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/lane_tools/practice_lane_texts.h"
#include "range/lane_tools/practice_session_csv.h"
#include "range/lane_tools/practice_session_pdf.h"
#include "shell/system_actions.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace tarvex::range
{

QString shooterCountText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" shooter") : QStringLiteral(" shooters"));
}

// The documents are made one after the other before this returns. With the choice "later" neither
// condition holds and nothing is made.
void makePostSessionPdfs(PostSessionPdfChoice choice, const QList<LaneState>& lanes, const QDateTime& moment,
    const QString& title, shell::SystemActions& actions, const std::function<void(const QString&)>& failed)
{
    // Catches exceptions derived from std::exception, so the leaderboard is still tried after
    // failed scoresheets. With an empty callback the error is dropped silently.
    const auto step = [&](const QString& prefix, const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& error) {
            if (failed) {
                failed(prefix + QString::fromUtf8(error.what()));
            }
        }
    };
    if (choice == PostSessionPdfChoice::both || choice == PostSessionPdfChoice::perShooterOnly) {
        step(QStringLiteral("Scoresheets PDF failed: "),
            [&] { range::exportPracticeScoresheets(lanes, moment, title, actions); });
    }
    if (choice == PostSessionPdfChoice::both || choice == PostSessionPdfChoice::leaderboardOnly) {
        step(QStringLiteral("Leaderboard PDF failed: "),
            [&] { range::exportSquadLeaderboard(lanes, moment, title, actions); });
    }
}

// The CSV and the leaderboard number lanes by list position, so their ranks are right only for a
// list ordered like this one.
QList<LaneState> summaryResultLanes(const LaneManager& lanes)
{
    return range::rankedPracticeLanes(lanes.getConfiguredLanes());
}

QString summaryRangeLabel(std::optional<shell::RangeType> range)
{
    return range ? rangeLabel(*range) : QStringLiteral("10m");
}

QString writeSquadCsvFile(const QString& csv, const QString& title, const QDateTime& now)
{
    // The time goes down to the second, so two exports of one title within the same second share a
    // path and the later one replaces the earlier.
    const QString name = range::practiceFileStem(title) + QStringLiteral("_Squad_")
        + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".csv");
    const QString path = QDir(Paths::temporary()).filePath(name);
    writeExportedFile(path, csv.toUtf8());
    return path;
}

void exportSquadCsv(
    const QList<LaneState>& lanes, const QString& title, const QDateTime& now, shell::SystemActions& actions)
{
    // The same moment is used for the date inside the CSV and for the file name, which keeps the
    // two in agreement.
    const QString path = writeSquadCsvFile(range::practiceSessionCsv(lanes, now, title), title, now);
    // A refused share becomes an exception. The file has been written by then and is not removed
    // here.
    if (!actions.share(path, title + QStringLiteral(" \u2014 Squad CSV"))) {
        throw std::runtime_error(("could not share " + path).toStdString());
    }
}

} // namespace tarvex::range
