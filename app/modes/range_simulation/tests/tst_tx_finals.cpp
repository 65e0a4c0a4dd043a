/*
 * Takes a final through its parts: standings and eliminations, the step clock, the replay of ghost
 * shots, the Range Officer's lines, the seating of lanes and the stored rows. Clock and replay run
 * on a ManualSimTickSource, so time moves when a test advances it and no test waits in real time.
 * The standings tests seat finalists, give them totals and then ask for a round, in that order.
 * Clock tests read the order of callbacks from a ClockLog, and the storage tests read their rows
 * back from a database fixture.
 */
#include "audio/crowd_fx.h"
#include "modes/range_simulation/academy_finals_lane_bridge.h"
#include "modes/range_simulation/academy_phase.h"
#include "modes/range_simulation/catalog_filter.h"
#include "modes/range_simulation/finals_clock.h"
#include "modes/range_simulation/finals_ghost_replayer.h"
#include "modes/range_simulation/finals_window_shots.h"
#include "modes/range_simulation/range_final_rows.h"
#include "modes/range_simulation/range_officer_script.h"
#include "modes/range_simulation/records/tx_finals_clock_view.h"
#include "modes/range_simulation/records/tx_finals_lineup.h"
#include "modes/range_simulation/records/tx_finals_shot_row.h"
#include "modes/range_simulation/setup_steps.h"
#include "modes/range_simulation/simulation_session_row.h"
#include "modes/range_simulation/tx_finals_outputs.h"
#include "modes/range_simulation/tx_finals_persistence_service.h"
#include "modes/range_simulation/tx_finals_standings.h"
#include "platform/preference_store.h"
#include "recording_sound_player.h"
#include "storage/tests/fixture_rows.h"
#include "tests/support/log_capture.h"
#include "training/session_repository.h"
#include "training/tests/session_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// Lanes 1 and 2 real (start ranks 8 and 7), lanes 3 to 8 the ghosts of historical ranks 1 to 6.
QList<TxFinalsSeat> eightSeats()
{
    QList<TxFinalsSeat> seats {
        { 1, SeatKind::real, QStringLiteral("Ann"), QString(), 8 },
        { 2, SeatKind::real, QStringLiteral("Bea"), QString(), 7 },
    };
    // Ghost lanes follow their rank, lane = rank + 2. The schedule sends the worst-ranked ghost
    // out first, so round 1 takes lane 8 (rank 6) and round 2 lane 7 (rank 5).
    for (int rank = 1; rank <= 6; ++rank) {
        seats.append(
            { rank + 2, SeatKind::ghost, QStringLiteral("Ghost %1").arg(rank), QStringLiteral("XYZ"), rank });
    }
    return seats;
}

// Gives every lane its total as one shot.
void giveTotals(TxFinalsStandings& standings, const QList<QPair<int, double>>& totals)
{
    // Has to run before a seat is eliminated, because a shot for a seat that is out is not added.
    for (const auto& [lane, total] : totals) {
        standings.addFinalsShot(lane, total);
    }
}

// Turns a thrown error into its message, so one QCOMPARE checks both that a call fails and what it
// says. An empty text means that the call went through.
QString failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// What the recording callbacks share with the test: events collects their lines in call order, and
// owe is the answer the clock gets when it asks whether real lanes still owe shots.
struct ClockLog {
    QStringList events;
    bool owe = false;
};

// The callbacks keep a reference to the log, so the log has to outlive the clock. The tests
// declare it first for that reason.
FinalsClock::Callbacks recordingCallbacks(ClockLog& log)
{
    FinalsClock::Callbacks callbacks;
    callbacks.sightingOpened = [&log] { log.events.append(QStringLiteral("sighting")); };
    callbacks.windowStart = [&log](AcademyFinalsWindow window, int shot) {
        log.events.append(QStringLiteral("START %1 %2").arg(training::valueName(window)).arg(shot));
    };
    callbacks.load = [&log](AcademyFinalsWindow window, int shot) {
        log.events.append(QStringLiteral("LOAD %1 %2").arg(training::valueName(window)).arg(shot));
    };
    callbacks.windowStop = [&log](AcademyFinalsWindow window) {
        log.events.append(QStringLiteral("STOP %1").arg(training::valueName(window)));
    };
    callbacks.timeExpired = [&log] { log.events.append(QStringLiteral("expired")); };
    callbacks.finalStepReached = [&log] { log.events.append(QStringLiteral("done")); };
    // Read at the moment the clock asks, so a test can switch owe in the middle of a window.
    callbacks.realLanesOweShots = [&log] { return log.owe; };
    return callbacks;
}

// Advances second by second until the clock is in the window of the shot (open, counting).
void runToWindow(ManualSimTickSource& ticks, FinalsClock& clock, AcademyFinalsWindow window, int shot)
{
    // The state is checked before time is advanced, so the window is returned just as it opens,
    // with its full time left. The cap ends the loop if the window does not come.
    for (int i = 0; i < 4000; ++i) {
        const AcademyFinalsClockState& state = clock.state();
        if (state.window == window && state.shotNumber == shot && state.windowOpen) {
            return;
        }
        ticks.advance(1000);
    }
    QFAIL("window never reached");
}

// Score and x both grow with n, so a shot can be recognised by its values. The tag names the
// window in which the shot belongs.
CompetitorShot taggedShot(int n, qint64 t, const QString& tag)
{
    return CompetitorShot { n, t, 10.0 + 0.1 * n, false, 0.1 * n, 0.0, tag };
}

HistoricalField finalField(int size)
{
    HistoricalField field;
    // Listed worst first, so the seating has to sort by rank.
    for (int rank = size; rank >= 1; --rank) {
        HistoricalCompetitor competitor;
        competitor.rank = rank;
        competitor.name = QStringLiteral("Finalist %1").arg(rank);
        competitor.nation = QStringLiteral("N%1").arg(rank);
        // The score carries the rank: the finalist of rank 1 shoots 10.1, rank 2 shoots 10.2. A
        // total in the standings therefore shows whose shot arrived.
        competitor.shots = { CompetitorShot {
            1, 0, 10.0 + 0.1 * rank, false, 0.1 * rank, 0.0, QStringLiteral("series1") } };
        field.append(competitor);
    }
    return field;
}

// Without a name the lane has no player. With one, the player's id is the name in lower case, so
// "Ada" matches the stored player "ada" in the tests that write rows.
RealLaneAssignment realLane(int lane, const QString& name = QString())
{
    RealLaneAssignment assignment;
    assignment.lane = lane;
    if (!name.isEmpty()) {
        players::Player player;
        player.id = name.toLower();
        player.name = name;
        assignment.player = player;
    }
    return assignment;
}

AcademyCatalogEvent pistolFinal()
{
    AcademyCatalogEvent event;
    event.id = QStringLiteral("apm_final");
    event.discipline = QStringLiteral("AP");
    event.gender = QStringLiteral("M");
    return event;
}

// The whole score is the decimal cut off, not rounded: 9.8 gives 9. x is half the index, so shot 2
// sits at 1.0 and can be told apart after it has been stored.
training::Shot laneShot(double decimal, int index)
{
    training::Shot shot;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.x = 0.5 * index;
    shot.index = index;
    return shot;
}

// Every session row as "id:status", in id order.
QStringList rowStatuses(storage::Database& db)
{
    QStringList out;
    for (const Json& row : db.rawQuery(QStringLiteral("SELECT id, status FROM sessions ORDER BY id"))) {
        out.append(QString::fromStdString(row["id"].get<std::string>()) + QLatin1Char(':')
            + QString::fromStdString(row["status"].get<std::string>()));
    }
    return out;
}

// One row as a range final (no snapshot) or a championship run (`state`) writes it, with `shots`
// stored shots in its first series.
void insertRunRow(
    storage::Database& db, const QString& id, const QString& player, std::optional<QString> state, int shots)
{
    // An empty state leaves the snapshot column NULL, and that is what tells a range final's row
    // from that of a championship run.
    db.insert(QStringLiteral("sessions"),
        simulationSessionRow({ id, player, QStringLiteral("airPistol10m"), simulationRowTimeText(),
            QStringLiteral("apm_final"), QStringLiteral("group-") + id, std::move(state) }));
    // Shots refer to their series and the series to the session, so the rows are written in the
    // order session, series, shots. The series is written even when there are no shots.
    Json series = Json::object();
    series["id"] = id + QStringLiteral("-s0");
    series["sessionId"] = id;
    series["seriesIndex"] = 0;
    db.insert(QStringLiteral("series"), series);
    // Each shot is worth 10 and 10.2, so two counted shots make 20 and 20.4.
    for (int i = 0; i < shots; ++i) {
        Json shot = Json::object();
        shot["seriesId"] = id + QStringLiteral("-s0");
        shot["x"] = 0.0;
        shot["y"] = 0.0;
        shot["score"] = 10;
        shot["decimalScore"] = 10.2;
        shot["isInnerTen"] = 0;
        shot["timestamp"] = 0;
        shot["shotIndex"] = i;
        db.insert(QStringLiteral("shots"), shot);
    }
}

} // namespace

// Lets the clock state be used as a QTest data column. The macro has to stand outside any
// namespace, hence the full name, and before the first use of the type.
Q_DECLARE_METATYPE(tarvex::simulation::AcademyFinalsClockState)

