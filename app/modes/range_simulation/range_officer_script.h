#pragma once

#include "modes/range_simulation/records/academy_finals_clock_state.h"
#include "modes/range_simulation/records/tx_finals_standing.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvex::audio
{
class CrowdFx;
}
namespace tarvex::finals
{
class Announcer;
}

namespace tarvex::simulation
{

// The range officer's spoken lines, in the order a final produces them.
namespace officer_lines
{
inline const QString introducing = QStringLiteral("Introducing the finalists.");
inline const QString sightingOpens = QStringLiteral("Familiarisation and sighting — five minutes.");
inline const QString medalShotsAhead = QStringLiteral("The following shots decide gold and silver.");
inline const QString loadGold = QStringLiteral("For the GOLD medal — LOAD.");
inline const QString loadFirstSeries = QStringLiteral("For the first competition series — LOAD.");
inline const QString loadNextSeries = QStringLiteral("For the next competition series — LOAD.");
inline const QString loadNextShot = QStringLiteral("For the next competition shot — LOAD.");
inline const QString start = QStringLiteral("START.");
inline const QString sightingStop = QStringLiteral("Sighting time — STOP.");
inline const QString stopUnload = QStringLiteral("STOP — UNLOAD.");
inline const QString stop = QStringLiteral("STOP.");
inline const QString timeExpired
    = QStringLiteral("Time expired — the line is held. Awaiting the Range Officer.");
inline const QString tie = QStringLiteral("We have a tie. One extra shot — LOAD.");
inline const QString paused = QStringLiteral("PAUSE — STOP. Do not fire. Await the Range Officer.");
inline const QString familiarisationWait = QStringLiteral("Familiarisation — press NEXT to start sighting.");
inline const QString sightingInProgress = QStringLiteral("Familiarisation and sighting in progress.");
inline const QString finalComplete = QStringLiteral("FINAL COMPLETE");
} // namespace officer_lines

// The crowd sounds of a final: after an elimination, after a real shoot-off, with the medals.
inline const QString kCrowdApplause = QStringLiteral("real_applause");
inline const QString kCrowdCheerShort = QStringLiteral("real_cheer_short");
inline const QString kCrowdCheerLong = QStringLiteral("real_cheer_long");

// The lines of the LOAD phase that leads to the given window.
QStringList loadLines(AcademyFinalsWindow nextWindow, int nextShotNumber);
// The STOP line of a window ending; shotNumber is the shots fired once it is over.
QString stopLine(AcademyFinalsWindow window, int shotNumber);

// What the command line reads; fired and expected are the window's shot count.
struct RangeCommandInput {
    AcademyFinalsClockState state;
    bool paused = false;
    bool tiePending = false;
    int fired = 0;
    int expected = 0;
};
// The first rule that applies.
QString rangeCommandLine(const RangeCommandInput& input);

// One decimal, on the same tenths the rules compare.
QString oneDecimal(double total);
QString eliminationCommentary(int shotNumber, const QString& name, int finalRank, double total);
QString leaderCommentary(const QList<TxFinalsStanding>& standings, int shotNumber);
// Empty without a gold medallist.
QString medalSummary(const QList<TxFinalsStanding>& standings);

// Hands the line to the announcer, which speaks only in its voice styles; its failures are ignored.
void announceLine(finals::Announcer* announcer, const QString& text);
// Plays a crowd sound at the stored level (read once, on the first play); off plays nothing.
void playCrowdFx(audio::CrowdFx* crowd, const QString& name);

} // namespace tarvex::simulation
