#pragma once

#include "competition/competition_publishing.h"
#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class QWidget;

namespace tarvex::range::contest
{

// "Competition fully synced to webapp ✓", or the failed writes' warning.
QString webSyncOutcomeText(int failedWrites);

// The detail screen's "Sync everything to web": the full sync and the results backfill, then
// how it went.
QCoro::Task<> syncCompetitionToWeb(QWidget* screen, CompetitionUiServices services, competition::Competition competition);
// The detail screen's "Delete from Firebase": asks, then removes the web copy.
QCoro::Task<> deleteCompetitionWebCopy(
    QWidget* screen, CompetitionUiServices services, competition::Competition competition);
// The competitions list's clean-up of web copies that no longer exist here.
QCoro::Task<> cleanupOrphanWebCompetitions(
    QWidget* screen, CompetitionUiServices services, QList<competition::Competition> localCompetitions);

// "Delete from Firebase?": true for "Delete from web".
QCoro::Task<bool> askDeleteFromFirebase(QWidget* context, QString competitionName, QString host);
// "Delete <m> orphan(s) from Firebase?": true for "Delete <m>".
QCoro::Task<bool> askDeleteOrphans(QWidget* context, QList<competition::WebCompetitionEntry> orphans, QString host);

// The Live Scoreboard card with the competition's live link; null when the deployment names no
// live-results site.
QWidget* liveScoreboardCard(
    QWidget* parent, const CompetitionUiServices& services, const competition::Competition& competition);

} // namespace tarvex::range::contest