class tst_TxFinals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enumerationsPrintAsTypeAndValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seat") << training::toStoredName(SeatKind::ghost) << "SeatKind.ghost";
        QTest::newRow("elim") << training::toStoredName(TxFinalsElimKind::liveLowestFallback)
                              << "TxFinalsElimKind.liveLowestFallback";
        QTest::newRow("class group") << training::toStoredName(ParaClassGroup::vi) << "ParaClassGroup.vi";
        QTest::newRow("sim step") << training::toStoredName(SimulationSetupStep::competition)
                                  << "SimulationSetupStep.competition";
        QTest::newRow("finals step") << training::toStoredName(FinalsSetupStep::final)
                                     << "FinalsSetupStep.final";
        QTest::newRow("para step") << training::toStoredName(ParaSetupStep::paraClass)
                                   << "ParaSetupStep.paraClass";
        QTest::newRow("level") << training::toStoredName(AcademyLevel::nationalClub)
                               << "AcademyLevel.nationalClub";
        QTest::newRow("window") << training::toStoredName(AcademyFinalsWindow::breakGap)
                                << "AcademyFinalsWindow.breakGap";
        // The enumerator is called autoPacing because auto is a C++ keyword, but its stored name
        // is still "auto".
        QTest::newRow("pacing") << training::toStoredName(TxFinalsPacing::autoPacing)
                                << "TxFinalsPacing.auto";
        QTest::newRow("command") << training::toStoredName(TxFinalsCommandPhase::loadGap)
                                 << "TxFinalsCommandPhase.loadGap";
        QTest::newRow("shot row") << training::toStoredName(TxFinalsShotRowKind::dnf)
                                  << "TxFinalsShotRowKind.dnf";
        QTest::newRow("phase") << training::toStoredName(AcademyPhase::ended) << "AcademyPhase.ended";
        // This is the simulation namespace's own toStoredName, which gives the bare value; the one
        // in training puts the type in front.
        QTest::newRow("phase stored bare") << toStoredName(AcademyPhase::ended) << "ended";
        QTest::newRow("complete action") << training::toStoredName(AcademyMatchCompleteAction::perPlayerOnly)
                                         << "AcademyMatchCompleteAction.perPlayerOnly";
        QTest::newRow("level value name") << valueName(AcademyLevel::nationalClub) << "nationalClub";
    }
    void enumerationsPrintAsTypeAndValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void enumerationsReadBackTheirNames()
    {
        QCOMPARE(training::fromStoredName<TxFinalsPacing>(u"TxFinalsPacing.manual"), TxFinalsPacing::manual);
        QCOMPARE(
            training::fromStoredName<TxFinalsPacing>(u"TxFinalsPacing.auto"), TxFinalsPacing::autoPacing);
        QCOMPARE(training::tryFromStoredName<AcademyFinalsWindow>(u"AcademyFinalsWindow.done"),
            std::optional(AcademyFinalsWindow::done));
        // The text before the dot has to be the exact type name. With "Seat" in place of
        // "SeatKind" nothing is found, even though the value exists.
        QCOMPARE(training::tryFromStoredName<SeatKind>(u"Seat.real"), std::nullopt);
        // The seven are sighting, series1, series2, breakGap, single, medal and done.
        QCOMPARE(training::allValues<AcademyFinalsWindow>().size(), 7);
    }

    void recordsPrintTheirTextForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const TxFinalsSeat seat { 3, SeatKind::real, QStringLiteral("Ann"), QString(), 8 };
        QTest::newRow("seat") << seat.toString()
                              << "TxFinalsSeat(lane: 3, kind: SeatKind.real, name: Ann, startRank: 8)";
        // A seat still in has no final rank and prints null, and the total keeps both of its
        // decimals. The row below shows that a zero total prints as 0.0.
        QTest::newRow("standing live")
            << TxFinalsStanding { seat, 101.25, 5, false, std::nullopt }.toString()
            << "TxFinalsStanding(lane: 3, total: 101.25, rank: 5, eliminated: false, finalRank: null)";
        QTest::newRow("standing out")
            << TxFinalsStanding { seat, 0.0, 8, true, 8 }.toString()
            << "TxFinalsStanding(lane: 3, total: 0.0, rank: 8, eliminated: true, finalRank: 8)";
        QTest::newRow("elimination")
            << TxFinalsEliminationResult { seat, 8, 1, TxFinalsElimKind::realLast, true }.toString()
            << "TxFinalsEliminationResult(lane: 3, finalRank: 8, round: 1, kind: TxFinalsElimKind.realLast, "
               "wasTieBrokenForReal: true)";
        // The last value, held, is true here, yet neither expected text mentions it: the text form
        // leaves it out.
        AcademyFinalsClockState state { AcademyFinalsWindow::single, 15, 42, true, TxFinalsCommandPhase::idle,
            false, true };
        QTest::newRow("clock state")
            << state.toString()
            << "AcademyFinalsClockState(window: AcademyFinalsWindow.single, shotNumber: 15, "
               "remainingSeconds: 42, "
               "windowOpen: true, commandPhase: TxFinalsCommandPhase.idle, armed: false)";
        QTest::newRow("clock view")
            << TxFinalsClockView::of(state).toString()
            << "TxFinalsClockView(window: AcademyFinalsWindow.single, shotNumber: 15, remainingSeconds: 42, "
               "windowOpen: true, commandPhase: TxFinalsCommandPhase.idle, armed: false)";
        QTest::newRow("shot row")
            << TxFinalsShotRow { 24, TxFinalsShotRowKind::beyond, std::nullopt }.toString()
            << "TxFinalsShotRow(shotNo: 24, kind: TxFinalsShotRowKind.beyond)";
    }
    void recordsPrintTheirTextForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void recordsCompareByValue()
    {
        const TxFinalsSeat seat { 3, SeatKind::ghost, QStringLiteral("G"), QStringLiteral("XYZ"), 2 };
        TxFinalsSeat other = seat;
        QCOMPARE(seat, other);
        // The nation takes part in the comparison, although the seat's text form does not show it.
        other.nation = QStringLiteral("ABC");
        QVERIFY(!(seat == other));
        AcademyFinalsClockState state;
        AcademyFinalsClockState held = state;
        // Two states that differ only in held print the same text but must compare unequal, or a
        // listener comparing states would miss the start of a hold.
        held.held = true;
        QVERIFY(!(state == held));
        QVERIFY(TxFinalsClockView::of(held).held);
    }

    void eliminationRoundsFollowTheShots_data()
    {
        QTest::addColumn<int>("shot");
        QTest::addColumn<int>("round");
        // Zero stands for "no round", since the test reads the optional with value_or(0). The
        // rounds sit on the even shots from 12 to 22, so round = (shot - 10) / 2, for example shot
        // 16 gives 3. Shot 24 decides the medals and is no elimination round.
        QTest::newRow("10") << 10 << 0;
        QTest::newRow("11") << 11 << 0;
        QTest::newRow("12") << 12 << 1;
        QTest::newRow("13") << 13 << 0;
        QTest::newRow("14") << 14 << 2;
        QTest::newRow("16") << 16 << 3;
        QTest::newRow("18") << 18 << 4;
        QTest::newRow("20") << 20 << 5;
        QTest::newRow("22") << 22 << 6;
        QTest::newRow("23") << 23 << 0;
        QTest::newRow("24") << 24 << 0;
    }
    void eliminationRoundsFollowTheShots()
    {
        QFETCH(int, shot);
        QFETCH(int, round);
        QCOMPARE(TxFinalsStandings::eliminationRoundAt(shot).value_or(0), round);
    }

    void standingsOrderOnTheUnroundedTotalThenLane()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // Lanes 1 and 4 have exactly the same total, so the lower lane comes first. Lane 2 with
        // 120.01 would also read 120.0 in tenths but is placed below both, which proves that the
        // order uses the unrounded total.
        giveTotals(standings,
            { { 1, 120.04 }, { 2, 120.01 }, { 3, 121.0 }, { 4, 120.04 }, { 5, 119.0 }, { 6, 118.0 },
                { 7, 117.0 }, { 8, 116.0 } });
        const QList<TxFinalsStanding> order = standings.buildStandings();
        QList<int> lanes;
        for (const TxFinalsStanding& standing : order) {
            lanes.append(standing.seat.lane);
        }
        QCOMPARE(lanes, QList<int>({ 3, 1, 4, 2, 5, 6, 7, 8 }));
        QCOMPARE(order.at(1).rank, 2);
        QVERIFY(!order.at(1).finalRank);
    }

    // Shots of 10.1 and 10.2 add up to 20.299999999999997 as doubles: the lanes' standings message
    // and the TV board carry the total as the tenths it is.
    void theStandingsSentOutCarryTotalsInTenths()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        standings.addFinalsShot(1, 10.1);
        standings.addFinalsShot(1, 10.2);
        // Makes sure that the raw sum really is off, so the exact 20.3 in the checks below can
        // only come from the rounding done for output.
        QVERIFY(standings.totalOf(1) != 20.3);
        const QList<TxFinalsStanding> order = standings.buildStandings();
        const Json payload = laneStandingsPayload(order, true);
        const std::string text = payload.dump();
        // The comma is part of the search: without it a longer number such as 20.30000000000001
        // would match too.
        QVERIFY2(text.find("\"score\":20.3,") != std::string::npos, text.c_str());
        TxFinalsTvInput input;
        input.standings = order;
        const tarvex::display_protocol::TvFinalsState state = txFinalsTvState(input);
        QVERIFY(!state.ranking.isEmpty());
        QCOMPARE(state.ranking.first().lane, 1);
        QVERIFY(state.ranking.first().cumulative == 20.3);
    }

    void aRealSeatAloneLowestGoesOut()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // Lane 1 is the lowest by a clear margin, so the real seat goes and the scheduled ghost
        // stays.
        giveTotals(standings,
            { { 1, 110.0 }, { 2, 119.0 }, { 3, 121.0 }, { 4, 120.0 }, { 5, 119.5 }, { 6, 118.0 },
                { 7, 117.0 }, { 8, 116.0 } });
        // Round 1 gives place 8, round 2 place 7 and so on, so the place is 9 minus the round.
        const auto result = standings.eliminateForRound(1);
        QVERIFY(result);
        QCOMPARE(result->seat.lane, 1);
        QCOMPARE(result->kind, TxFinalsElimKind::realLast);
        QCOMPARE(result->finalRank, 8);
        QVERIFY(!result->wasTieBrokenForReal);
        QCOMPARE(standings.finalRankOf(1), std::optional(8));
        // A shot after going out no longer counts.
        standings.addFinalsShot(1, 10.0);
        QCOMPARE(standings.totalOf(1), 110.0);
        // A seat that is out sorts behind the ones still in and keeps the place it was given.
        const TxFinalsStanding last = standings.buildStandings().last();
        QCOMPARE(last.seat.lane, 1);
        QCOMPARE(last.rank, 8);
        QVERIFY(last.eliminated);
    }

    void aGhostLevelWithTheLastRealSeatSendsTheScheduledGhostOut()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // Real lane 1 and ghost lane 4 share 110.0 in tenths (110.04 / 109.96); ghost rank 6 (lane 8)
        // is scheduled and goes whatever its own score.
        giveTotals(standings,
            { { 1, 110.04 }, { 2, 119.0 }, { 3, 121.0 }, { 4, 109.96 }, { 5, 119.5 }, { 6, 118.0 },
                { 7, 117.0 }, { 8, 125.0 } });
        // In tenths the real seat is not alone at the bottom, so it is spared. Lane 8 goes
        // although it leads with 125.0, and the flag records that a tie was settled in favour of a
        // real seat.
        const auto result = standings.eliminateForRound(1);
        QVERIFY(result);
        QCOMPARE(result->seat.lane, 8);
        QCOMPARE(result->kind, TxFinalsElimKind::scheduledGhost);
        QVERIFY(result->wasTieBrokenForReal);
        QVERIFY(!standings.finalRankOf(1));
    }

    void theScheduledGhostGoesRatherThanTheLowestGhost()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // Lane 3 has by far the lowest total, but it is a ghost, and among ghosts the schedule
        // decides and not the score.
        giveTotals(standings,
            { { 1, 120.0 }, { 2, 119.0 }, { 3, 100.0 }, { 4, 120.0 }, { 5, 119.5 }, { 6, 118.0 },
                { 7, 117.0 }, { 8, 121.0 } });
        const auto first = standings.eliminateForRound(1);
        QCOMPARE(first->seat.lane, 8);
        QCOMPARE(first->kind, TxFinalsElimKind::scheduledGhost);
        // No real seat was level with the lowest, so the flag stays false even though the same
        // kind of elimination took place.
        QVERIFY(!first->wasTieBrokenForReal);
        // Rounds come in order only.
        QVERIFY(!standings.eliminateForRound(3));
        // The refused jump to round 3 left nothing behind, so round 2 is still the next one.
        const auto second = standings.eliminateForRound(2);
        QCOMPARE(second->seat.lane, 7);
        QCOMPARE(second->finalRank, 7);
    }

    void lowestGhostTakesTheWorstStartRankOnTheLowestTenths()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // Lanes 3 and 4 both read 100.0 in tenths, and lane 4 has the worse start rank, 2 against
        // 1. Lane 5 with 100.5 is out of the question.
        giveTotals(standings, { { 3, 100.04 }, { 4, 99.96 }, { 5, 100.5 } });
        const QList<TxFinalsSeat> seats = standings.seats();
        // Indexes 2 to 4 are lanes 3 to 5, the first three ghosts. With no candidates there is no
        // lowest ghost.
        const auto lowest = standings.lowestGhost({ seats.at(2), seats.at(3), seats.at(4) });
        QCOMPARE(lowest->lane, 4);
        QVERIFY(!standings.lowestGhost({}));
    }

    void twoRealSeatsLevelInTenthsLeaveATie()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // 123.42 and 123.38 both read 123.4 in tenths, and the two real seats are the lowest of
        // all.
        giveTotals(standings,
            { { 1, 123.42 }, { 2, 123.38 }, { 3, 130.0 }, { 4, 129.0 }, { 5, 128.0 }, { 6, 127.0 },
                { 7, 126.0 }, { 8, 125.0 } });
        // Two real seats cannot be separated by rule, so the round yields no result and leaves a
        // pending tie with the lanes, the round and whether it is for the medals.
        QVERIFY(!standings.eliminateForRound(1));
        QCOMPARE(standings.pendingTie(), std::optional(TxFinalsTie { { 1, 2 }, 1, false }));
        QVERIFY(standings.eliminations().isEmpty());

        // While the tie is open, fast-forwarding and naming a lane outside the tie are both
        // refused. Neither attempt may clear the tie or record an elimination.
        QCOMPARE(failureOf([&] { standings.fastForwardStandings(); }),
            QStringLiteral("Cannot fast-forward while a real shoot-off is pending"));
        QCOMPARE(failureOf([&] { standings.resolveShootOffForLane(5); }),
            QStringLiteral("Lane 5 is not part of the pending shoot-off ([1, 2])"));
        QVERIFY(standings.pendingTie());
        QVERIFY(standings.eliminations().isEmpty());

        // The lane passed in is the one that loses the shoot-off. It gets the place and round of
        // the tie, here place 8 in round 1.
        const TxFinalsEliminationResult result = standings.resolveShootOffForLane(2);
        QCOMPARE(result.seat.lane, 2);
        QCOMPARE(result.finalRank, 8);
        QCOMPARE(result.round, 1);
        QCOMPARE(result.kind, TxFinalsElimKind::realLast);
        QVERIFY(result.wasTieBrokenForReal);
        QVERIFY(!standings.pendingTie());
        QCOMPARE(standings.eliminations().size(), 1);
        // The tie is used up by the first answer, so a second one fails.
        QCOMPARE(failureOf([&] { standings.resolveShootOffForLane(1); }),
            QStringLiteral("No pending real shoot-off to resolve"));
    }

    void medalTieGoesToTheRealSeatOverAGhost()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        standings.fastForwardStandings();
        // Every ghost but rank 1 is out by the schedule; lanes 1 (real) and 3 (ghost rank 1) remain.
        QCOMPARE(standings.eliminations().size(), 6);
        TxFinalsStandings medal;
        medal.reset({ { 1, SeatKind::real, QStringLiteral("Ann"), QString(), 8 },
            { 3, SeatKind::ghost, QStringLiteral("Ghost 1"), QStringLiteral("XYZ"), 1 } });
        // Both totals read 245.1 in tenths. The ghost has the higher unrounded total, but the real
        // seat takes gold.
        giveTotals(medal, { { 1, 245.06 }, { 3, 245.14 } });
        QVERIFY(medal.resolveMedals(false));
        QCOMPARE(medal.finalRankOf(1), std::optional(1));
        QCOMPARE(medal.finalRankOf(3), std::optional(2));
        // Medal places are set directly on the seats and are not added to the list of
        // eliminations.
        QVERIFY(medal.eliminations().isEmpty());
    }

    void medalTieBetweenRealSeatsIsShotOff()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // The real seats are far ahead, so the six rounds below remove the six ghosts and leave
        // lanes 1 and 2 for the medals, level at 245.1 in tenths.
        giveTotals(standings,
            { { 1, 245.14 }, { 2, 245.06 }, { 3, 1.0 }, { 4, 2.0 }, { 5, 3.0 }, { 6, 4.0 }, { 7, 5.0 },
                { 8, 6.0 } });
        for (int round = 1; round <= 6; ++round) {
            QVERIFY(standings.eliminateForRound(round));
        }
        QCOMPARE(standings.seatsStillIn().size(), 2);
        QVERIFY(!standings.resolveMedals(false));
        // The medal decision counts as round 7, and the last value marks the tie as one for the
        // medals.
        QCOMPARE(standings.pendingTie(), std::optional(TxFinalsTie { { 1, 2 }, 7, true }));
        // Lane 1 loses the shoot-off and takes silver, although its unrounded total is the higher
        // one; lane 2 gets gold without a call of its own.
        const TxFinalsEliminationResult result = standings.resolveShootOffForLane(1);
        QCOMPARE(result,
            (TxFinalsEliminationResult { standings.seats().at(0), 2, 7, TxFinalsElimKind::realLast, true }));
        QCOMPARE(standings.finalRankOf(2), std::optional(1));
        QCOMPARE(standings.finalRankOf(1), std::optional(2));
        // Still the six ghosts: the shoot-off result is returned but not added to the list.
        QCOMPARE(standings.eliminations().size(), 6);
    }

    void forcedMedalsBetweenRealSeatsGoToTheLowerStartRank()
    {
        TxFinalsStandings standings;
        standings.reset({ { 1, SeatKind::real, QStringLiteral("Ann"), QString(), 8 },
            { 2, SeatKind::real, QStringLiteral("Bea"), QString(), 7 } });
        giveTotals(standings, { { 1, 200.0 }, { 2, 200.0 } });
        // With true the medals are decided at once instead of leaving a tie for a shoot-off. Start
        // rank 7 beats 8, so lane 2 gets gold.
        QVERIFY(standings.resolveMedals(true));
        QCOMPARE(standings.finalRankOf(2), std::optional(1));
        QVERIFY(!standings.pendingTie());
    }

    void fastForwardRecordsTheScheduleAndTheMedals()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // The ghosts are left at zero, but that plays no part: they go out in the order of the
        // schedule, from lane 8 down to lane 3. Only the medals look at the totals, where 60.0
        // beats 50.0.
        giveTotals(standings, { { 1, 50.0 }, { 2, 60.0 } });
        standings.fastForwardStandings();
        QList<int> out;
        for (const TxFinalsEliminationResult& result : standings.eliminations()) {
            out.append(result.seat.lane);
            QCOMPARE(result.kind, TxFinalsElimKind::scheduledGhost);
        }
        QCOMPARE(out, QList<int>({ 8, 7, 6, 5, 4, 3 }));
        QCOMPARE(standings.eliminations().last().finalRank, 3);
        QCOMPARE(standings.finalRankOf(2), std::optional(1));
        QCOMPARE(standings.finalRankOf(1), std::optional(2));
    }

    void fastForwardFallsBackToTheLowestLiveSeat()
    {
        TxFinalsStandings standings;
        QList<TxFinalsSeat> seats;
        for (int lane = 1; lane <= 8; ++lane) {
            // There are eight real seats and no ghost, so the schedule finds nobody to send out.
            // Lane 1 has the worst start rank and, after the shots below, the lowest total.
            seats.append({ lane, SeatKind::real, QStringLiteral("R%1").arg(lane), QString(), 9 - lane });
        }
        standings.reset(seats);
        for (int lane = 1; lane <= 8; ++lane) {
            standings.addFinalsShot(lane, 100.0 + lane);
        }
        standings.fastForwardStandings();
        QCOMPARE(standings.eliminations().first().seat.lane, 1);
        // The kind tells this way out apart from a scheduled ghost. Lane 8, with the highest
        // total, is the last one left and takes gold.
        QCOMPARE(standings.eliminations().first().kind, TxFinalsElimKind::liveLowestFallback);
        QCOMPARE(standings.finalRankOf(8), std::optional(1));
    }

    void scheduleHasItsThirtyFourSteps()
    {
        const QList<FinalsClockStep>& steps = finalsSchedule();
        // Sighting, series 1 and series 2 with a break after each make 6 steps, the shots 11 to 22
        // with a break after each make 24, and the two medal shots, the break between them and the
        // end make 4.
        QCOMPARE(steps.size(), 34);
        QCOMPARE(steps.at(0), (FinalsClockStep { AcademyFinalsWindow::sighting, 300, 0, false, true }));
        QCOMPARE(steps.at(2), (FinalsClockStep { AcademyFinalsWindow::series1, 250, 5, true, true }));
        QCOMPARE(steps.at(6), (FinalsClockStep { AcademyFinalsWindow::single, 50, 11, true, true }));
        // A break carries the shot number of the window before it, not that of the one to come.
        // The functions that word the LOAD lines and read a break as a window depend on this.
        QCOMPARE(steps.at(7), (FinalsClockStep { AcademyFinalsWindow::breakGap, 30, 11, false, false }));
        QCOMPARE(steps.at(29), (FinalsClockStep { AcademyFinalsWindow::breakGap, 30, 22, false, false }));
        QCOMPARE(steps.at(30), (FinalsClockStep { AcademyFinalsWindow::medal, 50, 23, true, true }));
        QCOMPARE(steps.at(32), (FinalsClockStep { AcademyFinalsWindow::medal, 50, 24, true, true }));
        QCOMPARE(steps.at(33), (FinalsClockStep { AcademyFinalsWindow::done, 0, 24, false, false }));
    }

    void breaksReadAsTheirSurroundingWindow_data()
    {
        // Windows travel as int and are cast back in the test, so no metatype is needed for the
        // enum.
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("shot");
        QTest::addColumn<int>("effective");
        using W = AcademyFinalsWindow;
        // A break belongs to the window just finished, and its shot number tells which: 0 is
        // sighting, 5 series 1, 10 series 2, 11 to 22 single shots and 23 the first medal shot.
        QTest::newRow("after sighting") << int(W::breakGap) << 0 << int(W::sighting);
        QTest::newRow("after shot 5") << int(W::breakGap) << 5 << int(W::series1);
        QTest::newRow("after shot 10") << int(W::breakGap) << 10 << int(W::series2);
        QTest::newRow("after shot 11") << int(W::breakGap) << 11 << int(W::single);
        QTest::newRow("after shot 22") << int(W::breakGap) << 22 << int(W::single);
        QTest::newRow("after shot 23") << int(W::breakGap) << 23 << int(W::medal);
        QTest::newRow("a window is itself") << int(W::series2) << 7 << int(W::series2);
        QTest::newRow("done") << int(W::done) << 24 << int(W::done);
    }
    void breaksReadAsTheirSurroundingWindow()
    {
        QFETCH(int, window);
        QFETCH(int, shot);
        QFETCH(int, effective);
        AcademyFinalsClockState state;
        state.window = AcademyFinalsWindow(window);
        state.shotNumber = shot;
        QCOMPARE(int(effectiveWindow(state)), effective);
    }

    void windowTags()
    {
        QCOMPARE(finalsWindowTag(AcademyFinalsWindow::series1, 5), std::optional(QStringLiteral("series1")));
        QCOMPARE(finalsWindowTag(AcademyFinalsWindow::series2, 10), std::optional(QStringLiteral("series2")));
        QCOMPARE(
            finalsWindowTag(AcademyFinalsWindow::single, 15), std::optional(QStringLiteral("single_15")));
        // Medal shots carry the same kind of tag as the single shots before them; there is no tag
        // of their own. Sighting and breaks have none at all.
        QCOMPARE(finalsWindowTag(AcademyFinalsWindow::medal, 24), std::optional(QStringLiteral("single_24")));
        QCOMPARE(finalsWindowTag(AcademyFinalsWindow::sighting, 0), std::nullopt);
        QCOMPARE(finalsWindowTag(AcademyFinalsWindow::breakGap, 5), std::nullopt);
    }

    void autoBreakEntersLoadAtTenSeconds()
    {
        // The tick source is declared before the clock that works on it, so it is still there when
        // the clock is destroyed.
        ManualSimTickSource ticks;
        ClockLog log;
        FinalsClock clock(ticks, recordingCallbacks(log));
        QSignalSpy changes(&clock, &FinalsClock::stateChanged);
        clock.startFinalsClock();
        QCOMPARE(log.events, QStringList({ "sighting" }));
        QVERIFY(clock.state().windowOpen);
        QCOMPARE(clock.state().remainingSeconds, 300);
        // The 300 s of sighting run out exactly here. STOP comes in the same step, and the break
        // starts with its full 60 s.
        ticks.advance(300'000);
        QCOMPARE(log.events, QStringList({ "sighting", "STOP sighting" }));
        QCOMPARE(clock.state().window, AcademyFinalsWindow::breakGap);
        QCOMPARE(clock.state().remainingSeconds, 60);
        // 49 s into the break 11 s are left and nothing is called yet. The next second brings the
        // count to 10, and with it the LOAD call for the coming window.
        ticks.advance(49'000);
        QCOMPARE(clock.state().remainingSeconds, 11);
        ticks.advance(1000);
        QCOMPARE(log.events.last(), QStringLiteral("LOAD series1 5"));
        QCOMPARE(clock.state().commandPhase, TxFinalsCommandPhase::loadGap);
        QCOMPARE(clock.state().remainingSeconds, 10);
        ticks.advance(9000);
        QCOMPARE(clock.state().remainingSeconds, 1);
        ticks.advance(1000);
        QCOMPARE(log.events.last(), QStringLiteral("START series1 5"));
        // The new window starts with all of its 250 s, so the second that ended the break is not
        // taken from it.
        QCOMPARE(clock.state(),
            (AcademyFinalsClockState {
                AcademyFinalsWindow::series1, 5, 250, true, TxFinalsCommandPhase::idle, false, false }));
        // More than 300 changes show that the state is announced as the seconds count down and not
        // just when a window changes.
        QVERIFY(changes.count() > 300);
    }

    void manualPacingWaitsForNext()
    {
        ManualSimTickSource ticks;
        ClockLog log;
        FinalsClock clock(ticks, recordingCallbacks(log));
        // Set before the start, so the clock waits in familiarisation with sighting not yet
        // opened. In automatic pacing the start itself would open it.
        clock.setPacing(TxFinalsPacing::manual);
        clock.startFinalsClock();
        QVERIFY(clock.inFamiliarisation());
        QVERIFY(clock.state().armed);
        // An armed clock waits for next(): time passes, but the countdown stays at 300 and no
        // callback comes.
        ticks.advance(10'000);
        QCOMPARE(clock.state().remainingSeconds, 300);
        QVERIFY(log.events.isEmpty());
        clock.next();
        QCOMPARE(log.events, QStringList({ "sighting" }));
        QVERIFY(!clock.state().armed);
        // Skip Sighting from the open window says STOP.
        clock.endSighting();
        QCOMPARE(log.events.last(), QStringLiteral("STOP sighting"));
        QVERIFY(clock.state().armed);
        // In manual pacing the 60 s break runs down to 0 and stops there. It passes the 10 s mark
        // without a LOAD call.
        ticks.advance(120'000);
        QCOMPARE(clock.state().remainingSeconds, 0);
        QCOMPARE(clock.state().commandPhase, TxFinalsCommandPhase::idle);
        // The command line already shows the LOAD words while the clock waits at zero, before the
        // LOAD callback has come.
        const QString command = rangeCommandLine({ clock.state(), false, false, 0, 0 });
        QCOMPARE(command, QStringLiteral("For the first competition series — LOAD."));
        clock.next();
        QCOMPARE(log.events.last(), QStringLiteral("LOAD series1 5"));
        QCOMPARE(clock.state().remainingSeconds, 10);
        // Once LOAD is given, the last 10 s run by themselves and the window opens without another
        // next().
        ticks.advance(10'000);
        QCOMPARE(log.events.last(), QStringLiteral("START series1 5"));
    }

    void skippingFamiliarisationSaysNoStop()
    {
        ManualSimTickSource ticks;
        ClockLog log;
        FinalsClock clock(ticks, recordingCallbacks(log));
        clock.setPacing(TxFinalsPacing::manual);
        clock.startFinalsClock();
        clock.endSighting();
        // Sighting was not open yet, so there is nothing to stop: the clock goes straight into the
        // break and the log stays empty.
        QVERIFY(log.events.isEmpty());
        QCOMPARE(clock.state().window, AcademyFinalsWindow::breakGap);
    }

    void switchingToManualInABreakWaitsAtZero()
    {
        ManualSimTickSource ticks;
        ClockLog log;
        FinalsClock clock(ticks, recordingCallbacks(log));
        clock.startFinalsClock();
        // The 300 s of sighting and 40 s of the 60 s break leave 20 s, which is still before the
        // LOAD mark.
        ticks.advance(300'000 + 40'000);
        QCOMPARE(clock.state().remainingSeconds, 20);
        clock.setPacing(TxFinalsPacing::manual);
        QVERIFY(clock.state().armed);
        // The change takes effect within the running break: the count goes on to 0, but LOAD is
        // not called on the way.
        ticks.advance(60'000);
        QCOMPARE(clock.state().remainingSeconds, 0);
        QVERIFY(!log.events.last().startsWith(QStringLiteral("LOAD")));
        // Back to AUTO at 0 s: LOAD at once.
        clock.setPacing(TxFinalsPacing::autoPacing);
        QCOMPARE(log.events.last(), QStringLiteral("LOAD series1 5"));
    }

    void aWindowHoldsWhileARealSeatOwesShots()
    {
        ManualSimTickSource ticks;
        ClockLog log;
        FinalsClock clock(ticks, recordingCallbacks(log));
        clock.startFinalsClock();
        runToWindow(ticks, clock, AcademyFinalsWindow::single, 15);
        // Extra time is granted only to a held window; this one is open and still counting.
        QVERIFY(!clock.extendHeldWindow(0));
        log.owe = true;
        // A single-shot window lasts 50 s. A real lane owes a shot when it ends, so the clock
        // reports the expiry and holds at 0 instead of calling STOP.
        ticks.advance(50'000);
        QCOMPARE(log.events.last(), QStringLiteral("expired"));
        QVERIFY(clock.state().held);
        QCOMPARE(clock.state().remainingSeconds, 0);
        QCOMPARE(rangeCommandLine({ clock.state(), false, false, 0, 1 }),
            QStringLiteral("Time expired — the line is held. Awaiting the Range Officer."));
        ticks.advance(30'000);
        QVERIFY(clock.state().held);
        // The expiry is announced once, however long the line is held.
        QCOMPARE(log.events.count(QStringLiteral("expired")), 1);
        QVERIFY(clock.extendHeldWindow(30));
        QCOMPARE(clock.state().remainingSeconds, 30);
        QVERIFY(!clock.state().held);
        // The 30 s granted run out with the shot still owed, so the window is held a second time.
        ticks.advance(30'000);
        QVERIFY(clock.state().held);
        // Closing by hand gives the STOP that the hold kept back and goes on to the break after
        // shot 15, even though the shot is still owed.
        QVERIFY(clock.closeHeldWindow());
        QCOMPARE(log.events.last(), QStringLiteral("STOP single"));
        QCOMPARE(clock.state().window, AcademyFinalsWindow::breakGap);
        QCOMPARE(clock.state().shotNumber, 15);
        QVERIFY(!clock.closeHeldWindow());
    }

    void aCompleteWindowClosesEarly()
    {
        ManualSimTickSource ticks;
        ClockLog log;
        FinalsClock clock(ticks, recordingCallbacks(log));
        clock.startFinalsClock();
        runToWindow(ticks, clock, AcademyFinalsWindow::single, 15);
        // 20 of the 50 s are used up, so 30 are left in the window.
        ticks.advance(20'000);
        QCOMPARE(clock.state().remainingSeconds, 30);
        QVERIFY(clock.closeWindowEarly());
        QCOMPARE(log.events.last(), QStringLiteral("STOP single"));
        // These 30 s are the full length of the break. They only happen to equal what was left of
        // the window, which is dropped.
        QCOMPARE(clock.state().remainingSeconds, 30);
        QCOMPARE(clock.state().window, AcademyFinalsWindow::breakGap);
        QVERIFY(!clock.closeWindowEarly());
    }

    void pauseFreezesTheCountdown()
    {
        ManualSimTickSource ticks;
        ClockLog log;
        FinalsClock clock(ticks, recordingCallbacks(log));
        clock.startFinalsClock();
        ticks.advance(5000);
        clock.pause();
        ticks.advance(60'000);
        QCOMPARE(clock.state().remainingSeconds, 295);
        // A paused clock refuses the calls that would change its window.
        QVERIFY(!clock.extendHeldWindow(30));
        QVERIFY(!clock.closeWindowEarly());
        // A next() during the pause has no effect: after resuming, the count goes on from 295 and
        // reaches 290 five seconds later.
        clock.next();
        clock.resume();
        ticks.advance(5000);
        QCOMPARE(clock.state().remainingSeconds, 290);
    }

    void aWholeFinalRunsToDone()
    {
        ManualSimTickSource ticks;
        ClockLog log;
        FinalsClock clock(ticks, recordingCallbacks(log));
        clock.startFinalsClock();
        // Three hours are far more than the whole schedule takes, so the final runs out within one
        // advance.
        ticks.advance(3 * 3600 * 1000);
        QCOMPARE(log.events.last(), QStringLiteral("done"));
        // The 16 starts are two series, twelve single shots and two medal shots, each with its
        // LOAD. STOP comes once more, for sighting, whose opening is logged as "sighting".
        QCOMPARE(log.events.filter(QStringLiteral("START ")).size(), 16);
        QCOMPARE(log.events.filter(QStringLiteral("STOP ")).size(), 17);
        QCOMPARE(log.events.filter(QStringLiteral("LOAD ")).size(), 16);
        QVERIFY(log.events.contains(QStringLiteral("LOAD medal 23")));
        QCOMPARE(clock.state().window, AcademyFinalsWindow::done);
        // Reaching the last step ends the ticking, but the clock counts as ended only after
        // stop().
        QVERIFY(!clock.isTicking());
        QVERIFY(!clock.isEnded());
        clock.stop();
        QVERIFY(clock.isEnded());
    }

    void ghostsFireByTheirWindowOffsets()
    {
        ManualSimTickSource ticks;
        HistoricalCompetitor first;
        first.rank = 1;
        // Times are offsets within the tagged window. The two shots of shot 15 are listed latest
        // first, so the replay cannot rely on the order of the list.
        first.shots
            = { taggedShot(1, 0, QStringLiteral("series1")), taggedShot(2, 150, QStringLiteral("series1")),
                  taggedShot(11, 62'000, QStringLiteral("single_15")),
                  taggedShot(3, 100, QStringLiteral("single_15")) };
        HistoricalCompetitor second;
        second.rank = 2;
        second.shots = { taggedShot(1, 150, QStringLiteral("series1")),
            taggedShot(5, 200, QStringLiteral("single_15")) };
        QStringList emitted;
        int bursts = 0;
        FinalsGhostReplayer replayer(
            { { 5, first }, { 6, second } },
            [&emitted](const FinalsGhostLane& ghost, const CompetitorShot& shot) {
                emitted.append(QStringLiteral("%1@%2").arg(ghost.lane).arg(shot.t));
            },
            ticks, [&bursts] { ++bursts; });
        // A shot at offset 0 is sent by the start call itself, without waiting for the first tick.
        replayer.startWindowReplay(AcademyFinalsWindow::series1, 5);
        QCOMPARE(emitted, QStringList({ "5@0" }));
        QCOMPARE(bursts, 1);
        // 100 ms have passed and the next shots are due at 150, so nothing is sent until the step
        // that reaches 200.
        ticks.advance(100);
        QCOMPARE(emitted.size(), 1);
        ticks.advance(100);
        // Both lanes' shots at 150 ms in one pass: one burst.
        QCOMPARE(emitted, QStringList({ "5@0", "5@150", "6@150" }));
        QCOMPARE(bursts, 2);
        // With no shots left for the window the replay stops its ticks by itself.
        QVERIFY(!replayer.isTicking());

        emitted.clear();
        // A new window starts its offsets at 0 again, so the shot at 100 fires 100 ms after this
        // call.
        replayer.startWindowReplay(AcademyFinalsWindow::single, 15);
        QVERIFY(emitted.isEmpty());
        ticks.advance(100);
        QCOMPARE(emitted, QStringList({ "5@100" }));
        replayer.pause();
        ticks.advance(1000);
        // The paused second does not count: the elapsed time stays at 100 and the shot due at 200
        // still waits.
        QCOMPARE(replayer.elapsedMs(), 100);
        replayer.resume();
        ticks.advance(100);
        QCOMPARE(emitted, QStringList({ "5@100", "6@200" }));
        ticks.advance(10'000);
        QCOMPARE(emitted.size(), 2);
        // The shot at 62 s lies beyond the window: STOP delivers it.
        replayer.flushWindowReplay();
        QCOMPARE(emitted, QStringList({ "5@100", "6@200", "5@62000" }));
        QVERIFY(!replayer.isTicking());
        // After stop() a new window no longer starts, so even the shot at offset 0 is not sent
        // again.
        replayer.stop();
        replayer.startWindowReplay(AcademyFinalsWindow::series1, 5);
        QCOMPARE(emitted.size(), 3);
    }

    void windowShotsAreCountedPerSeatStillIn_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("shot");
        QTest::addColumn<int>("fired");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("realOwes");
        using W = AcademyFinalsWindow;
        // Lane 1 (real) holds 12 shots, lane 2 (real) 11, the ghosts 12 each; lane 8 is out.
        QTest::newRow("series 1") << int(W::series1) << 5 << 35 << 35 << true << false;
        QTest::newRow("series 2") << int(W::series2) << 10 << 35 << 35 << true << false;
        // Lane 2 holds 11 shots, so six of the seven seats have fired shot 12 and a real lane owes
        // one. For shot 13 nobody has fired.
        QTest::newRow("shot 12") << int(W::single) << 12 << 6 << 7 << false << true;
        QTest::newRow("shot 13") << int(W::single) << 13 << 0 << 7 << false << true;
        // Outside the competition windows nothing is expected, so the count is complete with zero
        // shots.
        QTest::newRow("sighting") << int(W::sighting) << 0 << 0 << 0 << true << false;
        QTest::newRow("break") << int(W::breakGap) << 12 << 0 << 0 << true << false;
    }
    void windowShotsAreCountedPerSeatStillIn()
    {
        QFETCH(int, window);
        QFETCH(int, shot);
        QFETCH(int, fired);
        QFETCH(int, expected);
        QFETCH(bool, complete);
        QFETCH(bool, realOwes);
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // Lane 8 is the ghost on the schedule for round 1, so it goes out and no longer counts
        // among the seats that owe shots, whatever it has fired.
        giveTotals(standings, { { 8, 1.0 } });
        QVERIFY(standings.eliminateForRound(1));
        // Stands in for the lanes' shot lists. Lane 2 is one shot behind the others.
        const auto shotsOf = [](int lane) {
            std::vector<training::Shot> shots;
            for (int i = 1; i <= (lane == 2 ? 11 : 12); ++i) {
                shots.push_back(laneShot(10.0, i));
            }
            return range::ShotList(shots);
        };
        const WindowShotCount count
            = windowShotCount(AcademyFinalsWindow(window), shot, standings.buildStandings(), shotsOf);
        QCOMPARE(count, (WindowShotCount { complete, fired, expected }));
        QCOMPARE(realLanesOweShots(AcademyFinalsWindow(window), shot, standings.buildStandings(), shotsOf),
            realOwes);
    }

    void shotsOfAWindow()
    {
        std::vector<training::Shot> shots;
        for (int i = 1; i <= 7; ++i) {
            shots.push_back(laneShot(9.0 + 0.1 * i, i));
        }
        const range::ShotList list(shots);
        QCOMPARE(shotsOfWindow(AcademyFinalsWindow::series1, 5, list).size(), 5);
        // Only shots 6 and 7 exist beyond the first series, so series 2 has two of its five. A
        // window that is partly shot gives what there is.
        const QList<training::Shot> second = shotsOfWindow(AcademyFinalsWindow::series2, 10, list);
        QCOMPARE(second.size(), 2);
        QCOMPARE(second.first().index, 6);
        // The shot number counts from 1 through the whole match. A number beyond the end gives an
        // empty list, as does an empty match.
        QCOMPARE(shotsOfWindow(AcademyFinalsWindow::single, 7, list).first().index, 7);
        QVERIFY(shotsOfWindow(AcademyFinalsWindow::single, 11, list).isEmpty());
        QVERIFY(shotsOfWindow(AcademyFinalsWindow::medal, 23, range::ShotList()).isEmpty());
        QVERIFY(shotsOfWindow(AcademyFinalsWindow::sighting, 0, list).isEmpty());
    }

    void ordinalSuffixes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "1st";
        QTest::newRow("2") << 2 << "2nd";
        QTest::newRow("3") << 3 << "3rd";
        QTest::newRow("4") << 4 << "4th";
        // 11, 12 and 13 take "th" although they end in 1, 2 and 3. The last row shows that the
        // last two digits decide: 111 is like 11, while 21 and 22 are regular.
        QTest::newRow("11") << 11 << "11th";
        QTest::newRow("12") << 12 << "12th";
        QTest::newRow("13") << 13 << "13th";
        QTest::newRow("21") << 21 << "21st";
        QTest::newRow("22") << 22 << "22nd";
        QTest::newRow("111") << 111 << "111th";
    }
    void ordinalSuffixes()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(ordinalSuffix(n), text);
    }

    void commandLineTakesTheFirstRuleThatApplies_data()
    {
        using W = AcademyFinalsWindow;
        using P = TxFinalsCommandPhase;
        QTest::addColumn<AcademyFinalsClockState>("state");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("tie");
        QTest::addColumn<int>("fired");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("line");
        const AcademyFinalsClockState single { W::single, 15, 20, true, P::idle, false, false };
        // The held state is used in the first three rows with fewer conditions each time, which
        // shows the order of the rules: pause first, then a tie, then the hold.
        AcademyFinalsClockState held = single;
        held.held = true;
        QTest::newRow("paused over tie")
            << held << true << true << 0 << 1 << "PAUSE — STOP. Do not fire. Await the Range Officer.";
        QTest::newRow("tie over held")
            << held << false << true << 0 << 1 << "We have a tie. One extra shot — LOAD.";
        QTest::newRow("held") << held << false << false << 0 << 1
                              << "Time expired — the line is held. Awaiting the Range Officer.";
        // Armed in the sighting window means that sighting has not been opened yet, so the line
        // asks for NEXT.
        QTest::newRow("familiarisation")
            << AcademyFinalsClockState { W::sighting, 0, 300, false, P::idle, true, false } << false << false
            << 0 << 0 << "Familiarisation — press NEXT to start sighting.";
        QTest::newRow("sighting") << AcademyFinalsClockState { W::sighting, 0, 200, true, P::idle, false,
            false } << false << false
                                  << 0 << 0 << "Familiarisation and sighting in progress.";
        QTest::newRow("series 1") << AcademyFinalsClockState { W::series1, 5, 200, true, P::idle, false,
            false } << false << false
                                  << 6 << 10 << "Series 1 — shooting · 6 of 10 shots fired";
        QTest::newRow("series 2") << AcademyFinalsClockState { W::series2, 10, 200, true, P::idle, false,
            false } << false << false
                                  << 1 << 10 << "Series 2 — shooting · 1 of 10 shots fired";
        QTest::newRow("single") << single << false << false << 1 << 2 << "Shot 15 — shooting · 1 of 2 fired";
        QTest::newRow("medal") << AcademyFinalsClockState { W::medal, 24, 20, true, P::idle, false, false }
                               << false << false << 0 << 2 << "Shot 24 — shooting · 0 of 2 fired";
        QTest::newRow("done") << AcademyFinalsClockState { W::done, 24, 0, false, P::idle, false, false }
                              << false << false << 0 << 0 << "FINAL COMPLETE";
        // In the break after sighting no shot has been fired, so the line does not say through
        // which shot it is.
        QTest::newRow("break before series")
            << AcademyFinalsClockState { W::breakGap, 0, 30, false, P::idle, false, false } << false << false
            << 0 << 0 << "BREAK";
        QTest::newRow("break") << AcademyFinalsClockState { W::breakGap, 12, 30, false, P::idle, false,
            false } << false << false
                               << 0 << 0 << "BREAK — through shot 12";
        QTest::newRow("load first") << AcademyFinalsClockState { W::breakGap, 0, 10, false, P::loadGap, false,
            false } << false << false
                                    << 0 << 0 << "For the first competition series — LOAD.";
        QTest::newRow("load series 2")
            << AcademyFinalsClockState { W::breakGap, 5, 10, false, P::loadGap, false, false } << false
            << false << 0 << 0 << "For the next competition series — LOAD.";
        // In manual pacing the break waits armed at 0. The line is then the same as in the LOAD
        // phase, although the phase is still idle.
        QTest::newRow("armed shot") << AcademyFinalsClockState { W::breakGap, 13, 0, false, P::idle, true,
            false } << false << false
                                    << 0 << 0 << "For the next competition shot — LOAD.";
        // The break after shot 22 leads to the first medal shot, so the line speaks of the gold
        // medal and no longer of the next shot.
        QTest::newRow("load gold") << AcademyFinalsClockState { W::breakGap, 22, 10, false, P::loadGap, false,
            false } << false << false
                                   << 0 << 0 << "For the GOLD medal — LOAD.";
    }
    void commandLineTakesTheFirstRuleThatApplies()
    {
        QFETCH(AcademyFinalsClockState, state);
        QFETCH(bool, paused);
        QFETCH(bool, tie);
        QFETCH(int, fired);
        QFETCH(int, expected);
        QFETCH(QString, line);
        QCOMPARE(rangeCommandLine({ state, paused, tie, fired, expected }), line);
    }

    void loadAndStopLines()
    {
        using W = AcademyFinalsWindow;
        QCOMPARE(loadLines(W::series1, 5), QStringList({ "For the first competition series — LOAD." }));
        QCOMPARE(loadLines(W::series2, 10), QStringList({ "For the next competition series — LOAD." }));
        QCOMPARE(loadLines(W::single, 11), QStringList({ "For the next competition shot — LOAD." }));
        // The first medal shot gets an extra sentence ahead of the LOAD; the second one, shot 24,
        // does not repeat it.
        QCOMPARE(loadLines(W::medal, 23),
            QStringList({ "The following shots decide gold and silver.", "For the GOLD medal — LOAD." }));
        QCOMPARE(loadLines(W::medal, 24), QStringList({ "For the GOLD medal — LOAD." }));
        QCOMPARE(stopLine(W::sighting, 0), QStringLiteral("Sighting time — STOP."));
        QCOMPARE(stopLine(W::series1, 5), QStringLiteral("STOP."));
        // UNLOAD is expected after shots 10, 22 and 24 but not after 5 and 21, so the shot number
        // counts and not just the kind of window.
        QCOMPARE(stopLine(W::series2, 10), QStringLiteral("STOP — UNLOAD."));
        QCOMPARE(stopLine(W::single, 21), QStringLiteral("STOP."));
        QCOMPARE(stopLine(W::single, 22), QStringLiteral("STOP — UNLOAD."));
        QCOMPARE(stopLine(W::medal, 24), QStringLiteral("STOP — UNLOAD."));
    }

    void commentaryNamesTheRealSeatsBelowSecond()
    {
        TxFinalsStandings standings;
        standings.reset(eightSeats());
        // The order by total is lanes 3, 4, 5, 6, 1, 7, 2, 8, so Ann is 5th and Bea 7th. Spoken
        // totals are in tenths: 101.25 is read as 101.3 and 104.04 as 104.0.
        giveTotals(standings,
            { { 1, 101.25 }, { 2, 99.0 }, { 3, 105.0 }, { 4, 104.04 }, { 5, 103.0 }, { 6, 102.0 },
                { 7, 100.0 }, { 8, 98.0 } });
        QCOMPARE(leaderCommentary(standings.buildStandings(), 12),
            QStringLiteral("After 12 shots, Ghost 1 leads with 105.0. Second, Ghost 2, 104.0. "
                           "Ann — currently 5th with 101.3. Bea — currently 7th with 99.0."));
        // With no standings there is no leader to name and the text is empty.
        QCOMPARE(leaderCommentary({}, 12), QString());
        QCOMPARE(eliminationCommentary(12, QStringLiteral("Bea"), 8, 99.04),
            QStringLiteral("After 12 shots — eliminated in 8th place: Bea, 99.0."));
        // Nobody has a final place yet, so there is no summary to give.
        QCOMPARE(medalSummary(standings.buildStandings()), QString());
        // The ghosts go out by the schedule even though Bea's 99.0 becomes the lowest total once
        // lanes 8 and 7 are gone. Ghost 1 is the last of them and takes bronze, despite leading
        // with 105.0.
        standings.fastForwardStandings();
        QCOMPARE(medalSummary(standings.buildStandings()),
            QStringLiteral("Gold — Ann, 101.3. Silver — Bea. Bronze — Ghost 1."));
    }

    void lineupChecksItsLanesThenItsField_data()
    {
        QTest::addColumn<int>("real");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no real lane") << 0 << 8 << "TX Finals supports 1-3 real lanes; got 0";
        // Lanes and field are both wrong here, and the message is about the lanes, so those are
        // checked first.
        QTest::newRow("four real lanes") << 4 << 7 << "TX Finals supports 1-3 real lanes; got 4";
        QTest::newRow("seven finalists") << 2 << 7 << "TX Finals requires 8 finalists; got 7";
        QTest::newRow("eight") << 1 << 8 << "";
        // A field larger than eight is accepted; the bridge seats only as many ghosts as there are
        // places left.
        QTest::newRow("more than eight") << 3 << 9 << "";
    }
    void lineupChecksItsLanesThenItsField()
    {
        QFETCH(int, real);
        QFETCH(int, field);
        QFETCH(QString, failure);
        QList<RealLaneAssignment> lanes;
        for (int i = 0; i < real; ++i) {
            lanes.append(realLane(3 + i, QStringLiteral("Real %1").arg(i)));
        }
        // An accepted lineup gives an empty failure text, which is what the last two rows expect.
        QCOMPARE(
            failureOf([&] { TxFinalsLineup::create(pistolFinal(), finalField(field), lanes); }), failure);
    }

    void seatingPutsRealShootersLastAndTheBestGhostsAfterThem()
    {
        range::LaneManager lanes;
        TxFinalsStandings standings;
        QList<int> counted;
        // Two real lanes leave six places, so the ghosts of rank 1 to 6 take the lanes after the
        // last real one, 5 to 10. The finalists of rank 7 to 9 get no seat.
        const TxFinalsLineup lineup = TxFinalsLineup::create(pistolFinal(), finalField(9),
            { realLane(3, QStringLiteral("Ann")), realLane(4, QStringLiteral("Bea")) });
        // An idle lane on a ghost number is replaced; only a running session refuses the start.
        lanes.addOrUpdateLane(6);
        QVERIFY(AcademyFinalsLaneBridge::lanesInUse(lanes, lineup).isEmpty());
        AcademyFinalsLaneBridge bridge(
            lanes, lineup, standings, nullptr, [&counted](int lane) { counted.append(lane); });
        bridge.setGhostPin(QStringLiteral("4321"));
        bridge.seatFinalists();
        QCOMPARE(bridge.realLanes(), QList<int>({ 3, 4 }));
        QCOMPARE(bridge.ghostLanes(), QList<int>({ 5, 6, 7, 8, 9, 10 }));
        QCOMPARE(standings.seats().size(), 8);
        // Real shooters get the worst start ranks, in lane order: 8 for the first and 7 for the
        // second. The ghosts keep their historical ranks.
        QCOMPARE(standings.seats().at(0),
            (TxFinalsSeat { 3, SeatKind::real, QStringLiteral("Ann"), QString(), 8 }));
        QCOMPARE(standings.seats().at(1).startRank, 7);
        QCOMPARE(standings.seats().at(2),
            (TxFinalsSeat { 5, SeatKind::ghost, QStringLiteral("Finalist 1"), QStringLiteral("N1"), 1 }));
        QCOMPARE(standings.seats().last().startRank, 6);
        // The ghost's shooter id is put together from the event id, the rank and the lane.
        QCOMPARE(lanes.getLane(5)->shooter->id, QStringLiteral("txfinals_ghost_apm_final_1_5"));
        QCOMPARE(lanes.getLane(5)->shooter->pin, QStringLiteral("4321"));
        QCOMPARE(lanes.getLane(3)->sessionType, range::SessionType::finals);
        QVERIFY(lanes.getLane(10)->useDecimal);
        QVERIFY(!lanes.hasLane(11));
        // The busy lanes of a second final are the ones this one holds.
        QCOMPARE(AcademyFinalsLaneBridge::lanesInUse(lanes, lineup), QList<int>({ 3, 4, 5, 6, 7, 8, 9, 10 }));

        // A ghost's window shot lands on its lane and in the standings.
        const std::vector<FinalsGhostLane> ghosts = bridge.ghostLaneField();
        QCOMPARE(ghosts.size(), std::size_t(6));
        // Called directly here, in the form in which the replayer hands over a ghost and its shot.
        // Finalist 1 shot 10.1, which is the total expected below.
        bridge.emitGhostShot(ghosts.front(), ghosts.front().competitor.shots.first());
        QCOMPARE(lanes.getLane(5)->matchShots.size(), 1);
        QCOMPARE(standings.totalOf(5), 10.1);
        QCOMPARE(counted, QList<int>({ 5 }));
        // A second call seats nothing again.
        bridge.seatFinalists();
        // A second seating that started over would have reset the total to 0.
        QCOMPARE(standings.totalOf(5), 10.1);
        // Removes all the lanes of the final, including lane 6, which was registered before the
        // bridge replaced it.
        bridge.teardown();
        QVERIFY(lanes.laneNumbers().isEmpty());
    }

    void seatingFailuresNameTheLane_data()
    {
        QTest::addColumn<QList<int>>("realLanes");
        QTest::addColumn<bool>("withPlayers");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("failure");
        // In the data rows a lane number of 501 is refused, and so is one that is already taken.
        QTest::newRow("no player") << QList<int> { 3 } << false << 8
                                   << "TX Finals real lane 3 has no player assigned; cannot seat 8.";
        QTest::newRow("bad real lane") << QList<int> { 501 } << true << 8
                                       << "TX Finals could not register real lane 501 (invalid or already "
                                          "registered); cannot seat 8.";
        QTest::newRow("duplicate lane") << QList<int> { 3, 3 } << true << 8
                                        << "TX Finals could not register real lane 3 (invalid or already "
                                           "registered); cannot seat 8.";
        // With the real lane on 496 the ghosts would take 497 to 503. The fifth of them is the
        // first to land on 501, hence Finalist 5 in the message.
        QTest::newRow("bad ghost lane")
            << QList<int> { 496 } << true << 8
            << "TX Finals could not register ghost lane 501 for Finalist 5 (invalid or "
               "already registered); cannot seat 8.";
        // One real shooter and six ghosts make 7 seats. The count is checked after seating, so
        // this row fails later than the others.
        QTest::newRow("short field") << QList<int> { 3 } << true << 6
                                     << "TX Finals bridge built 7 seats, expected 8";
    }
    void seatingFailuresNameTheLane()
    {
        QFETCH(QList<int>, realLanes);
        QFETCH(bool, withPlayers);
        QFETCH(int, field);
        QFETCH(QString, failure);
        range::LaneManager lanes;
        TxFinalsStandings standings;
        // Filled by hand and not through create(), which would already refuse a field of six and
        // stop the test short of the bridge.
        TxFinalsLineup lineup;
        lineup.event = pistolFinal();
        lineup.field = finalField(field);
        for (int lane : realLanes) {
            lineup.realLanes.append(realLane(lane, withPlayers ? QStringLiteral("Ann") : QString()));
        }
        AcademyFinalsLaneBridge bridge(lanes, lineup, standings, nullptr);
        QCOMPARE(failureOf([&] { bridge.seatFinalists(); }), failure);
        QVERIFY(!bridge.isSeated());
        QVERIFY(standings.seats().isEmpty());
        // What was seated before the failure is released again.
        QVERIFY(lanes.laneNumbers().isEmpty());
    }

    void realShotsReachTheStandingsAfterThePreviousTap()
    {
        range::LaneManager lanes;
        TxFinalsStandings standings;
        QStringList earlier;
        // The tap in place before the bridge comes. The bridge has to pass shots on to it, and "s"
        // marks the sighting shots.
        lanes.setOnShot([&earlier](int lane, const training::Shot&, bool sighting) {
            earlier.append(QStringLiteral("%1%2").arg(lane).arg(sighting ? "s" : ""));
        });
        QList<int> counted;
        {
            // Lives in its own block so that its destructor runs before the checks that follow.
            AcademyFinalsLaneBridge bridge(lanes,
                TxFinalsLineup::create(pistolFinal(), finalField(8), { realLane(1, QStringLiteral("Ann")) }),
                standings, nullptr, [&counted](int lane) { counted.append(lane); });
            bridge.seatFinalists();
            // The sighting shot reaches the earlier tap but neither the standings nor the counter;
            // the total below is the 9.8 alone.
            QVERIFY(lanes.addShot(1, laneShot(10.4, 1), true));
            QVERIFY(lanes.addShot(1, laneShot(9.8, 2)));
            QCOMPARE(earlier, QStringList({ "1s", "1" }));
            QCOMPARE(standings.totalOf(1), 9.8);
            QCOMPARE(counted, QList<int>({ 1 }));
        }
        // Disposal put the earlier tap back.
        lanes.registerVirtualLane(1, training::EventType::airPistol10m, range::SessionType::finals, {}, true);
        // The shot reaches the earlier tap as its third entry, while the bridge's counter stays at
        // one.
        QVERIFY(lanes.addShot(1, laneShot(10.0, 3)));
        QCOMPARE(earlier.last(), QStringLiteral("1"));
        QCOMPARE(earlier.size(), 3);
        QCOMPARE(counted.size(), 1);

        // A tap installed after the bridge's is left in place.
        TxFinalsStandings second;
        // Frees lane 1, since the bridge cannot seat a shooter on a lane number that is already in
        // use by a session.
        lanes.removeLane(1);
        AcademyFinalsLaneBridge bridge(lanes,
            TxFinalsLineup::create(pistolFinal(), finalField(8), { realLane(1, QStringLiteral("Ann")) }),
            second, nullptr);
        bridge.seatFinalists();
        int later = 0;
        // Replaces the bridge's tap. If teardown() put the earlier tap back regardless, this one
        // would be lost and later would stay at 0.
        lanes.setOnShot([&later](int, const training::Shot&, bool) { ++later; });
        bridge.teardown();
        lanes.registerVirtualLane(1, training::EventType::airPistol10m, range::SessionType::finals, {}, true);
        QVERIFY(lanes.addShot(1, laneShot(10.0, 4)));
        QCOMPARE(later, 1);
    }

    void crowdSoundsPlayAtTheStoredLevel()
    {
        // Cleared while the crowd sounds are tried and set again further down, so that the tests
        // after this one find it as before.
        qunsetenv("TARVEX_TEST_HARNESS");
        tarvex::test::TestHome home;
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        // Stored before CrowdFx is created, so that it starts out switched off.
        preferences.setString(QStringLiteral("crowd_fx.level"), QStringLiteral("off"));
        audio::test::RecordingPlayerFactory players;
        audio::CrowdFx crowd(preferences, players.factory());
        {
            tarvex::test::LogCapture log;
            playCrowdFx(&crowd, kCrowdApplause);
            // At level off no player is even created, and no PLAY line is logged.
            QCOMPARE(players.created(), 0);
            QVERIFY(!log.contains(QStringLiteral("[CrowdFx] PLAY")));
        }
        crowd.saveLevel(audio::CrowdFxLevel::low);
        // A fresh capture for the second half, after the one in the block above has ended.
        tarvex::test::LogCapture log;
        playCrowdFx(&crowd, kCrowdCheerShort);
        playCrowdFx(&crowd, kCrowdApplause);
        // Put back ahead of the checks, because a failing QCOMPARE returns from the test at once
        // and would skip it.
        qputenv("TARVEX_TEST_HARNESS", "1");
        QCOMPARE(players.created(), 2);
        QVERIFY(log.contains(QStringLiteral("[CrowdFx] PLAY real_cheer_short vol=0.50")));
        QVERIFY(log.contains(QStringLiteral("[CrowdFx] PLAY real_applause vol=0.50")));
        QCOMPARE(players.player(1)->source, QUrl(QStringLiteral("qrc:/sounds/crowd/real_applause.wav")));
        // There may be no crowd object at all; the call then has to return without touching it.
        playCrowdFx(nullptr, kCrowdCheerLong);
    }

    void finalsRowsCarryTheRunIdAndNoSnapshot()
    {
        training::test::SessionFixture f;
        QVERIFY(f.db);
        // The players have to be in the database before rows are written for them.
        storage::test::insertPlayer(*f.db, QStringLiteral("p1"));
        storage::test::insertPlayer(*f.db, QStringLiteral("p2"));
        training::SessionRepository sessions(*f.store, f.players);
        AcademyCatalogEvent event;
        event.id = QStringLiteral("apm_final_test");
        event.discipline = QStringLiteral("AP");
        // A null name gives a lane without a player. Lane 5 uses this and gets neither a row nor a
        // session id.
        const auto seat = [](int lane, const char* player) {
            RealLaneAssignment assignment;
            assignment.lane = lane;
            if (player) {
                players::Player p;
                p.id = QString::fromLatin1(player);
                p.name = p.id.toUpper();
                assignment.player = p;
            }
            return assignment;
        };
        TxFinalsPersistenceService service(
            event, { seat(3, "p1"), seat(4, "p2"), seat(5, nullptr) }, *f.helper, sessions);
        QCoro::waitFor(service.startTxFinalsPersistence());
        QCOMPARE(service.registeredLanes(), QList<int>({ 3, 4 }));
        const QList<Json> rows
            = f.db->query(QStringLiteral("sessions"), QStringLiteral("isSimulation = 1"), {});
        QCOMPARE(rows.size(), 2);
        for (const Json& row : rows) {
            QVERIFY(QString::fromStdString(row["id"].get<std::string>()).startsWith(QStringLiteral("sim_")));
            QCOMPARE(QString::fromStdString(row["academy_session_group_id"].get<std::string>()),
                service.groupId());
            // The NULL snapshot is what RangeFinalRows later goes by when it looks for the rows of
            // an interrupted final.
            QVERIFY(row["academy_state_json"].is_null());
            QCOMPARE(
                QString::fromStdString(row["eventType"].get<std::string>()), QStringLiteral("airPistol10m"));
            QCOMPARE(QString::fromStdString(row["simSourceRef"].get<std::string>()), event.id);
        }
        // The sessions are listed in the order of the lanes, so the second pair belongs to lane 4.
        QCOMPARE(service.sessionIdForLane(4), service.playerSessions().at(1).second);
        QVERIFY(service.sessionIdForLane(5).isEmpty());
        // Runs once.
        QCoro::waitFor(service.startTxFinalsPersistence());
        QCOMPARE(f.db->query(QStringLiteral("sessions"), QStringLiteral("isSimulation = 1"), {}).size(), 2);
        // Gives the lanes back to the repository. The stored rows stay, and their ids can still be
        // read from the service afterwards.
        service.dispose();
        // The lanes are free again for the next session.
        QVERIFY(QCoro::waitFor(sessions.registerExistingLaneSession(
            3, training::EventType::airPistol10m, service.playerSessions().at(0).second)));
    }

    void reshootAndCorrectionReachTheStoredShot()
    {
        training::test::SessionFixture f;
        QVERIFY(f.db);
        storage::test::insertPlayer(*f.db, QStringLiteral("p1"));
        training::SessionRepository sessions(*f.store, f.players);
        RealLaneAssignment seat = realLane(3, QStringLiteral("p1"));
        TxFinalsPersistenceService service(pistolFinal(), { seat }, *f.helper, sessions);
        // Nothing is stored before the rows exist.
        QVERIFY(!QCoro::waitFor(service.voidLastStoredShot(3)));
        QCoro::waitFor(service.startTxFinalsPersistence());
        // The first argument says that this is no sighting shot, and the last one is the shot's
        // place in the match, counted from 0.
        QVERIFY(QCoro::waitFor(sessions.saveLaneShot(false, 3, laneShot(9.8, 1), 0)));
        QVERIFY(QCoro::waitFor(sessions.saveLaneShot(false, 3, laneShot(10.1, 2), 1)));
        // Changes the last stored shot only: 10.1 becomes 10.7 and the whole score 10, while the
        // first shot and the position stay. x is still 1.0, half of index 2.
        QVERIFY(QCoro::waitFor(service.correctLastStoredShot(3, 10.7)));
        QList<Json> shots = f.db->query(QStringLiteral("shots"), QString(), {});
        QCOMPARE(shots.size(), 2);
        QCOMPARE(shots.at(0)["decimalScore"].get<double>(), 9.8);
        QCOMPARE(shots.at(1)["decimalScore"].get<double>(), 10.7);
        QCOMPARE(shots.at(1)["score"].get<int>(), 10);
        QCOMPARE(shots.at(1)["x"].get<double>(), 1.0);
        // Takes the last shot's row out of the table altogether, so the 9.8 is the last one left.
        QVERIFY(QCoro::waitFor(service.voidLastStoredShot(3)));
        shots = f.db->query(QStringLiteral("shots"), QString(), {});
        QCOMPARE(shots.size(), 1);
        QCOMPARE(shots.at(0)["decimalScore"].get<double>(), 9.8);
        // Lane 4 has no row in this final, so there is nothing to void and the call reports false.
        QVERIFY(!QCoro::waitFor(service.voidLastStoredShot(4)));
    }
    // A lane that already holds a session refuses the final's row: that row could store no shot, so
    // it goes at once; the other lane's row stays in progress and takes the shots.
    void aLaneThatRefusesItsRowLeavesNoRowBehind()
    {
        training::test::SessionFixture f;
        QVERIFY(f.db);
        storage::test::insertPlayer(*f.db, QStringLiteral("ada"));
        storage::test::insertPlayer(*f.db, QStringLiteral("bea"));
        training::SessionRepository sessions(*f.store, f.players);
        // Bea's own training session occupies lane 3 before the final starts. The queries below
        // filter on isSimulation, so that session is not counted.
        const std::optional<QString> busy = QCoro::waitFor(sessions.startLaneSession(
            training::EventType::airPistol10m, 3, training::MatchMode::match60, QStringLiteral("bea")));
        QVERIFY(busy.has_value());
        TxFinalsPersistenceService service(pistolFinal(),
            { realLane(3, QStringLiteral("Ada")), realLane(4, QStringLiteral("Bea")) }, *f.helper, sessions);
        tarvex::test::LogCapture log;
        QCoro::waitFor(service.startTxFinalsPersistence());
        QCOMPARE(service.registeredLanes(), QList<int>({ 4 }));
        QVERIFY(service.sessionIdForLane(3).isEmpty());
        // The lane that was refused shows up in the log and in the list of registered lanes, but
        // the start itself goes on for the other lane.
        QVERIFY(log.contains(QStringLiteral("lane 3 refused the row of Ada; the row is removed")));
        QCOMPARE(f.db
                     ->queryValue(QStringLiteral(
                         "SELECT COUNT(*) FROM sessions WHERE isSimulation = 1 AND status = 'in_progress'"))
                     .get<int>(),
            1);
        // The single simulation row belongs to "bea" on lane 4, so it is Ada's row that was
        // removed.
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT playerId FROM sessions WHERE isSimulation = 1"))
                     .get<std::string>(),
            std::string("bea"));
    }

    // Closing a final's rows: a left or cut-short final removes the rows without a shot and keeps the
    // others as abandoned; a completed final keeps every row, complete as a qualification's. None stays
    // in progress, and a kept row holds the totals of its shots, an undone one not counted.
    void closingAFinalsRowsLeavesNoneInProgress_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("expected");
        // sim_a has shots and is kept as abandoned; sim_b has none and disappears. sim_c is not
        // among the ids handed over and stays in progress.
        QTest::newRow("left") << QStringLiteral("abandoned")
                              << QStringList { QStringLiteral("sim_a:abandoned"),
                                     QStringLiteral("sim_c:in_progress") };
        QTest::newRow("completed") << QStringLiteral("complete")
                                   << QStringList { QStringLiteral("sim_a:complete"),
                                          QStringLiteral("sim_b:complete"),
                                          QStringLiteral("sim_c:in_progress") };
    }

    void closingAFinalsRowsLeavesNoneInProgress()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, expected);
        training::test::SessionFixture f;
        QVERIFY(f.db);
        storage::test::insertPlayer(*f.db, QStringLiteral("p1"));
        // Three shots are stored, but the third is marked as undone below, so two of them count.
        insertRunRow(*f.db, QStringLiteral("sim_a"), QStringLiteral("p1"), std::nullopt, 3);
        insertRunRow(*f.db, QStringLiteral("sim_b"), QStringLiteral("p1"), std::nullopt, 0);
        // Another final's row is not this final's to close.
        insertRunRow(*f.db, QStringLiteral("sim_c"), QStringLiteral("p1"), std::nullopt, 0);
        f.db->execute(QStringLiteral("UPDATE shots SET was_undone = 1 WHERE shotIndex = 2"));
        const RangeFinalRowsClosed done
            = RangeFinalRows::close(*f.db, { QStringLiteral("sim_a"), QStringLiteral("sim_b") }, status);
        QCOMPARE(rowStatuses(*f.db), expected);
        // Each of the two rows is either closed or removed: one of each when the final was left,
        // two closed when it was completed.
        QCOMPARE(done.closed + done.removed, 2);
        // Reads the two totals of the first matching row as one text, such as "20 20.4". No row
        // gives an empty text.
        const auto totals = [&](const QString& table, const QString& where) {
            const QList<Json> rows = f.db->rawQuery(
                QStringLiteral("SELECT totalScore, decimalTotalScore FROM %1 WHERE %2").arg(table, where));
            return rows.isEmpty() ? QString()
                                  : QStringLiteral("%1 %2")
                                        .arg(rows.at(0)["totalScore"].get<int>())
                                        .arg(rows.at(0)["decimalTotalScore"].get<double>());
        };
        // Two counted shots of 10 and 10.2 give 20 and 20.4. With the undone one it would be 30
        // and 30.6.
        QCOMPARE(
            totals(QStringLiteral("sessions"), QStringLiteral("id = 'sim_a'")), QStringLiteral("20 20.4"));
        // The decimal total is stored in two columns of the session row, and both have to be
        // filled.
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT totalDecimalScore FROM sessions WHERE id = 'sim_a'"))
                     .get<double>(),
            20.4);
        QCOMPARE(totals(QStringLiteral("series"), QStringLiteral("sessionId = 'sim_a'")),
            QStringLiteral("20 20.4"));
        // The kept row keeps its shots; a removed row takes its series with it.
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT COUNT(*) FROM shots")).get<int>(), 3);
        // The series of sim_b goes with its row when the final was left; a completed final keeps
        // it although it holds no shots.
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'sim_b'"))
                     .get<int>(),
            status == QLatin1String("abandoned") ? 0 : 1);
    }

    // A controller that stopped in the middle of a final (a crash before or after "Introducing the
    // finalists.") left its rows in progress; the next start closes them and touches nothing else.
    void theNextStartClosesTheRowsOfAnInterruptedFinal()
    {
        training::test::SessionFixture f;
        QVERIFY(f.db);
        storage::test::insertPlayer(*f.db, QStringLiteral("p1"));
        // Five rows without shots stand for five interrupted starts. One of them is marked as
        // completed below, so four are left to remove.
        for (int start = 0; start < 5; ++start) {
            insertRunRow(
                *f.db, QStringLiteral("sim_empty%1").arg(start), QStringLiteral("p1"), std::nullopt, 0);
        }
        insertRunRow(*f.db, QStringLiteral("sim_fired"), QStringLiteral("p1"), std::nullopt, 2);
        // A championship run's rows carry their snapshot and resume; they are not a final's.
        insertRunRow(
            *f.db, QStringLiteral("sim_run"), QStringLiteral("p1"), QStringLiteral("{\"version\":1}"), 0);
        // A row that is no longer in progress must be left alone, even without shots.
        f.db->execute(QStringLiteral("UPDATE sessions SET status = 'completed' WHERE id = 'sim_empty4'"));
        // A lane's own training session in progress shares the status word; it is not a final's.
        storage::test::insertSession(
            *f.db, QStringLiteral("lane_session"), QStringLiteral("p1"), "MatchMode.match60");
        const RangeFinalRowsClosed done = RangeFinalRows::closeInterrupted(*f.db);
        // Four empty rows are removed, and the one with shots is closed as abandoned, so its two
        // shots survive.
        QCOMPARE(done.removed, 4);
        QCOMPARE(done.closed, 1);
        QCOMPARE(rowStatuses(*f.db),
            QStringList({ QStringLiteral("lane_session:in_progress"), QStringLiteral("sim_empty4:completed"),
                QStringLiteral("sim_fired:abandoned"), QStringLiteral("sim_run:in_progress") }));
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT COUNT(*) FROM shots")).get<int>(), 2);
        // A second start finds nothing left.
        const RangeFinalRowsClosed again = RangeFinalRows::closeInterrupted(*f.db);
        // The first pass left no row of a final in progress, so running it at each start does no
        // further harm to the data.
        QCOMPARE(again.removed + again.closed, 0);
    }
};

TARVEX_TEST_MAIN(tst_TxFinals)
#include "tst_tx_finals.moc"
