/*
 * Chooses the words a range final speaks and displays, and passes lines and crowd sounds on to
 * their players. The LOAD, STOP and command lines follow from the clock's window, phase and shot
 * number; the commentary is built from the standings, with totals passing through one rounding
 * helper. Nothing is remembered between calls, so a caller that repeats a call with the same input
 * gets the same text.
 */
#include "modes/range_simulation/range_officer_script.h"

#include "audio/crowd_fx.h"
#include "competition/finals/announcer.h"
#include "modes/range_simulation/tx_finals_standings.h"
#include "platform/debug_log.h"

#include <algorithm>

namespace tarvex::simulation
{

QStringList loadLines(AcademyFinalsWindow nextWindow, int nextShotNumber)
{
    switch (nextWindow) {
    case AcademyFinalsWindow::series1:
        return { officer_lines::loadFirstSeries };
    case AcademyFinalsWindow::series2:
        return { officer_lines::loadNextSeries };
    case AcademyFinalsWindow::medal:
        // Shot 23 is the first medal shot, so it alone gets the extra line announcing the medal
        // shots; shot 24, for instance, gets just the gold LOAD line.
        if (nextShotNumber == 23) {
            return { officer_lines::medalShotsAhead, officer_lines::loadGold };
        }
        return { officer_lines::loadGold };
    default:
        break;
    }
    return { officer_lines::loadNextShot };
}

QString stopLine(AcademyFinalsWindow window, int shotNumber)
{
    if (window == AcademyFinalsWindow::sighting) {
        return officer_lines::sightingStop;
    }
    // These counts end a block of shots: 10 closes the second series, 22 is the last shot before
    // the medal shots, and 24 follows the second medal shot. After 11, say, the plain STOP is
    // given.
    if (shotNumber == 10 || shotNumber == 22 || shotNumber == 24) {
        return officer_lines::stopUnload;
    }
    return officer_lines::stop;
}

QString rangeCommandLine(const RangeCommandInput& input)
{
    const AcademyFinalsClockState& state = input.state;
    // The order of these tests is the priority: a pause hides a pending tie, a tie hides a held
    // line, and all three hide whatever the clock's window would say.
    if (input.paused) {
        return officer_lines::paused;
    }
    if (input.tiePending) {
        return officer_lines::tie;
    }
    if (state.held) {
        return officer_lines::timeExpired;
    }
    if (state.window == AcademyFinalsWindow::sighting && state.armed) {
        return officer_lines::familiarisationWait;
    }
    // Outside the load gap and with nothing armed, the line describes shooting or a break. A load
    // gap or an armed window skips this block and gets a LOAD line from the tests further down.
    if (state.commandPhase != TxFinalsCommandPhase::loadGap && !state.armed) {
        if (state.window == AcademyFinalsWindow::sighting) {
            return officer_lines::sightingInProgress;
        }
        const QString count
            = QString::number(input.fired) + QStringLiteral(" of ") + QString::number(input.expected);
        if (state.windowOpen) {
            switch (state.window) {
            case AcademyFinalsWindow::series1:
                return QStringLiteral("Series 1 — shooting · ") + count + QStringLiteral(" shots fired");
            case AcademyFinalsWindow::series2:
                return QStringLiteral("Series 2 — shooting · ") + count + QStringLiteral(" shots fired");
            case AcademyFinalsWindow::single:
            case AcademyFinalsWindow::medal:
                return QStringLiteral("Shot %1 — shooting · ").arg(state.shotNumber) + count
                    + QStringLiteral(" fired");
            // An open window of another kind has no shooting line and falls through to the
            // completion and break texts.
            default:
                break;
            }
        }
        if (state.window == AcademyFinalsWindow::done) {
            return officer_lines::finalComplete;
        }
        if (state.shotNumber < 1) {
            return QStringLiteral("BREAK");
        }
        return QStringLiteral("BREAK — through shot %1").arg(state.shotNumber);
    }
    // Here the shot number counts shots already fired, unlike the next shot number in loadLines: 0
    // leads to the first series, 5 to the second, 22 and above to the gold shots, and a count such
    // as 12 to the next single shot.
    if (state.shotNumber <= 0) {
        return officer_lines::loadFirstSeries;
    }
    if (state.shotNumber == 5) {
        return officer_lines::loadNextSeries;
    }
    if (state.shotNumber >= 22) {
        return officer_lines::loadGold;
    }
    return officer_lines::loadNextShot;
}

QString oneDecimal(double total)
{
    // The total is first turned into whole tenths by the standings' own rule, then divided, so
    // formatting cannot round differently from the ranking. For example, 1045 tenths print as
    // "104.5".
    return QString::number(static_cast<double>(TxFinalsStandings::tenths(total)) / 10.0, 'f', 1);
}

QString eliminationCommentary(int shotNumber, const QString& name, int finalRank, double total)
{
    // Passing all the texts to one arg call fills the places in a single pass, so a "%1" inside a
    // name is not replaced.
    return QStringLiteral("After %1 shots — eliminated in %2 place: %3, %4.")
        .arg(QString::number(shotNumber), ordinalSuffix(finalRank), name, oneDecimal(total));
}

QString leaderCommentary(const QList<TxFinalsStanding>& standings, int shotNumber)
{
    if (standings.isEmpty()) {
        return {};
    }
    QList<TxFinalsStanding> ordered = standings;
    // The caller's list is left alone; the copy is sorted so that equal ranks keep their incoming
    // order, which decides who is named as leader.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const TxFinalsStanding& a, const TxFinalsStanding& b) { return a.rank < b.rank; });
    const TxFinalsStanding& leader = ordered.first();
    QString text = QStringLiteral("After %1 shots, %2 leads with %3.")
                       .arg(QString::number(shotNumber), leader.seat.name, oneDecimal(leader.total));
    if (ordered.size() >= 2) {
        text += QStringLiteral(" Second, %1, %2.")
                    .arg(ordered.at(1).seat.name, oneDecimal(ordered.at(1).total));
    }
    for (const TxFinalsStanding& standing : ordered) {
        // The first two are named above whoever they are. Beyond them only real seats still in the
        // final are added, so a real seat ranked 5 is mentioned while a simulated one, or one
        // already given a final rank, is not.
        if (standing.seat.isReal() && !standing.finalRank && standing.rank >= 3) {
            text += QStringLiteral(" %1 — currently %2 with %3.")
                        .arg(standing.seat.name, ordinalSuffix(standing.rank), oneDecimal(standing.total));
        }
    }
    return text;
}

QString medalSummary(const QList<TxFinalsStanding>& standings)
{
    const auto byFinalRank = [&standings](int rank) -> const TxFinalsStanding* {
        for (const TxFinalsStanding& standing : standings) {
            if (standing.finalRank == rank) {
                return &standing;
            }
        }
        return nullptr;
    };
    const TxFinalsStanding* gold = byFinalRank(1);
    // Final ranks for silver or bronze may already be set, yet without a rank 1 the whole summary
    // stays empty.
    if (!gold) {
        return {};
    }
    QString text = QStringLiteral("Gold — %1, %2.").arg(gold->seat.name, oneDecimal(gold->total));
    if (const TxFinalsStanding* silver = byFinalRank(2)) {
        text += QStringLiteral(" Silver — %1.").arg(silver->seat.name);
    }
    if (const TxFinalsStanding* bronze = byFinalRank(3)) {
        text += QStringLiteral(" Bronze — %1.").arg(bronze->seat.name);
    }
    return text;
}

void announceLine(finals::Announcer* announcer, const QString& text)
{
    if (!announcer || text.isEmpty()) {
        return;
    }
    // An exception of whatever type ends here with a log entry, so a failing announcer costs the
    // line and not the caller's flow.
    try {
        announcer->announce(text);
    } catch (...) {
        debugLog("TxFinals", QStringLiteral("announcer failed; line dropped"));
    }
}

void playCrowdFx(audio::CrowdFx* crowd, const QString& name)
{
    if (!crowd) {
        return;
    }
    // The stored level has to be restored before it is read on the next line, or the volume would
    // be worked out from a level not yet loaded.
    crowd->restoreLevel();
    const double volume = audio::volumeOf(crowd->level());
    if (volume <= 0.0) {
        return;
    }
    crowd->play(name, volume);
}

} // namespace tarvex::simulation
